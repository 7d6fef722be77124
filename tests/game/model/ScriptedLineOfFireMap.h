#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "game/model/LineOfFireMap.h"

namespace qlx::test {

// A map of width x height cells whose line tests answer from a table keyed by (from, to): the answer and,
// when a stop cell is asked for, the cell written into it. Unlisted lines are free. Every call is recorded.
class ScriptedLineOfFireMap : public LineOfFireMap {
 public:
  struct Answer {
    bool visible = true;
    CellPoint stop;
  };
  struct Call {
    CellPoint from;
    CellPoint to;
    float range = 0.0f;
    int32_t limit = 0;
    bool withStop = false;
    bool stopAtLastFree = false;
  };

  ScriptedLineOfFireMap(int16_t width = 20, int16_t height = 20) : width_(width), height_(height) {}

  void Script(CellPoint from, CellPoint to, bool visible, CellPoint stop = {}) {
    answers_[Key(from, to)] = Answer{visible, stop};
  }

  bool IsValidCell(CellPoint cell) const override {
    return cell.x >= 0 && cell.x < width_ && cell.y >= 0 && cell.y < height_;
  }

  bool IsVisible(CellPoint from, CellPoint to, float range, int32_t limit, CellPoint* stop,
                 bool stopAtLastFree) override {
    calls.push_back(Call{from, to, range, limit, stop != nullptr, stopAtLastFree});
    const auto found = answers_.find(Key(from, to));
    if (found == answers_.end()) return true;
    if (stop != nullptr && !found->second.visible) *stop = found->second.stop;
    return found->second.visible;
  }

  std::vector<Call> calls;

 private:
  using CellKey = std::pair<std::pair<int16_t, int16_t>, std::pair<int16_t, int16_t>>;
  static CellKey Key(CellPoint from, CellPoint to) { return {{from.x, from.y}, {to.x, to.y}}; }

  int16_t width_;
  int16_t height_;
  std::map<CellKey, Answer> answers_;
};

}  // namespace qlx::test
