/*
 * Gives callers the registered player or one that does nothing, so they can use the result of
 * Get() without a null check.
 */
#include "engine/core/sound/SoundPlayer.h"

#include "engine/core/base/Singleton.h"

namespace qlx {

void SoundPlayerRegistry::Set(SoundPlayer* player) {
  Singleton<SoundPlayerRegistry>::Instance().player_ = player;
}

void SoundPlayerRegistry::Clear(const SoundPlayer* player) {
  SoundPlayerRegistry* registry = Singleton<SoundPlayerRegistry>::Peek();
  // The comparison keeps a departing player from unregistering another one that was set after it.
  if (registry != nullptr && registry->player_ == player) registry->player_ = nullptr;
}

SoundPlayer& SoundPlayerRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullSoundPlayer* const nullPlayer = new NullSoundPlayer();
  SoundPlayerRegistry* registry = Singleton<SoundPlayerRegistry>::Peek();
  if (registry == nullptr || registry->player_ == nullptr) return *nullPlayer;
  return *registry->player_;
}

}  // namespace qlx
