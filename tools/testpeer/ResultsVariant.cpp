/*
 * Builds one fixed battle result and a setup that sends it without any battle being played. The
 * setup stores the lobby knobs and registers a single callback for the time after the lobby, which
 * pushes the result body and then the player list. One level constant feeds the knobs, the own
 * result row and the player list, so the three agree.
 */
#include "tools/testpeer/ResultsVariant.h"

#include <cstdint>

#include "game/model/GameResultSummary.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kResultsResultId = 502;
constexpr uint16_t kResultsPlayerListId = 201;
constexpr int16_t kResultsPlayerLevel = 1;
constexpr int32_t kResultsPlayerExperience = 1000;

// One row: the brief tag (nick, level, rank, clan 0, flags 0), then score, experience and bonus mask.
void WriteResultsRow(WireWriter& out, const char* nick, uint8_t level, uint16_t score, uint16_t experience,
                     uint16_t mask) {
  out.Str(nick).U8(level).U8(0).I16(0).U16(0);
  out.U16(score).U16(experience).U16(mask);
}

}  // namespace

Bytes ResultsVariantBody() {
  GameResultSummary summary;
  summary.unitsKilled = 2;
  summary.unitsLost = 1;
  summary.damageTaken = 120;
  summary.damageGiven = 340;
  summary.outcome = 1;
  summary.experience = 1500;
  summary.elapsed = 125000;
  // Bits 3 and 13 make 0x0008 | 0x2000 = 0x2008; of these the own player's row repeats only bit 3.
  summary.expModifiers = (1u << 3) | (1u << 13);
  summary.money = 40;
  WireWriter out;
  WriteGameResultSummary(out, summary);
  // This count must equal the number of rows written below. Their experience, 700 and 800, adds up
  // to the summary's 1500.
  out.U16(2);
  WriteResultsRow(out, LobbyScenario::kPlayerNick, kResultsPlayerLevel, 12, 700, 1u << 3);
  WriteResultsRow(out, "Bravo2", 5, 3, 800, 0);
  return out.Get();
}

BattleScenario::Setup ResultsVariant() {
  return [](BattleScenario& scenario) {
    LobbyScenario::LobbyKnobs knobs;
    knobs.playerLevel = kResultsPlayerLevel;
    knobs.experience = kResultsPlayerExperience;
    scenario.SetKnobs(knobs);
    scenario.AddAfterLobby([](PeerExchange& exchange) {
      exchange.Push(kResultsResultId, ResultsVariantBody());
      exchange.Push(kResultsPlayerListId,
                    LobbyScenario::PlayerListBody(LobbyScenario::LobbyKnobs{}.area, kResultsPlayerLevel));
    });
  };
}

}  // namespace qlx::testpeer
