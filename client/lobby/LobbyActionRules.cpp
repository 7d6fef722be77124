/*
 * Holds the decisions behind several lobby buttons as functions without state of their own:
 * cleaning and checking a game name, choosing how to join, and building web addresses. A typed
 * name goes through CleanGameName first, and its result through CheckGameName.
 */
#include "client/lobby/LobbyActionRules.h"

#include "engine/core/phrases/PhraseFilter.h"
#include "engine/core/text/PercentEncode.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/GameParamsHeader.h"

namespace qlx {

namespace {

constexpr uint16_t kActionStartedGame = 0x0001;
constexpr uint16_t kActionModeratorFlags = 0x00C0;

// Removes every trailing slash, because the callers append paths that begin with one. An empty
// site stays empty.
std::string ActionSiteBase(std::string_view site) {
  std::string base(site);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

// Only spaces before the text are dropped, and this happens before the markup is stripped, so a
// space behind a leading code remains.
std::u16string CleanGameName(std::u16string_view text) {
  size_t first = 0;
  while (first < text.size() && text[first] == u' ') ++first;
  std::u16string cleaned;
  EscapePercentSigns(cleaned, StripMarkup(text.substr(first), kStripAll));
  // The cut comes last and so counts the final text, in UTF-16 units: 25 units become the first
  // 20.
  if (cleaned.size() > kGameNameMaxLength) cleaned.resize(kGameNameMaxLength);
  return cleaned;
}

GameNameCheck CheckGameName(const std::u16string& cleaned) {
  if (ContainsProfanity(cleaned)) return GameNameCheck::kProfane;
  if (cleaned.empty()) return GameNameCheck::kEmpty;
  return GameNameCheck::kValid;
}

JoinAction JoinActionFor(const GameParamsHeader* header) {
  if (header == nullptr) return JoinAction::kNone;
  // Only the lowest bit matters: options 0x0005 gives kEnter, 0x0004 gives kJoin.
  return (header->options & kActionStartedGame) != 0 ? JoinAction::kEnter : JoinAction::kJoin;
}

// Either bit is enough, so 0x0040 alone allows the copy.
bool MayCopyGameId(uint16_t playerFlags) { return (playerFlags & kActionModeratorFlags) != 0; }

std::string OutpostGuideAddress(std::string_view site) { return ActionSiteBase(site) + "/guide/outpost/"; }

std::string CreateClanAddress(std::string_view site, std::string_view nick, std::string_view webHash) {
  // Encoding keeps a "&" or "=" within a value from being read as part of the query's structure.
  return ActionSiteBase(site) + "/features/clan/createform.php?login=" + PercentEncode(nick) +
         "&hash=" + PercentEncode(webHash);
}

}  // namespace qlx
