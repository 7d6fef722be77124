#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/NonCopyable.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/sound/SoundHookQueue.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundProfile.h"
#include "engine/core/tasks/Task.h"

namespace qlx {

class MixerBackend;
class SoundPlaylist;
class XMLElement;

// Owns the audio device and every registered sound: plays samples on 16 mixer channels and one music stream
// at a time, applies the group volumes (0 sounds, 1 music), resumes interrupted streams and drives the
// playlists from its task. Start-up destroys it before the other managers, so callers outside the main loop
// (particle and item sounds, the scene graph's focus handlers, GUI sounds) never use Instance(): they play
// through SoundPlayerRegistry::Get(), which does nothing once the manager is gone.
class SoundManager : NonCopyable, public SoundPlayer {
 public:
  // The manager's scheduler task, run on every pass.
  class CTask : public Task {
   public:
    CTask();
    void Update() override;
  };

  static SoundManager& Instance() { return Singleton<SoundManager>::Instance(); }
  static SoundManager* Peek() { return Singleton<SoundManager>::Peek(); }
  // Tears the manager down now (before the engine at shut-down).
  static void Destroy() { Singleton<SoundManager>::Destroy(); }

  ~SoundManager() override;

  // Registers every sound, stream and playlist of a profile file; profiles accumulate.
  void load_profiles(const std::string& path);
  void ParseSound(const XMLElement& element, bool stream);

  // Plays the sound of that name, else starts the playlist of that name; false when neither exists.
  bool play(const std::string& name) override;
  // Starts one instance: the mixer channel, the music pseudo-channel for a stream, or -1.
  int32_t play_instance(SoundProfile* profile, int32_t fade) override;
  void stop(int32_t channel, int32_t fade) override;
  bool is_playing(int32_t channel) override;
  // The groups of sounds and of music.
  static constexpr int32_t kSoundGroup = 0;
  static constexpr int32_t kMusicGroup = 1;

  void set_group_volume(float volume, int32_t group) override;
  // A group never set reads (and is stored as) 0.
  float group_volume(int32_t group);

  SoundProfile* find_sound(const std::string& name) override;
  SoundProfile* find_sound_by_channel(int32_t channel) override;
  IntrusivePtr<SoundPlaylist> find_playlist(const std::string& name);
  IntrusivePtr<SoundPlaylist> load_playlist(const std::string& path);
  IntrusivePtr<SoundPlaylist> parse_playlist(const XMLElement& element);

  void update();
  // The channel ended (applied on the main thread from the hook queue).
  void on_channel_finished(int32_t channel);
  // Takes the pseudo-channel from the stream that holds the music slot and records its position.
  void on_music_finished();
  void start_pending_music();

  SoundProfile* pending_music() const { return pendingMusic_; }
  int32_t pending_fade() const { return pendingFade_; }
  const std::map<std::string, SoundProfile>& sounds() const { return sounds_; }
  const std::map<std::string, IntrusivePtr<SoundPlaylist>>& playlists() const { return playlists_; }

 private:
  friend class Singleton<SoundManager>;
  SoundManager();

  // Applies what the mixer's hooks queued; never holds the queue's lock while calling the mixer.
  void apply_hook_events();
  void apply_music_event(const SoundHookEvent& event);
  SoundProfile* owner_of(int32_t channel);

  std::shared_ptr<MixerBackend> mixer_;
  SoundHookQueue hookQueue_;
  std::vector<SoundHookEvent> hookEvents_;
  std::map<std::string, SoundProfile> sounds_;
  SoundProfile* pendingMusic_ = nullptr;
  int32_t pendingFade_ = 0;
  Mix_Music* currentMusic_ = nullptr;
  std::map<std::string, IntrusivePtr<SoundPlaylist>> playlists_;
  std::map<int32_t, float> groupVolumes_;
  IntrusivePtr<CTask> task_;
};

}  // namespace qlx
