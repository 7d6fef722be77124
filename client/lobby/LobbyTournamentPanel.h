#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class LocationArea;
class LocationScreen;
class Tournament;
struct TournamentSettings;

// Whether the tournament tab is offered: an open tournament, an activated account, and either an
// administrator, a registered player or a tournament not limited to its participants.
bool TournamentTabShown(uint16_t tournamentState, uint8_t accountFlags, uint16_t playerFlags,
                        int8_t standingState);

// "tour_rules": one line per setting; `area` is the tournament's area or null when unknown.
std::u16string TournamentRulesText(const TournamentSettings& settings, const LocationArea* area);
// "tour_state": registered, competitors, the round and its matches.
std::u16string TournamentStateText(const Tournament& tournament);
// "tour_battle": the own standing while the tournament runs, the winners once it is finished.
std::u16string TournamentBattleText(const Tournament& tournament);

// What the own player brings to the join decision.
struct TournamentViewer {
  uint16_t flags = 0;
  int32_t level = 0;
  bool hasTicket = false;
  int32_t championCount = 0;
};
// The join status (a language key, empty for none) and the visibility of the status and the buttons.
struct TournamentJoinState {
  std::u16string statusKey;
  bool canJoin = false;
  bool statusVisible = false;
  bool joinVisible = false;
  bool infoVisible = false;
};
TournamentJoinState TournamentJoinFor(const Tournament& tournament, const TournamentViewer& viewer);

// The tournament page.
class LobbyTournamentPanel {
 public:
  explicit LobbyTournamentPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the page from the game client's tournament.
  void UpdateTournamentPanel();

 private:
  LocationScreen& screen_;
};

}  // namespace qlx
