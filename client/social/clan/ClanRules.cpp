/*
 * Decides, from plain values, where the clan screen puts member faces, how members count as
 * offline or recent, which buttons a viewer gets and which page comes next. The functions keep no
 * state. The page functions wrap their input first, so a page number of either sign ends up as a
 * valid index into the visibility array.
 */
#include "client/social/clan/ClanRules.h"

#include <algorithm>

#include "game/model/Player.h"
#include "game/model/PlayerTag.h"

namespace qlx {

namespace {

constexpr int32_t kClanFacesPerRow = 6;
constexpr int32_t kClanFaceRowLimit = 4;
constexpr float kClanFaceStepX = 125.0f;
constexpr float kClanFaceStepY = 110.0f;
constexpr int32_t kClanPageStepLimit = 10;

int32_t ClanFaceRows(int32_t count) { return (count + kClanFacesPerRow - 1) / kClanFacesPerRow; }

// The % operator keeps the sign of the page, so the count is added before the second one: -1 gives
// -1 + 4 = 3.
int32_t WrapClanPage(int32_t page) { return ((page % kClanPageCount) + kClanPageCount) % kClanPageCount; }

}  // namespace

// Index 7 with groups of 8 and 3: three rows in total, row 1, column 1, two faces in that row, so
// x = (1 - 1) * 125 + 62.5 = 62.5 and y = (1 - 1.5) * 110 + 55 = 0.
Vector3f ClanMemberFacePosition(int32_t index, int32_t first, int32_t second) {
  first = std::max(first, 0);
  second = std::max(second, 0);
  if (index < 0 || index >= first + second) return Vector3f(0.0f, 0.0f, -1.0f);
  // Merging saves the half-empty row between the groups: 13 and 7 faces need 3 + 2 rows apart but
  // 4 together. More than 24 faces still exceed four rows.
  if (first > 0 && second > 0 && ClanFaceRows(first) + ClanFaceRows(second) > kClanFaceRowLimit) {
    first += second;
    second = 0;
  }
  const int32_t rows = ClanFaceRows(first) + ClanFaceRows(second);
  const bool inSecond = index >= first;
  const int32_t k = inSecond ? index - first : index;
  const int32_t groupSize = inSecond ? second : first;
  const int32_t row = k / kClanFacesPerRow;
  const int32_t column = k - kClanFacesPerRow * row;
  const int32_t items = std::min(kClanFacesPerRow, groupSize - kClanFacesPerRow * row);
  const int32_t globalRow = row + (inSecond ? ClanFaceRows(first) : 0);
  const float x = (static_cast<float>(column) - static_cast<float>(items) * 0.5f) * kClanFaceStepX + 62.5f;
  const float y = (static_cast<float>(globalRow) - static_cast<float>(rows) * 0.5f) * kClanFaceStepY + 55.0f;
  return Vector3f(x, y, -1.0f);
}

bool ClanMemberShownOffline(uint16_t memberFlags, int32_t viewerModeratorLevel) {
  if ((memberFlags & PlayerTag::kFlagInvisible) == 0) return false;
  return viewerModeratorLevel == 0 || viewerModeratorLevel < PlayerModeratorLevel(memberFlags);
}

bool ClanMemberSeenRecently(int64_t lastSeen, int64_t localNow) {
  if (lastSeen == 0) return false;
  // Saturating: a last-seen time near the top of the range counts as recent.
  int64_t until = 0;
  // The span is positive, so the sum can overflow only at the top of the range. Without overflow,
  // a member seen exactly ten days ago no longer counts.
  if (__builtin_add_overflow(lastSeen, kClanDormantSpan, &until)) return lastSeen > 0;
  return until > localNow;
}

bool ClanInfoEditAllowed(bool isAdmin, bool isMember, int32_t viewerRole, bool silenced) {
  return isAdmin || (isMember && viewerRole == PlayerTag::kRoleLeader && !silenced);
}

bool ClanMessageAllowed(bool isMember, bool silenced, std::optional<int32_t> firstOffline) {
  if (silenced) return false;
  if (isMember) return true;
  return firstOffline.has_value() && *firstOffline > 0;
}

bool ClanMessageButtonShown(int32_t clanId, bool isAdmin) { return clanId >= 100 || isAdmin; }

int32_t ClanVisiblePageFrom(int32_t page, const ClanTabVisibility& visible) {
  page = WrapClanPage(page);
  for (int32_t tries = 0; tries < kClanPageCount; ++tries) {
    const int32_t candidate = WrapClanPage(page + tries);
    if (visible[static_cast<size_t>(candidate)]) return candidate;
  }
  return page;
}

// The start page is tested last in a round of four steps, so a lone visible tab returns itself. A
// step of 0 moves forward.
int32_t StepClanPage(int32_t page, int32_t step, const ClanTabVisibility& visible) {
  int32_t candidate = WrapClanPage(page);
  for (int32_t tries = 0; tries < kClanPageStepLimit; ++tries) {
    candidate = WrapClanPage(candidate + (step < 0 ? -1 : 1));
    if (visible[static_cast<size_t>(candidate)]) return candidate;
  }
  return WrapClanPage(page);
}

}  // namespace qlx
