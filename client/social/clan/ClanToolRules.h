#pragma once

#include <cstdint>

namespace qlx {

// Which member tools a viewer gets on the clan screen, over plain facts about the viewer and the member.

// The viewer of the shown clan: an administrator (flag 0x80), a member of it, and the clan role held.
struct ClanToolViewer {
  bool isAdmin = false;
  bool isMember = false;
  int32_t role = 0;
};

// The owner button: shown to the clan's owner; disabled with the error hint while in another clan, and
// disabled without a hint for the clan's own leader.
struct ClanOwnerButtonState {
  bool shown = false;
  bool enabled = false;
  bool errorHint = false;
};
ClanOwnerButtonState ClanOwnerButtonFor(int64_t ownerId, int64_t playerId, int32_t playerClanId,
                                        int32_t shownClanId, const ClanToolViewer& viewer);

// The delete button for a member of that role: never for the leader; administrators and the leader for
// anybody else, a recruiter only for fighters.
bool ClanDeleteButtonShown(const ClanToolViewer& viewer, int32_t memberRole);
// The status buttons: administrators for everybody, the leader for everybody but the leader.
bool ClanStatusButtonsShown(const ClanToolViewer& viewer, int32_t memberRole);
// Status button `button`: disabled for the role the member holds; the leadership (7) is handed to an
// offline member by administrators only.
bool ClanStatusButtonEnabled(int32_t button, int32_t memberRole, bool memberOffline, bool isAdmin);

}  // namespace qlx
