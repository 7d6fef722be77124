#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace qlx {

// Every call the sound manager makes into the mixer. Production forwards to SDL_mixer; tests install a fake.
class MixerBackend {
 public:
  using ChannelFinishedHook = void (*)(int channel);
  using MusicFinishedHook = void (*)();

  virtual ~MixerBackend() = default;

  // Answers 0 on success (Mix_OpenAudio).
  virtual int32_t OpenAudio(int32_t frequency, uint16_t format, int32_t channels, int32_t chunk_size) = 0;
  // Answers the initialised decoder flags (Mix_Init).
  virtual int32_t Init(int32_t flags) = 0;
  virtual int32_t AllocateChannels(int32_t count) = 0;
  // Null unregisters a hook.
  virtual void SetHooks(ChannelFinishedHook channel_finished, MusicFinishedHook music_finished) = 0;

  // Null on failure; GetError() then tells why.
  virtual Mix_Music* LoadMusic(const std::string& path) = 0;
  virtual Mix_Chunk* LoadChunk(const std::string& path) = 0;
  virtual void FreeMusic(Mix_Music* music) = 0;
  virtual void FreeChunk(Mix_Chunk* chunk) = 0;

  virtual void VolumeMusic(int32_t volume) = 0;
  virtual void VolumeChunk(Mix_Chunk* chunk, int32_t volume) = 0;

  // Both play once on the first free channel; answer the channel or -1.
  virtual int32_t PlayChannel(Mix_Chunk* chunk) = 0;
  virtual int32_t FadeInChannel(Mix_Chunk* chunk, int32_t fade_ms) = 0;
  // Plays once from the start, then seeks to the position in seconds.
  virtual void PlayMusicAt(Mix_Music* music, double position) = 0;
  virtual void FadeInMusicAt(Mix_Music* music, int32_t fade_ms, double position) = 0;

  virtual bool FadingMusic() = 0;
  virtual bool PlayingMusic() = 0;
  virtual bool Playing(int32_t channel) = 0;
  virtual void FadeOutMusic(int32_t fade_ms) = 0;
  virtual void HaltMusic() = 0;
  virtual void FadeOutChannel(int32_t channel, int32_t fade_ms) = 0;
  virtual void HaltChannel(int32_t channel) = 0;

  virtual void Quit() = 0;
  virtual void CloseAudio() = 0;
  virtual std::string GetError() = 0;
};

// The backend a test installed, or null; a new sound manager takes SDL_mixer when there is none.
std::shared_ptr<MixerBackend> GetMixerBackend();
void SetMixerBackendForTest(std::shared_ptr<MixerBackend> backend);

}  // namespace qlx
