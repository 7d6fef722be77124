/*
 * Sends sound requests to the registered port, falling back to one that plays through the sound
 * player registry. The fallback is a function-local static, so the returned reference needs no
 * registry behind it.
 */
#include "engine/gui/style/GUISoundPort.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/core/sound/SoundPlayer.h"

namespace qlx {

bool SoundManagerPort::Play(const std::string& sound) { return SoundPlayerRegistry::Get().play(sound); }

void GUISoundRegistry::Set(std::shared_ptr<GUISoundPort> port) {
  Singleton<GUISoundRegistry>::Instance().port_ = std::move(port);
}

GUISoundPort& GUISoundRegistry::Get() {
  static SoundManagerPort soundManagerPort;
  GUISoundRegistry* registry = Singleton<GUISoundRegistry>::Peek();
  if (registry == nullptr || registry->port_ == nullptr) return soundManagerPort;
  return *registry->port_;
}

}  // namespace qlx
