/*
 * Carries the mixer's end reports from its hooks to the thread that drains them. A hook finds the
 * listening queue through an atomic pointer, stamps the event with the sound clock and appends it
 * under the mutex. Draining swaps buffers, so the lock is held only briefly.
 */
#include "engine/core/sound/SoundHookQueue.h"

#include <atomic>

#include "engine/core/sound/SoundClock.h"

namespace qlx {

namespace {

// The mixer's hooks carry no user data, so they find the listening queue here.
std::atomic<SoundHookQueue*> active_queue{nullptr};

// Same value as SoundManager::music_channel().
constexpr int32_t kMusicChannel = 0x7FFFFFFE;

}  // namespace

SoundHookQueue::SoundHookQueue() { events_.reserve(kCapacity); }

void SoundHookQueue::Push(const SoundHookEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A full queue drops the event, because growing would allocate inside the audio callback.
  if (events_.size() < kCapacity) events_.push_back(event);
}

void SoundHookQueue::PushMusicEnd(uint64_t time) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The stream is read under the lock SetCurrentMusic takes, so the event names the holder at the
  // moment of the push.
  if (events_.size() < kCapacity) events_.push_back({kMusicChannel, time, currentMusic_});
}

void SoundHookQueue::SetCurrentMusic(Mix_Music* music) {
  std::lock_guard<std::mutex> lock(mutex_);
  currentMusic_ = music;
}

void SoundHookQueue::TakeAll(std::vector<SoundHookEvent>& events) {
  events.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  // The queue takes over the caller's emptied buffer with its capacity; a smaller one would make
  // later pushes allocate.
  events_.swap(events);
}

// The pointer carries no ownership: a queue must outlive any hook that has already loaded it.
void SoundHookQueue::SetActive(SoundHookQueue* queue) { active_queue.store(queue); }

void OnMixerChannelFinished(int channel) {
  SoundHookQueue* queue = active_queue.load();
  if (queue == nullptr) return;
  queue->Push({channel, GetSoundTicks(), nullptr});
}

void OnMixerMusicFinished() {
  SoundHookQueue* queue = active_queue.load();
  if (queue == nullptr) return;
  queue->PushMusicEnd(GetSoundTicks());
}

}  // namespace qlx
