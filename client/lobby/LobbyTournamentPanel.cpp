/*
 * Writes the tournament page's texts and decides which of its controls show. The free functions
 * turn settings, winners and standing into strings or flags without touching the screen;
 * UpdateTournamentPanel fetches the data from GameClient, calls them and puts the results into
 * named components of the LocationScreen. The tab's visibility is settled first, since a change
 * there lays out the tab row again and may lead to another page, and the texts are built only
 * while the tab shows.
 */
#include "client/lobby/LobbyTournamentPanel.h"

#include <string>

#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameClient.h"
#include "engine/core/base/SaturatingMath.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelTables.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/Stuff.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

constexpr int32_t kTourPanelTab = 6;
constexpr int32_t kTourPanelFallbackTab = 4;
constexpr uint16_t kTourPanelStateMask = 0x09;  // open, not closed
constexpr uint16_t kTourStarted = 0x0002;
constexpr uint16_t kTourFinished = 0x0004;
constexpr uint16_t kTourLocked = 0x0010;
constexpr uint16_t kTourTicketRequired = 0x0020;
constexpr uint16_t kTourPanelMembersOnly = 0x0040;
constexpr uint16_t kTourArtAllowed = 0x0100;
constexpr uint16_t kTourClanBonusAllowed = 0x0200;
constexpr uint8_t kTourPanelActivatedAccount = 0x02;
constexpr uint16_t kTourPanelAdmin = 0x80;
constexpr uint16_t kTourJoinHiddenFlags = 0x48;
// A timeMask of 0xFF is taken as not set, so it yields neither the unknown-opponent line nor an
// estimated time.
constexpr uint8_t kTourMaskUnset = 0xFF;
constexpr int32_t kTourChampionLimit = 4;
constexpr uint16_t kTourTicketProto = 101;
// File times count steps of 100 ns, so an hour is 3,600 x 10,000,000 of them.
constexpr int64_t kTourOneHour = 36'000'000'000;
constexpr size_t kTourStateLimit = 500;
constexpr const char16_t* kTourColumn = u"#{^220}#{!0xFFFFFF00}";

std::u16string TourNumber(int64_t value) { return WidenString(std::to_string(value)); }

std::u16string TourDateTime(int64_t fileTime) {
  return WidenString(FormatDateTime(static_cast<uint64_t>(fileTime), false, false, 0));
}

// The key is only the last part of a language key: "level" localises $hierarchy.tournament.level,
// then the column markup and the value follow on the same line.
std::u16string TourRulesLine(std::u16string_view key, const std::u16string& value, const char16_t* end) {
  return Localize(std::u16string(u"$hierarchy.tournament.") + std::u16string(key)) + kTourColumn + value +
         end;
}

std::u16string TourNickLine(const PlayerTag& tag, float width) {
  std::u16string line;
  tag.BuildNickMarkup(line, 0, width, 0, 0);
  return line;
}

// A tag object with an empty nick counts as nobody, the same as a null pointer.
bool TourHasNick(const IntrusivePtr<PlayerTag>& tag) { return tag && !tag->nick.empty(); }

// Money alone gives a text such as 500#{ec}; with an art as well, the two are joined by a plus
// sign. With neither, the text stays empty, which TournamentRulesText takes as no prize.
std::u16string TourPrizeText(const TournamentSettings::Prize& prize) {
  std::u16string text;
  if (prize.money != 0) text = TourNumber(prize.money) + u"#{ec}";
  if (prize.artA != 0) {
    if (!text.empty()) text += u" + ";
    text += FormatText(Localize(u"$hierarchy.tournament.prizeart"),
                       {static_cast<int32_t>(prize.artA), static_cast<int32_t>(prize.artB),
                        static_cast<int32_t>(prize.artC)});
  }
  return text;
}

}  // namespace

bool TournamentTabShown(uint16_t tournamentState, uint8_t accountFlags, uint16_t playerFlags,
                        int8_t standingState) {
  // The mask covers bits 0x01 and 0x08 and the result must be exactly 1: a state of 0x01 passes,
  // while 0x09 gives 9 and fails. The account bit is required of administrators too; being an
  // administrator or having joined lifts only the members-only limit.
  return (tournamentState & kTourPanelStateMask) == 1 && (accountFlags & kTourPanelActivatedAccount) != 0 &&
         ((playerFlags & kTourPanelAdmin) != 0 || standingState >= TournamentStanding::kStateJoined ||
          (tournamentState & kTourPanelMembersOnly) == 0);
}

std::u16string TournamentRulesText(const TournamentSettings& settings, const LocationArea* area) {
  std::u16string level = TourNumber(settings.levelMin);
  // Equal bounds print as one number: 5, not 5 - 5.
  if (settings.levelMin != settings.levelMax) level += u" - " + TourNumber(settings.levelMax);
  const std::u16string yes = Localize(u"$hierarchy.yes");
  const std::u16string no = Localize(u"$hierarchy.no");
  std::u16string text = TourRulesLine(u"level", level, u"\n");
  text += TourRulesLine(u"location", area ? area->GetTitle() : u"#{!0xFFFF0000}<inappropriate area>", u"\n");
  text += TourRulesLine(u"useart", (settings.state & kTourArtAllowed) != 0 ? yes : no, u"\n");
  text += TourRulesLine(u"useclanbonus", (settings.state & kTourClanBonusAllowed) != 0 ? yes : no, u"\n");
  text += TourRulesLine(u"starttime", TourDateTime(settings.startTime), u"\n");
  text += TourRulesLine(u"roundduration", TourNumber(settings.roundHours), u"\n\n");
  for (size_t place = 0; place < settings.prizes.size(); ++place) {
    const std::u16string prize = TourPrizeText(settings.prizes[place]);
    // A place without a prize is skipped but the others keep their numbers: prizes at indexes 0
    // and 2 use the keys prize1 and prize3.
    if (prize.empty()) continue;
    text += Localize(u"$hierarchy.tournament.prize" + TourNumber(static_cast<int64_t>(place) + 1)) +
            u"#{^110}#{!0xFF33FF33}" + prize + u"\n";
  }
  return text;
}

std::u16string TournamentStateText(const Tournament& tournament) {
  const Tournament::Winners& winners = tournament.winners;
  const bool finished = (tournament.settings.state & kTourFinished) != 0;
  std::u16string text;
  if (winners.registeredCount != 0) {
    text += FormatText(Localize(u"$hierarchy.tournament.info_registered"),
                       {static_cast<int32_t>(winners.registeredCount)}, kTourStateLimit) +
            u"\n";
  }
  // Competitors and the round are shown only until the finish, while the registered count above
  // stays afterwards. A count of zero leaves its line out.
  if (!finished && winners.competitorCount != 0) {
    text += FormatText(Localize(u"$hierarchy.tournament.info_competitors"),
                       {static_cast<int32_t>(winners.competitorCount)}, kTourStateLimit) +
            u"\n";
  }
  if (!finished && winners.currentRound > 0) {
    text += Localize(u"$hierarchy.tournament.round") + kTourColumn + TourNumber(winners.currentRound) + u"\n";
    if (winners.matchNumber != 0) {
      text +=
          FormatText(Localize(u"$hierarchy.tournament.info_matches"),
                     {static_cast<int32_t>(winners.matchCount), static_cast<int32_t>(winners.matchNumber)},
                     kTourStateLimit);
    }
  }
  return text;
}

std::u16string TournamentBattleText(const Tournament& tournament) {
  std::u16string text;
  if ((tournament.settings.state & kTourFinished) != 0) {
    // Once finished, the winners replace the standing altogether. A place without a named winner
    // is left out, and later places keep their own number.
    for (size_t place = 0; place < tournament.winners.places.size(); ++place) {
      const IntrusivePtr<PlayerTag>& winner = tournament.winners.places[place];
      if (!TourHasNick(winner)) continue;
      text +=
          FormatText(u"#[@1]#[*0]%s\n#[@1]#[*0]#{!0xFFFFFF00}%s\n\n",
                     {Localize(u"$hierarchy.tournament.place" + TourNumber(static_cast<int64_t>(place) + 1)),
                      TourNickLine(*winner, 150.0f)},
                     2000);
    }
    return text;
  }
  const TournamentStanding& standing = tournament.standing;
  // These two states end the text here: 2 gives the "left" message and 1 an empty text, whatever
  // opponent or time the standing still holds.
  if (standing.state == 2) return Localize(u"$hierarchy.tournament.info_left");
  if (standing.state == 1) return text;
  if (TourHasNick(standing.opponent)) {
    text += Localize(u"$hierarchy.tournament.info_opponent #{!0xFFFFFF00}") +
            TourNickLine(*standing.opponent, 200.0f) + u"\n\n";
  } else if (standing.state >= TournamentStanding::kStateJoined && standing.timeMask != kTourMaskUnset) {
    text += Localize(u"$hierarchy.tournament.info_opponentundef\n\n");
  }
  uint8_t first = 0;
  uint8_t last = 0;
  // A fixed battle time wins over the mask. Otherwise the first value found in the mask selects
  // the round's start, which is shown an hour earlier, so 18:00 reads 17:00; the subtraction
  // saturates instead of overflowing.
  if (standing.battleTime != 0) {
    text += Localize(u"$hierarchy.tournament.battletime#{!0xFFFFFF00}") + TourDateTime(standing.battleTime);
  } else if (standing.timeMask != 0 && standing.timeMask != kTourMaskUnset &&
             RoundMaskRange(standing.timeMask, first, last)) {
    const int64_t start = SaturatingSub(tournament.GetRoundStartTime(standing.round, first), kTourOneHour);
    text += FormatText(Localize(u"$hierarchy.tournament.info_timeundef"), {TourDateTime(start)});
  }
  return text;
}

TournamentJoinState TournamentJoinFor(const Tournament& tournament, const TournamentViewer& viewer) {
  const TournamentSettings& settings = tournament.settings;
  const bool finished = (settings.state & kTourFinished) != 0;
  const bool started = (settings.state & kTourStarted) != 0;
  const bool joined = tournament.standing.state >= TournamentStanding::kStateJoined;
  const bool levelOk = settings.LevelInRange(viewer.level);
  const bool locked = (settings.state & kTourLocked) != 0;
  const bool ticketMissing = (settings.state & kTourTicketRequired) != 0 && !viewer.hasTicket;
  const bool champion = viewer.championCount >= kTourChampionLimit;
  TournamentJoinState state;
  // Order is priority: the first reason that applies becomes the status, so a tournament both
  // finished and started reports cantjoin_finished, and a joined player outside the level range
  // reads cantjoin_joined.
  const struct {
    bool applies;
    const char16_t* key;
  } reasons[] = {
      {finished, u"$hierarchy.tournament.cantjoin_finished"},
      {started, u"$hierarchy.tournament.cantjoin_started"},
      {joined, u"$hierarchy.tournament.cantjoin_joined"},
      {!levelOk, u"$hierarchy.tournament.cantjoin_level"},
      {locked, u"$hierarchy.tournament.cantjoin_locked"},
      {ticketMissing, u"$hierarchy.tournament.cantjoin_ticket"},
      {champion, u"$hierarchy.tournament.cantjoin_champion"},
  };
  for (const auto& reason : reasons) {
    if (!reason.applies) continue;
    state.statusKey = reason.key;
    break;
  }
  state.canJoin = !started && levelOk && !locked && !joined && !champion && !ticketMissing;
  state.statusVisible = !state.canJoin;
  // The mask takes away only the button: a viewer with bit 0x40 or 0x08 who could otherwise join
  // sees neither the button nor a status.
  state.joinVisible = state.canJoin && (viewer.flags & kTourJoinHiddenFlags) == 0;
  state.infoVisible = tournament.winners.registeredCount > 0;
  return state;
}

void LobbyTournamentPanel::UpdateTournamentPanel() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Tournament>& tournament = client.GetTournament();
  const IntrusivePtr<GUIComponent> button = screen_.GetTabButton(kTourPanelTab);
  const IntrusivePtr<Player>& player = client.GetPlayer();
  // If one of the three is missing nothing is touched, and the page keeps its last texts.
  if (!tournament || !button || !player) return;
  const bool shown = TournamentTabShown(tournament->settings.state, client.GetAccount().flags, player->flags,
                                        tournament->standing.state);
  if (shown != button->IsVisible()) {
    // The layout moves the current tab off a hidden one: read it first.
    const int32_t current = LobbyState::Instance().GetCurrentTab();
    button->SetVisible(shown);
    screen_.LayoutTabs();
    if (!shown && current == kTourPanelTab) {
      // SelectTab calls this method again. By then the button is already hidden, so the inner call
      // sees no change and stops at the test below; the outer one returns because the page it
      // would fill is no longer shown.
      screen_.SelectTab(kTourPanelFallbackTab);
      return;
    }
  }
  if (!shown) return;
  const IntrusivePtr<LocationArea> area =
      LocationManager::Instance().Find(static_cast<int16_t>(tournament->settings.areaId), false);
  const auto caption = [&](const char* name, const std::u16string& text) {
    if (const IntrusivePtr<GUIComponent> found = screen_.GetComponent(name)) found->SetCaptionText(text);
  };
  caption("tour_rules", TournamentRulesText(tournament->settings, area.get()));
  caption("tour_state", TournamentStateText(*tournament));
  caption("tour_battle", TournamentBattleText(*tournament));

  TournamentViewer viewer;
  viewer.flags = player->flags;
  viewer.level = player->level;
  const IntrusivePtr<GameContainer>& storage = client.GetStorage();
  // Without a storage the viewer counts as having no ticket.
  viewer.hasTicket = storage && storage->FindByProtoId(kTourTicketProto);
  viewer.championCount = player->awards.counters[static_cast<size_t>(AWARD_CHAMPION)];
  const TournamentJoinState join = TournamentJoinFor(*tournament, viewer);
  if (const IntrusivePtr<GUIComponent> status = screen_.GetComponent("tour_joinstatus")) {
    // An empty key clears the caption, so no reason from an earlier call remains.
    status->SetCaptionText(join.statusKey.empty() ? std::u16string() : Localize(join.statusKey));
    status->SetVisible(join.statusVisible);
  }
  if (const IntrusivePtr<GUIComponent> joinButton = screen_.GetComponent("tour_joinbutton"))
    joinButton->SetVisible(join.joinVisible);
  if (const IntrusivePtr<GUIComponent> info = screen_.GetComponent("tour_getinfobutton"))
    info->SetVisible(join.infoVisible);
}

}  // namespace qlx
