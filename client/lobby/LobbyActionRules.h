#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

class GameParamsHeader;

// The new-game form's name as sent: leading blanks and every markup code gone, "%" as "?", at most 20
// characters.
inline constexpr size_t kGameNameMaxLength = 20;
std::u16string CleanGameName(std::u16string_view text);

// Whether a cleaned name may create a game; the phrase filter is asked before the emptiness test.
enum class GameNameCheck { kValid, kProfane, kEmpty };
GameNameCheck CheckGameName(const std::u16string& cleaned);

// A click of the join button on a listed game: a started game is entered by its id, another one joined.
enum class JoinAction { kNone, kEnter, kJoin };
JoinAction JoinActionFor(const GameParamsHeader* header);

// The moderator bits of the player's flag word that let a right click copy a game id.
bool MayCopyGameId(uint16_t playerFlags);

// A timed action may run again at now when at least gap ms lie behind the last one.
inline constexpr int64_t kHelpTeamGapMs = 2500;
inline constexpr int64_t kOutpostGuideGapMs = 3000;
constexpr bool CooldownPassed(int64_t now, int64_t last, int64_t gapMs) { return now - last >= gapMs; }

// The outpost guide and the clan form on the game's web site (a trailing "/" of the site is dropped); the
// form's nick and hash are percent-encoded.
std::string OutpostGuideAddress(std::string_view site);
std::string CreateClanAddress(std::string_view site, std::string_view nick, std::string_view webHash);

}  // namespace qlx
