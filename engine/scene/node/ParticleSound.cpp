#include "engine/scene/node/ParticleSound.h"

#include "engine/core/sound/SoundManager.h"

namespace qlx {

namespace {

std::function<void(const std::string&)>& Player() {
  static std::function<void(const std::string&)> player;
  return player;
}

}  // namespace

void PlayParticleSound(const std::string& name) {
  if (Player()) {
    Player()(name);
    return;
  }
  SoundManager::Instance().play(name);
}

void SetParticleSoundForTest(std::function<void(const std::string&)> player) { Player() = std::move(player); }

}  // namespace qlx
