/*
 * Registers itself as the engine's sound player while it lives and keeps the requests in call
 * order.
 */
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test {

RecordingSoundPlayer::RecordingSoundPlayer() { SoundPlayerRegistry::Set(this); }

RecordingSoundPlayer::~RecordingSoundPlayer() { SoundPlayerRegistry::Clear(this); }

bool RecordingSoundPlayer::play(const std::string& name) {
  played.push_back(name);
  // An empty name is recorded too, but answers false.
  return !name.empty();
}

void RecordingSoundPlayer::set_group_volume(float volume, int32_t group) {
  volumes.emplace_back(group, volume);
}

}  // namespace qlx::test
