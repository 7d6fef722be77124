#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class SoundProfile;

// What the engine asks of the sound manager: playing a sound by name, the group volumes, sounds by name and
// by channel, and starting, stopping and polling channels. The manager implements it and registers itself
// while it exists; after its destruction every call reaches the null player and does nothing.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;

  static constexpr int32_t music_channel() { return 0x7FFFFFFE; }
  static constexpr bool is_music_channel(int32_t channel) { return channel == music_channel(); }

  // Plays the sound of that name, else starts the playlist of that name; false when nothing plays.
  virtual bool play(const std::string& name) = 0;
  virtual void set_group_volume(float volume, int32_t group) = 0;
  virtual SoundProfile* find_sound(const std::string& name) = 0;
  virtual SoundProfile* find_sound_by_channel(int32_t channel) = 0;
  // Starts one instance: the mixer channel, the music pseudo-channel for a stream, or -1.
  virtual int32_t play_instance(SoundProfile* profile, int32_t fade) = 0;
  virtual void stop(int32_t channel, int32_t fade) = 0;
  virtual bool is_playing(int32_t channel) = 0;
};

// The player without a manager: knows no sound and plays nothing.
class NullSoundPlayer : public SoundPlayer {
 public:
  bool play(const std::string&) override { return false; }
  void set_group_volume(float, int32_t) override {}
  SoundProfile* find_sound(const std::string&) override { return nullptr; }
  SoundProfile* find_sound_by_channel(int32_t) override { return nullptr; }
  int32_t play_instance(SoundProfile*, int32_t) override { return -1; }
  void stop(int32_t, int32_t) override {}
  bool is_playing(int32_t) override { return false; }
};

// The registered player: the null player until one is set. Reset with the singletons.
class SoundPlayerRegistry {
 public:
  // Registers the player (owned by its holder); null goes back to the null player.
  static void Set(SoundPlayer* player);
  // Goes back to the null player when the given one is registered; never creates the registry.
  static void Clear(const SoundPlayer* player);
  // The registered player, or the null player; never creates the registry, so it is safe at exit.
  static SoundPlayer& Get();

 private:
  SoundPlayer* player_ = nullptr;
};

}  // namespace qlx
