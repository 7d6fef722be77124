#pragma once

#include <cstdint>
#include <vector>

#include "client/battle/SoundSurroundItem.h"
#include "engine/core/base/Counted.h"

namespace qlx {

class XMLElement;

// The ambient sounds of a map setting: each item gets a chance to play about once per period while the
// game clock runs.
class SoundSurround : public Counted {
 public:
  static constexpr int64_t kPassMs = 1000;
  static constexpr int64_t kQuietStartMs = 10000;

  // Reads a "soundsurround" element; null or empty gives an empty set with a warning.
  explicit SoundSurround(const XMLElement* element);
  ~SoundSurround() override;

  // Nothing plays during the next ten seconds.
  void Reset();
  // At most one pass per second over the due items.
  void Update();

  const std::vector<SoundSurroundItem>& GetItems() const { return items_; }
  int64_t GetLastUpdate() const { return lastUpdate_; }

 private:
  void PlayAndReschedule(SoundSurroundItem& item);

  int64_t lastUpdate_ = 0;
  std::vector<SoundSurroundItem> items_;
};

}  // namespace qlx
