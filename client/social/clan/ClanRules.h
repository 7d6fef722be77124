#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/base/Vector3f.h"

namespace qlx {

// The clan screen's rules that need no window: face places, who shows as offline, when a clan sleeps,
// which buttons a viewer gets and how the pages step.
inline constexpr int32_t kClanPageCount = 4;
// Ten days in file-time units: a clan none of whose members was seen for that long is dormant.
inline constexpr int64_t kClanDormantSpan = 8'640'000'000'000;

using ClanTabVisibility = std::array<bool, kClanPageCount>;

// Where face `index` stands: the faces before the first offline member form one group of `first`, the
// rest a group of `second`, rows of six centred on 0, 125 px apart across and 110 px down. Groups that
// together need more than four rows are merged. An index outside the faces gives (0, 0, -1).
Vector3f ClanMemberFacePosition(int32_t index, int32_t first, int32_t second);

// An invisible member shows as offline unless the viewer moderates at least at the member's level.
bool ClanMemberShownOffline(uint16_t memberFlags, int32_t viewerModeratorLevel);

// A member seen within the last ten days keeps the clan awake; no last-seen time (0) does not.
bool ClanMemberSeenRecently(int64_t lastSeen, int64_t localNow);

// The information edit button: administrators, and the clan's own leader while not silenced.
bool ClanInfoEditAllowed(bool isAdmin, bool isMember, int32_t viewerRole, bool silenced);

// The clan message button: never while silenced; always for a member; for an outsider only when the list
// starts online and holds an offline member (the first offline index is above 0).
bool ClanMessageAllowed(bool isMember, bool silenced, std::optional<int32_t> firstOffline);
// The button shows for player clans (ids from 100) and to administrators.
bool ClanMessageButtonShown(int32_t clanId, bool isAdmin);

// The page that opens for `page`: it, or the next visible tab after it (wrapping). With no visible tab,
// `page` itself, so a layout that hides every tab cannot loop.
int32_t ClanVisiblePageFrom(int32_t page, const ClanTabVisibility& visible);
// Ctrl+Tab: from `page` one step (+1 or -1) at a time, wrapping, to the next visible tab; at most ten
// steps, `page` when none is found.
int32_t StepClanPage(int32_t page, int32_t step, const ClanTabVisibility& visible);

}  // namespace qlx
