#pragma once

#include <cstdint>

namespace qlx {

// The outpost notices' times that outlive a stay on the game server, in ms on the system timer: the last
// check and the last start-time notice of the own area. Both start at 0; reset with the singletons.
class BlockpostNoticeTimes {
 public:
  static BlockpostNoticeTimes& Instance();

  int64_t GetLastCheck() const { return lastCheck_; }
  void SetLastCheck(int64_t ms) { lastCheck_ = ms; }
  int64_t GetLastStartNotice() const { return lastStartNotice_; }
  void SetLastStartNotice(int64_t ms) { lastStartNotice_ = ms; }

 private:
  int64_t lastCheck_ = 0;
  int64_t lastStartNotice_ = 0;
};

}  // namespace qlx
