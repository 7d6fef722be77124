/*
 * Builds a clan award prototype from XML: id, unique flag and a list of prizes, each with a
 * condition and rewards. ReadPrize fills the fields common to the rewards, then picks a reader by
 * element name for the rest. Unknown elements are skipped, and a reward whose reader answers false
 * is dropped.
 */
#include "game/model/ClanMedalProto.h"

#include <array>
#include <map>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/Ability.h"
#include "game/model/ClanFeatures.h"

namespace qlx {

namespace {

// The position is the target kind, so the order matters. No word begins another, so at most one
// can match.
constexpr std::array<std::string_view, 5> kTargetWords = {"clan", "leader", "all", "toppaid#", "topattack#"};
constexpr int32_t kMaxArtifactRank = 15;

int32_t NumberOf(const std::string& text) { return ToInt(text); }

// Fills the kind-specific fields of an item from its element; false drops the item.
using PrizeItemReader = bool (*)(const XMLElement& element, ClanMedalPrizeItem& item);

bool ReadClanBonus(const XMLElement& element, ClanMedalPrizeItem& item) {
  item.kind = ClanMedalPrizeItem::kClanBonus;
  item.value = ClanFeatureIndexByName(element.GetAttribute("name"));
  // Overrides whatever the target attribute said, which works because ReadPrize parses the target
  // before it calls the reader.
  item.targetKind = 0;
  item.targetNumber = 0;
  // An unknown feature name drops the reward.
  return item.value != -1;
}

bool ReadMoney(const XMLElement&, ClanMedalPrizeItem& item) {
  item.kind = ClanMedalPrizeItem::kMoney;
  // The value stays −1, as money has nothing to look up; the amount is in count.
  return true;
}

bool ReadExperience(const XMLElement&, ClanMedalPrizeItem& item) {
  item.kind = ClanMedalPrizeItem::kExperience;
  return true;
}

bool ReadAbility(const XMLElement& element, ClanMedalPrizeItem& item) {
  item.kind = ClanMedalPrizeItem::kAbility;
  item.value = AbilityKindFromName(element.GetAttribute("name"));
  return item.value != -1;
}

bool ReadArtifact(const XMLElement& element, ClanMedalPrizeItem& item) {
  item.kind = ClanMedalPrizeItem::kArtifact;
  item.rank = NumberOf(element.GetAttribute("rank"));
  // A rank outside 1..15 drops the reward instead of being clamped.
  return item.rank >= 1 && item.rank <= kMaxArtifactRank;
}

bool ReadStuff(const XMLElement& element, ClanMedalPrizeItem& item) {
  item.kind = ClanMedalPrizeItem::kStuff;
  item.value = NumberOf(element.GetAttribute("protoid"));
  return true;
}

const std::map<std::string, PrizeItemReader, std::less<>>& PrizeItemReaders() {
  // Built once, on the first call. A new reward element needs a reader and an entry here.
  static const std::map<std::string, PrizeItemReader, std::less<>> readers = {
      {"clanbonus", ReadClanBonus}, {"money", ReadMoney},       {"experience", ReadExperience},
      {"ability", ReadAbility},     {"artifact", ReadArtifact}, {"stuff", ReadStuff}};
  return readers;
}

ClanMedalPrize ReadPrize(const XMLElement& element) {
  ClanMedalPrize prize;
  for (const auto& child : element.GetChildren()) {
    if (child.name == "condition") {
      prize.condition = NumberOf(std::string(child.element->GetText()));
      continue;
    }
    const auto reader = PrizeItemReaders().find(child.name);
    if (reader == PrizeItemReaders().end()) continue;
    ClanMedalPrizeItem item;
    // A count of 0 or less becomes 1.
    item.count = std::max(1, NumberOf(child.element->GetAttribute("count")));
    item.maxcount = NumberOf(child.element->GetAttribute("maxcount"));
    // The result can be ignored: without a match the kind is −1 and the number keeps its default
    // 0.
    ParseClanAwardTarget(child.element->GetAttribute("target"), item.targetKind, item.targetNumber);
    if (reader->second(*child.element, item)) prize.items.push_back(item);
  }
  return prize;
}

}  // namespace

ClanMedalProto::ClanMedalProto(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    if (child.name == "id") {
      // Narrowed to 16 bits, so 40000 would become −25536.
      id = static_cast<int16_t>(NumberOf(std::string(child.element->GetText())));
    } else if (child.name == "unique") {
      // The element's presence is enough; its content isn't read.
      unique = true;
    } else if (child.name == "prize") {
      ClanMedalPrize prize = ReadPrize(*child.element);
      // A prize left without rewards is dropped together with its condition.
      if (!prize.items.empty()) prizes.push_back(std::move(prize));
    }
  }
  // Logged after the loop, so the id is known wherever its element stands.
  if (prizes.empty()) LogLine(LogLevel::Warning) << "Clan Award prize is not specified! ID: " << id;
}

bool ParseClanAwardTarget(std::string_view text, int32_t& kind, int32_t& number) {
  for (size_t i = 0; i < kTargetWords.size(); ++i) {
    if (!text.starts_with(kTargetWords[i])) continue;
    kind = static_cast<int32_t>(i);
    const std::string_view rest = text.substr(kTargetWords[i].size());
    // "topattack#3" gives kind 4 and number 3. For a bare "leader" the caller's number stays
    // untouched, so it should be initialised beforehand.
    if (!rest.empty()) number = ToInt(rest);
    return true;
  }
  kind = -1;
  return false;
}

}  // namespace qlx
