#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/base/NonCopyable.h"

typedef struct _Mix_Music Mix_Music;

namespace qlx {

// One end reported by the mixer: a channel, or the music pseudo-channel with the stream that held the slot.
struct SoundHookEvent {
  int32_t channel = -1;
  uint64_t time = 0;  // sound clock, ms
  Mix_Music* music = nullptr;
};

// Carries the mixer's finished hooks (audio thread, or inside a halt on the main thread) to the main thread.
// Pushing never allocates and never calls the mixer; the main thread drains it without holding the lock while
// it calls the mixer.
class SoundHookQueue : NonCopyable {
 public:
  // Between two drains at most one end per channel and per started stream arrives.
  static constexpr size_t kCapacity = 64;

  SoundHookQueue();

  void Push(const SoundHookEvent& event);
  // Queues an end of the music slot, naming the stream recorded as holding it.
  void PushMusicEnd(uint64_t time);
  // Moves every queued event into events (cleared first; keep its capacity at kCapacity).
  void TakeAll(std::vector<SoundHookEvent>& events);

  // The stream that holds the music slot, as recorded with each music event; null while the slot changes
  // hands. An end pushed before this returns carries the stream set before.
  void SetCurrentMusic(Mix_Music* music);

  // The queue the two hooks below feed; null while no manager listens.
  static void SetActive(SoundHookQueue* queue);

 private:
  std::mutex mutex_;
  std::vector<SoundHookEvent> events_;
  Mix_Music* currentMusic_ = nullptr;
};

// The two functions registered with the mixer's channel-finished and music-finished hooks.
void OnMixerChannelFinished(int channel);
void OnMixerMusicFinished();

}  // namespace qlx
