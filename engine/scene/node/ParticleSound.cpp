/*
 * Forwards the name to whichever sound player is registered at call time.
 */
#include "engine/scene/node/ParticleSound.h"

#include "engine/core/sound/SoundPlayer.h"

namespace qlx {

void PlayParticleSound(const std::string& name) { SoundPlayerRegistry::Get().play(name); }

}  // namespace qlx
