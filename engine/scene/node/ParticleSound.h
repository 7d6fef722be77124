#pragma once

#include <string>

namespace qlx {

// Plays the sound of a spawn step through the registered sound player; nothing once the manager is gone.
void PlayParticleSound(const std::string& name);

}  // namespace qlx
