#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/base/NonCopyable.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace qlx {

class MixerBackend;

// One registered sound: a sample played on the mixer's channels, or a music stream. Its audio data is loaded
// at the first play and freed with the profile.
class SoundProfile : NonCopyable {
 public:
  SoundProfile(MixerBackend& mixer, std::string name, bool stream);
  ~SoundProfile();

  // Sets the mixer volume of the loaded handle from the group's volume and the profile's own.
  void apply_volume(float group_volume);

  // trunc(group × volume × 128); NaN gives 0, the result is clamped to the mixer's 0–128.
  static int32_t MixerVolume(float group_volume, float volume);

  std::string name;  // the path as the profile file wrote it
  int32_t group = 0;
  float volume = 1.0f;
  int32_t holddelay = 0;  // ms between two starts
  int32_t stack = 0;      // most instances at once; 0 = no limit
  bool stream = false;
  Mix_Music* music = nullptr;
  Mix_Chunk* chunk = nullptr;
  std::set<int32_t> channels;  // playing now; a stream holds the music pseudo-channel
  int64_t last_start = 0;      // sound clock ms; for a stream, minus the resume position
  float position = 0.0f;       // seconds where the stream last stopped
  float duration = 0.0f;       // seconds, as written in the profile

 private:
  MixerBackend& mixer_;
};

}  // namespace qlx
