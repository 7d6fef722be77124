/*
 * Declares the production side of the mixer interface. It has no fields, so two instances would
 * steer the same SDL_mixer device. What the load methods return belongs to the caller, who gives
 * it back to the matching free method before closing the audio.
 */
#pragma once

#include "engine/core/sound/MixerBackend.h"

namespace qlx {

// The mixer backend over SDL_mixer.
class SdlMixerBackend : public MixerBackend {
 public:
  int32_t OpenAudio(int32_t frequency, uint16_t format, int32_t channels, int32_t chunk_size) override;
  int32_t Init(int32_t flags) override;
  int32_t AllocateChannels(int32_t count) override;
  void SetHooks(ChannelFinishedHook channel_finished, MusicFinishedHook music_finished) override;
  Mix_Music* LoadMusic(const std::string& path) override;
  Mix_Chunk* LoadChunk(const std::string& path) override;
  // Stops this music if it is playing, and waits for a running fade-out of it to end.
  void FreeMusic(Mix_Music* music) override;
  void FreeChunk(Mix_Chunk* chunk) override;
  // SDL_mixer's scale runs from 0 to 128; a negative value changes nothing.
  void VolumeMusic(int32_t volume) override;
  // The volume is stored in the chunk, so it applies on whichever channel plays it.
  void VolumeChunk(Mix_Chunk* chunk, int32_t volume) override;
  int32_t PlayChannel(Mix_Chunk* chunk) override;
  int32_t FadeInChannel(Mix_Chunk* chunk, int32_t fade_ms) override;
  void PlayMusicAt(Mix_Music* music, double position) override;
  void FadeInMusicAt(Mix_Music* music, int32_t fade_ms, double position) override;
  bool FadingMusic() override;
  // Paused music still counts as playing.
  bool PlayingMusic() override;
  bool Playing(int32_t channel) override;
  void FadeOutMusic(int32_t fade_ms) override;
  void HaltMusic() override;
  void FadeOutChannel(int32_t channel, int32_t fade_ms) override;
  void HaltChannel(int32_t channel) override;
  void Quit() override;
  void CloseAudio() override;
  std::string GetError() override;
};

}  // namespace qlx
