#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/sound/MixerBackend.h"

namespace qlx::test {

// A mixer without sound: records every call as text, plays on 16 pretend channels and one music slot,
// and lets the test end channels and the music, from any thread. Like SDL_mixer it calls the finished
// hooks under its own lock, also inside the halts.
class FakeMixer : public MixerBackend {
 public:
  static constexpr int32_t kChannels = 16;

  int32_t OpenAudio(int32_t frequency, uint16_t format, int32_t channels, int32_t chunk_size) override;
  int32_t Init(int32_t flags) override;
  int32_t AllocateChannels(int32_t count) override;
  void SetHooks(ChannelFinishedHook channel_finished, MusicFinishedHook music_finished) override;
  Mix_Music* LoadMusic(const std::string& path) override;
  Mix_Chunk* LoadChunk(const std::string& path) override;
  void FreeMusic(Mix_Music* music) override;
  void FreeChunk(Mix_Chunk* chunk) override;
  void VolumeMusic(int32_t volume) override;
  void VolumeChunk(Mix_Chunk* chunk, int32_t volume) override;
  int32_t PlayChannel(Mix_Chunk* chunk) override;
  int32_t FadeInChannel(Mix_Chunk* chunk, int32_t fade_ms) override;
  void PlayMusicAt(Mix_Music* music, double position) override;
  void FadeInMusicAt(Mix_Music* music, int32_t fade_ms, double position) override;
  bool FadingMusic() override;
  bool PlayingMusic() override;
  bool Playing(int32_t channel) override;
  void FadeOutMusic(int32_t fade_ms) override;
  void HaltMusic() override;
  void FadeOutChannel(int32_t channel, int32_t fade_ms) override;
  void HaltChannel(int32_t channel) override;
  void Quit() override;
  void CloseAudio() override;
  std::string GetError() override;

  // Test controls.
  void RefuseLoad(const std::string& path);
  void SetOpenResult(int32_t result);
  void SetInitResult(int32_t result);
  void SetMusicFading(bool fading);
  // Marks channels busy as if other sounds played on them.
  void FillAllChannels();
  // The channel or the music ends by itself: the hook fires (on the calling thread).
  void FinishChannel(int32_t channel);
  void FinishMusic();
  // The next stream start first reports the end of the stream in the slot, as SDL_mixer does when the
  // old stream's fade-out completes while the start waits for it.
  void EndMusicDuringNextStart();
  // The next stream start ends the new stream before the start returns: reported through the hook as
  // SDL_mixer reports a stream that plays out within one buffer or fails to decode, or not at all as for a
  // start the mixer refuses.
  void EndNewMusicDuringNextStart(bool reported);
  // The fading stream ends right after the next fade query answered that it fades.
  void EndMusicAfterNextFadeQuery();

  std::vector<std::string> Calls();
  void ClearCalls();
  // Calls whose text starts with prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix);
  std::string PathOf(const void* handle);
  Mix_Music* PlayingMusicHandle();
  bool HooksSet();
  int32_t LiveHandles();

 private:
  void* NewHandle(const std::string& path);
  void Record(std::string call);
  void StartMusic(Mix_Music* music);

  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::set<std::string> refused_;
  std::map<const void*, std::string> handles_;
  std::vector<std::unique_ptr<char>> tokens_;
  std::array<bool, kChannels> playing_{};
  Mix_Music* music_ = nullptr;
  bool musicPlaying_ = false;
  bool musicFading_ = false;
  bool endMusicOnStart_ = false;
  bool endNewMusicOnStart_ = false;
  bool reportNewMusicEnd_ = false;
  bool endMusicAfterFadeQuery_ = false;
  int32_t openResult_ = 0;
  int32_t initResult_ = 0x10;
  ChannelFinishedHook channelHook_ = nullptr;
  MusicFinishedHook musicHook_ = nullptr;
};

// Installs a fresh fake as the backend of the next sound manager.
std::shared_ptr<FakeMixer> InstallFakeMixer();

}  // namespace qlx::test
