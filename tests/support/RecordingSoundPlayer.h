#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/sound/SoundPlayer.h"

namespace qlx::test {

// A sound player that knows no sound and records what the engine asks it to play and which group volumes
// it sets; registered for its lifetime.
class RecordingSoundPlayer : public SoundPlayer {
 public:
  RecordingSoundPlayer();
  ~RecordingSoundPlayer() override;
  RecordingSoundPlayer(const RecordingSoundPlayer&) = delete;
  RecordingSoundPlayer& operator=(const RecordingSoundPlayer&) = delete;

  bool play(const std::string& name) override;
  void set_group_volume(float volume, int32_t group) override;
  SoundProfile* find_sound(const std::string&) override { return nullptr; }
  SoundProfile* find_sound_by_channel(int32_t) override { return nullptr; }
  int32_t play_instance(SoundProfile*, int32_t) override { return -1; }
  void stop(int32_t, int32_t) override {}
  bool is_playing(int32_t) override { return false; }

  std::vector<std::string> played;
  // (group, volume) in call order.
  std::vector<std::pair<int32_t, float>> volumes;
};

}  // namespace qlx::test
