/*
 * Answers which member tools a viewer gets from the viewer's admin flag, membership and role,
 * without any stored state. A role counts only together with membership in the shown clan, so a
 * leader of another clan gains nothing here. Showing a status button and enabling it are separate
 * questions.
 */
#include "client/social/clan/ClanToolRules.h"

namespace qlx {

namespace {

constexpr int32_t kToolLeaderRole = 7;
constexpr int32_t kToolRecruiterRole = 2;
constexpr int32_t kToolFighterRole = 0;

bool ToolViewerLeads(const ClanToolViewer& viewer) {
  return viewer.isMember && viewer.role == kToolLeaderRole;
}

}  // namespace

ClanOwnerButtonState ClanOwnerButtonFor(int64_t ownerId, int64_t playerId, int32_t playerClanId,
                                        int32_t shownClanId, const ClanToolViewer& viewer) {
  ClanOwnerButtonState state;
  state.shown = ownerId == playerId;
  state.enabled = true;
  if (!state.shown) return state;
  // Clan id 0 means the owner is in no clan, which leaves the button enabled.
  if (playerClanId != 0 && playerClanId != shownClanId) {
    state.enabled = false;
    state.errorHint = true;
  } else if (ToolViewerLeads(viewer)) {
    state.enabled = false;
  }
  return state;
}

bool ClanDeleteButtonShown(const ClanToolViewer& viewer, int32_t memberRole) {
  // Tested before the viewer's rights, so it holds for administrators too.
  if (memberRole == kToolLeaderRole) return false;
  return viewer.isAdmin || ToolViewerLeads(viewer) ||
         (viewer.isMember && viewer.role == kToolRecruiterRole && memberRole == kToolFighterRole);
}

bool ClanStatusButtonsShown(const ClanToolViewer& viewer, int32_t memberRole) {
  return viewer.isAdmin || (ToolViewerLeads(viewer) && memberRole != kToolLeaderRole);
}

bool ClanStatusButtonEnabled(int32_t button, int32_t memberRole, bool memberOffline, bool isAdmin) {
  // Status buttons are numbered by the role they assign, hence the direct comparison.
  if (button == memberRole) return false;
  return !(button == kToolLeaderRole && memberOffline && !isAdmin);
}

}  // namespace qlx
