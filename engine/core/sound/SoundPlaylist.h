#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/NonCopyable.h"

namespace qlx {

// An ordered list of registered sounds and silences that the sound manager plays one after another
// (background music), or from which one is picked at random per play (playonce groups).
class SoundPlaylist : public Counted, NonCopyable {
 public:
  // A sound entry (seconds 0) or a silence (empty sound).
  struct Entry {
    std::string sound;
    float seconds = 0.0f;
  };

  // The channel of a running silence; it never reaches the mixer.
  static constexpr int32_t kSilenceChannel = 0x7FFFFFFF;

  explicit SoundPlaylist(std::string name);
  ~SoundPlaylist() override;

  void add_sound(const std::string& name);
  void add_silence(float seconds);
  void set_random(bool random) { random_ = random; }
  void set_playonce(bool playonce) { playonce_ = playonce; }
  // A negative fade is ignored.
  void set_fade(int32_t fade);
  void set_group(int32_t group) { group_ = group; }

  // Starts the list unless it is already playing; a stopped list continues with its current entry.
  void play_next();
  void start_current();
  // Stops what runs now and keeps the current entry.
  void stop_current();
  // Moves to the next entry after the current one ended.
  void advance();
  bool is_playing();
  // One scheduler pass.
  void update();

  const std::string& name() const { return name_; }
  int32_t group() const { return group_; }
  bool random() const { return random_; }
  bool playonce() const { return playonce_; }
  int32_t fade() const { return fade_; }
  int32_t channel() const { return channel_; }
  const std::vector<Entry>& entries() const { return entries_; }
  // Index of the current entry; empty before the first start.
  std::optional<size_t> current() const { return current_; }

 private:
  const Entry* current_entry() const;

  std::string name_;
  int32_t group_ = 0;  // stored only; playback does not use it
  bool random_ = true;
  bool playonce_ = false;
  bool advanced_ = false;
  std::vector<Entry> entries_;
  std::optional<size_t> current_;
  int32_t channel_ = -1;
  int64_t silenceEnd_ = 0;
  int32_t fade_ = 0;
};

// Fades from one playlist to another: the outgoing entry over half the fade, the incoming over the other
// half. Either may be null; each playlist keeps its own fade.
void SwitchPlaylist(const IntrusivePtr<SoundPlaylist>& from, const IntrusivePtr<SoundPlaylist>& to,
                    int32_t fade);

}  // namespace qlx
