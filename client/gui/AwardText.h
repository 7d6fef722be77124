#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Player;
struct AwardCounters;

// Award texts for the award, reward and player screens. Templates come from the language data and are
// filled by the bounded formatter (at most 1000 characters); an award outside 0..17 or a level the
// settings do not hold gives the empty text.

// The award's title inserted into the level text ("%s, level 2"); empty for level 0 or above 4.
std::u16string FormatAwardTitle(int32_t award, uint8_t level);
// The hint filled with the level's threshold (award 15 in minutes); awards 2 and 17 have a text per level.
std::u16string FormatAwardHint(int32_t award, uint8_t level);
// Icon markup "#{awardNNL}", with a trailing "s" for the small icon.
std::u16string FormatAwardIconTag(int32_t award, uint8_t level, bool small);
// Title and hint in markup, optionally behind the icon and followed by the minimum-level hint.
std::u16string FormatAwardDescription(int32_t award, uint8_t level, bool withIcon, bool withLevelHint);
// A 200-pixel progress bar from the shown level towards the next one; empty at level 4 and for awards 2
// and 17. statistic12: the player's last statistic, the cap of award 14.
std::u16string FormatAwardProgress(const AwardCounters& counters, int32_t statistic12, int32_t award);
std::u16string FormatAwardProgress(const IntrusivePtr<Player>& player, int32_t award);

}  // namespace qlx
