/*
 * Turns the diplomacy tags of two clans into list rows, a current entry and a set of proposal
 * buttons. ReconcileShownDiplomacy brings the shown clan's block into line with the viewer's own
 * block, BuildDiplomacyList sorts and words the rows, and ChooseDiplomacyEntry picks the relation
 * to work on. PlanDiplomacyButtons then derives from the state which buttons appear, and turns
 * each obstacle into an error text: an empty text means the proposal is allowed.
 */
#include "client/social/clan/DiplomacyRules.h"

#include <algorithm>

#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ServerTime.h"

namespace qlx {

namespace {

constexpr int32_t kDiplomacyLeaderRole = 7;
constexpr int32_t kDiplomacyDiplomatRole = 3;
constexpr float kDiplomacyFirstButtonY = -100.0f;
constexpr float kDiplomacyButtonStep = 50.0f;

std::u16string DiplomacyKey(const char16_t* stem, int32_t number) {
  return Localize(std::u16string(u"$hierarchy.diplomacy.") + stem + WidenString(std::to_string(number)));
}

std::u16string DiplomacyError(const char16_t* key) {
  return Localize(std::u16string(u"$hierarchy.diplomacy.") + key);
}

// The lowest clan in both sets; none when there is none.
std::optional<int64_t> FirstInBoth(const std::set<int64_t>& a, const std::set<int64_t>& b) {
  // A set iterates in ascending order, so the first match is the lowest id and the same clan is
  // named each time.
  for (const int64_t id : a) {
    if (b.count(id) != 0) return id;
  }
  return std::nullopt;
}

// The display text of the first clan in both sets; empty (the check passes) for none or an unknown clan.
std::u16string BlockingClanText(const std::set<int64_t>& a, const std::set<int64_t>& b,
                                const ClanTagBlock* clans) {
  const std::optional<int64_t> first = FirstInBoth(a, b);
  if (!first || clans == nullptr) return {};
  return clans->GetClanText(static_cast<uint16_t>(*first), true);
}

bool DiplomacyClanKnown(const ClanTagBlock* clans, int16_t clanId) {
  return clans != nullptr && clans->Find(static_cast<uint16_t>(clanId));
}

// An error replaces the hint and leaves the button shown but not enabled. Without an error the
// hint set earlier stays.
void OfferButton(DiplomacyButton& button, const std::u16string& error) {
  button.shown = true;
  if (error.empty()) {
    button.enabled = true;
  } else {
    button.hint = error;
  }
}

}  // namespace

void ReconcileShownDiplomacy(ClanDiplomacyTagBlock& shown, const ClanDiplomacyTagBlock& own,
                             int16_t ownClanId, int16_t shownClanId) {
  // Id 0 means the viewer has no clan, so there is no relation to bring into line.
  if (ownClanId == 0) return;
  const IntrusivePtr<ClanDiplomacyTag> theirs = shown.Find(ownClanId);
  const IntrusivePtr<ClanDiplomacyTag> ours = own.Find(shownClanId);
  // The viewer's own block wins: a relation missing there is removed from the shown block, one
  // present in both is overwritten, and one missing from the shown block is added.
  if (!ours) {
    if (theirs) shown.Remove(ownClanId);
  } else if (theirs) {
    theirs->state = ours->state;
    theirs->time = ours->time;
  } else {
    shown.Set(MakeIntrusive<ClanDiplomacyTag>(ownClanId, ours->state, ours->time));
  }
}

std::u16string DiplomacyStateText(int32_t state) { return DiplomacyKey(u"state", state); }

DiplomacyList BuildDiplomacyList(const ClanDiplomacyTagBlock& block, const ClanTagBlock* clans,
                                 int16_t ownClanId) {
  DiplomacyList list;
  for (const auto& [id, tag] : block.tags) {
    // Leaving out unknown clans also protects the name lookup below: with no clan table the list
    // stays empty, and each remaining row has an entry to find.
    if (!tag || !DiplomacyClanKnown(clans, id)) continue;
    DiplomacyRow row;
    row.clanId = id;
    row.state = tag->state;
    row.time = tag->time;
    list.rows.push_back(row);
  }
  std::stable_sort(list.rows.begin(), list.rows.end(), [](const DiplomacyRow& a, const DiplomacyRow& b) {
    // Higher state numbers come first, and the clan id settles ties so that the order is fixed.
    return a.state != b.state ? a.state > b.state : a.clanId < b.clanId;
  });
  for (DiplomacyRow& row : list.rows) {
    if (row.state == kDiplomacyAlliance) ++list.alliances;
    if (row.state == kDiplomacyWar) ++list.wars;
    const std::u16string name = clans->Find(static_cast<uint16_t>(row.clanId))->GetDisplayName();
    row.text = (ownClanId != 0 && row.clanId == ownClanId ? std::u16string(kOwnDiplomacyRowColor) : u"") +
               name + u"#{^220}" + DiplomacyStateText(row.state);
  }
  return list;
}

std::u16string DiplomacyRowHint(int64_t serverTime) {
  // Time 0 means no time is known and gives no hint.
  if (serverTime == 0) return {};
  return WidenString(FormatDateTime(static_cast<uint64_t>(ToLocalTime(serverTime)), true, false, 0));
}

std::optional<DiplomacyEntry> ChooseDiplomacyEntry(bool isMember, std::optional<int16_t> selectedClan,
                                                   const ClanDiplomacyTagBlock* shown,
                                                   const ClanDiplomacyTagBlock* own, int16_t shownClanId) {
  // A member works on the row selected in the shown clan's list, so no selection or no matching
  // tag gives nothing. Anyone else works on the relation between their own clan and the shown one,
  // and a missing tag there counts as neutral with time 0.
  if (isMember) {
    if (!selectedClan || shown == nullptr) return std::nullopt;
    const IntrusivePtr<ClanDiplomacyTag> tag = shown->Find(*selectedClan);
    if (!tag) return std::nullopt;
    return DiplomacyEntry{tag->clanId, tag->state, tag->time};
  }
  if (own != nullptr) {
    if (const IntrusivePtr<ClanDiplomacyTag> tag = own->Find(shownClanId))
      return DiplomacyEntry{shownClanId, tag->state, tag->time};
  }
  return DiplomacyEntry{shownClanId, kDiplomacyNeutral, 0};
}

bool DiplomacyCanAnswer(const std::vector<DiplomacyMember>& members) {
  // One leader or diplomat online is enough; an empty list gives false.
  return std::any_of(members.begin(), members.end(), [](const DiplomacyMember& member) {
    return !member.offline && (member.role == kDiplomacyLeaderRole || member.role == kDiplomacyDiplomatRole);
  });
}

DiplomacyButtons PlanDiplomacyButtons(const DiplomacyPanelFacts& facts) {
  DiplomacyButtons buttons;
  // Hints are filled in before any button is offered, because OfferButton may replace them with an
  // error.
  for (int32_t i = 0; i < kDiplomacyProposalCount; ++i)
    buttons[static_cast<size_t>(i)].hint = DiplomacyKey(u"statehint", i);
  const int32_t s = facts.state;
  const std::u16string approve = facts.canAnswer ? std::u16string() : DiplomacyError(u"err_approve");
  if (s == kDiplomacyAlliance) {
    // The comparison includes the limit, so an alliance exactly as old as the binding span is
    // still bound.
    const bool bound = facts.localTime >= facts.localNow - kAllianceBindingSpan;
    OfferButton(buttons[0], bound ? DiplomacyError(u"err_neutrality") : std::u16string());
  }
  if (s == 0 || s == 4) {
    std::u16string error;
    // In state 4 this button is still shown, but always with an error and so never enabled.
    if (s == 4) {
      error = DiplomacyError(u"err_war2");
    } else if (const std::u16string x = BlockingClanText(facts.own2, facts.shown2, facts.clans); !x.empty()) {
      error = FormatText(DiplomacyError(u"err_war1"), {x});
    }
    OfferButton(buttons[1], error);
  }
  if (s == 0 || s == 3 || s == 4) {
    std::u16string error;
    // The order decides which reason is shown: a conflict between own2 and shown1 first, then one
    // between shown2 and own1, and the lack of somebody to answer only when neither blocks.
    if (const std::u16string y = BlockingClanText(facts.own2, facts.shown1, facts.clans); !y.empty()) {
      error = FormatText(DiplomacyError(u"err_alliance1"), {y});
    } else if (const std::u16string z = BlockingClanText(facts.shown2, facts.own1, facts.clans); !z.empty()) {
      error = FormatText(DiplomacyError(u"err_alliance2"), {z});
    } else {
      error = approve;
    }
    OfferButton(buttons[2], error);
  }
  if (s == 0 || s == 1 || s == 4) OfferButton(buttons[3], approve);
  if (s == 3) OfferButton(buttons[4], std::u16string());
  // Positions are handed out to shown buttons alone, so hidden ones leave no gap: three shown
  // buttons stand at y -100, -50 and 0.
  float y = kDiplomacyFirstButtonY;
  for (DiplomacyButton& button : buttons) {
    if (!button.shown) continue;
    button.position = Vector3f(0.0f, y, 0.0f);
    y += kDiplomacyButtonStep;
  }
  return buttons;
}

}  // namespace qlx
