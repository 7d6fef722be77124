/*
 * Builds small tournaments from nested braces, so that a test can show its whole bracket in a few
 * lines. Sides name competitors by their position in the nick list, and MakeTestTournament turns
 * each match into a Match through MakeTestMatch.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/FileTime.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"

namespace qlx::test {

// A side of a hand-written match: competitor index and result code.
struct TestSide {
  // -1 lies outside any list, so a side left out has no competitor.
  int16_t competitor = -1;
  int8_t code = 0;
};

// A hand-written match: two sides and the time slot.
struct TestMatch {
  TestSide a;
  TestSide b;
  uint8_t slot = 0;
};

inline IntrusivePtr<Match> MakeTestMatch(const TestMatch& spec) {
  auto match = MakeIntrusive<Match>();
  match->competitors = {spec.a.competitor, spec.b.competitor};
  match->scores = {spec.a.code, spec.b.code};
  // The time slot is stored in winner, so a test that gives a slot sets this field.
  match->winner = spec.slot;
  return match;
}

// A running tournament (state 0x0003) starting 05/03/2024 00:00 with 24-hour rounds.
inline Tournament MakeTestTournament(std::initializer_list<const char*> nicks,
                                     std::initializer_list<std::initializer_list<TestMatch>> rounds,
                                     uint16_t state = 0x0003) {
  Tournament tournament;
  tournament.settings.state = state;
  tournament.settings.roundHours = 24;
  tournament.settings.startTime = static_cast<int64_t>(MakeFileTime(2024, 3, 5, 0, 0, 0));
  for (const char* nick : nicks) {
    auto competitor = MakeIntrusive<Competitor>();
    // Relies on a new Competitor already having a tag.
    competitor->tag->nick = nick;
    tournament.competitors.push_back(competitor);
  }
  for (const auto& round : rounds) {
    Tournament::Round built;
    // Indices are not checked against the nicks, which lets tests point outside the list on
    // purpose.
    for (const TestMatch& match : round) built.push_back(MakeTestMatch(match));
    tournament.rounds.push_back(built);
  }
  return tournament;
}

}  // namespace qlx::test
