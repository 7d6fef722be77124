/*
 * Forwards the sound manager's mixer calls to SDL_mixer and turns its playing and fading answers
 * into bools. It holds no state: the device, the channels and the hooks belong to the library and
 * are shared by the whole process. Audio must be open before a chunk is loaded, because the
 * library converts the samples to the device's format.
 */
#include "engine/core/sound/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace qlx {

int32_t SdlMixerBackend::OpenAudio(int32_t frequency, uint16_t format, int32_t channels, int32_t chunk_size) {
  return Mix_OpenAudio(frequency, format, channels, chunk_size);
}

int32_t SdlMixerBackend::Init(int32_t flags) { return Mix_Init(flags); }

int32_t SdlMixerBackend::AllocateChannels(int32_t count) { return Mix_AllocateChannels(count); }

// The hooks can run on the audio thread, and SDL_mixer forbids calling its functions from the
// channel hook, so they should only record the event.
void SdlMixerBackend::SetHooks(ChannelFinishedHook channel_finished, MusicFinishedHook music_finished) {
  Mix_ChannelFinished(channel_finished);
  Mix_HookMusicFinished(music_finished);
}

Mix_Music* SdlMixerBackend::LoadMusic(const std::string& path) { return Mix_LoadMUS(path.c_str()); }

Mix_Chunk* SdlMixerBackend::LoadChunk(const std::string& path) {
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  // SDL has already set its error text here, so GetError can tell why the file did not open.
  if (stream == nullptr) return nullptr;
  return Mix_LoadWAV_RW(stream, 1);  // frees the stream
}

void SdlMixerBackend::FreeMusic(Mix_Music* music) { Mix_FreeMusic(music); }

void SdlMixerBackend::FreeChunk(Mix_Chunk* chunk) { Mix_FreeChunk(chunk); }

void SdlMixerBackend::VolumeMusic(int32_t volume) { Mix_VolumeMusic(volume); }

void SdlMixerBackend::VolumeChunk(Mix_Chunk* chunk, int32_t volume) { Mix_VolumeChunk(chunk, volume); }

// The first -1 picks a free channel, 0 asks for no repeats, and the last -1 sets no time limit.
int32_t SdlMixerBackend::PlayChannel(Mix_Chunk* chunk) { return Mix_PlayChannelTimed(-1, chunk, 0, -1); }

int32_t SdlMixerBackend::FadeInChannel(Mix_Chunk* chunk, int32_t fade_ms) {
  return Mix_FadeInChannelTimed(-1, chunk, 0, fade_ms, -1);
}

void SdlMixerBackend::PlayMusicAt(Mix_Music* music, double position) {
  Mix_PlayMusic(music, 0);
  // The seek acts on the music that is playing, so it has to follow the start.
  Mix_SetMusicPosition(position);
}

void SdlMixerBackend::FadeInMusicAt(Mix_Music* music, int32_t fade_ms, double position) {
  // The library takes the start position together with the fade, so no separate seek follows.
  Mix_FadeInMusicPos(music, 0, fade_ms, position);
}

// Fading in and fading out both count.
bool SdlMixerBackend::FadingMusic() { return Mix_FadingMusic() != MIX_NO_FADING; }

bool SdlMixerBackend::PlayingMusic() { return Mix_PlayingMusic() != 0; }

bool SdlMixerBackend::Playing(int32_t channel) { return Mix_Playing(channel) != 0; }

void SdlMixerBackend::FadeOutMusic(int32_t fade_ms) { Mix_FadeOutMusic(fade_ms); }

void SdlMixerBackend::HaltMusic() { Mix_HaltMusic(); }

void SdlMixerBackend::FadeOutChannel(int32_t channel, int32_t fade_ms) {
  Mix_FadeOutChannel(channel, fade_ms);
}

// Halting a playing channel runs the channel-finished hook before this returns, on the calling
// thread.
void SdlMixerBackend::HaltChannel(int32_t channel) { Mix_HaltChannel(channel); }

void SdlMixerBackend::Quit() { Mix_Quit(); }

void SdlMixerBackend::CloseAudio() { Mix_CloseAudio(); }

// SDL_mixer reports its failures through SDL's own error text.
std::string SdlMixerBackend::GetError() { return SDL_GetError(); }

}  // namespace qlx
