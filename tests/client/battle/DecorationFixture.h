#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "engine/core/base/Random.h"
#include "tests/client/battle/MapViewFixture.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test {

// The program's generator for one test: each draw takes the next scripted value, the fallback once the
// script is used up; counts the draws. Restored on destruction.
class DecorationDraws {
 public:
  DecorationDraws() {
    SetRandForTest([this] {
      ++drawn;
      if (values.empty()) return fallback;
      const uint32_t value = values.front();
      values.pop_front();
      return value;
    });
  }
  ~DecorationDraws() { SetRandForTest({}); }
  DecorationDraws(const DecorationDraws&) = delete;
  DecorationDraws& operator=(const DecorationDraws&) = delete;

  void Script(std::initializer_list<uint32_t> next) { values.insert(values.end(), next); }

  std::deque<uint32_t> values;
  uint32_t fallback = 1;
  int32_t drawn = 0;
};

// The map view fixture with scripted draws and a recorded sound player.
class DecorationFixture : public MapViewFixture {
 protected:
  void Script(std::initializer_list<uint32_t> next) { randScript.Script(next); }

  DecorationDraws randScript;
  std::deque<uint32_t>& draws = randScript.values;
  int32_t& drawn = randScript.drawn;
  uint32_t& fallback = randScript.fallback;
  RecordingSoundPlayer sounds;
};

}  // namespace qlx::test
