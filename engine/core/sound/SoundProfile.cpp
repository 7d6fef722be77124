/*
 * Computes mixer levels and frees a profile's audio handles; the backend is held by reference, so
 * it must outlive the profile.
 */
#include "engine/core/sound/SoundProfile.h"

#include <cmath>
#include <utility>

#include "engine/core/sound/MixerBackend.h"

namespace qlx {

SoundProfile::SoundProfile(MixerBackend& mixer, std::string name, bool stream)
    : name(std::move(name)), stream(stream), mixer_(mixer) {}

SoundProfile::~SoundProfile() {
  if (music != nullptr) mixer_.FreeMusic(music);
  if (chunk != nullptr) mixer_.FreeChunk(chunk);
}

int32_t SoundProfile::MixerVolume(float group_volume, float volume) {
  // Group 0.5 and volume 0.5 give 32; 1.5 and 1 give 192, cut to 128. NaN is sorted out before the
  // integer cast, which would be undefined for it.
  const double product = std::trunc(static_cast<double>(group_volume) * static_cast<double>(volume) * 128.0);
  if (std::isnan(product) || product <= 0.0) return 0;
  if (product >= 128.0) return 128;
  return static_cast<int32_t>(product);
}

void SoundProfile::apply_volume(float group_volume) {
  const int32_t level = MixerVolume(group_volume, volume);
  if (music != nullptr) {
    mixer_.VolumeMusic(level);
  } else if (chunk != nullptr) {
    mixer_.VolumeChunk(chunk, level);
  }
}

}  // namespace qlx
