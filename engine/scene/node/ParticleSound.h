#pragma once

#include <functional>
#include <string>

namespace qlx {

// Plays the sound of a spawn step (the sound manager's play unless a test replaced it).
void PlayParticleSound(const std::string& name);
// Seam: replaces the player; an empty function restores the sound manager.
void SetParticleSoundForTest(std::function<void(const std::string&)> player);

}  // namespace qlx
