/*
 * Stands in for the real mixer by keeping its state in plain flags and a text log, so tests can
 * assert on what was asked and decide when sounds end. Loads hand out tokens mapped to their
 * paths, and the play calls turn those tokens back into paths for the log. The state is guarded by
 * one non-recursive mutex, so helpers that lock it themselves, such as Record and PathOf, must run
 * before a method takes the lock. Hooks run while that mutex is held, so a hook must not call back
 * into the fake on the same thread.
 */
#include "tests/support/FakeMixer.h"

#include <charconv>

namespace qlx::test {

namespace {

std::string Seconds(double value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
  // Three fixed decimals keep the logged text predictable: 1.5 becomes "1.500".
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr);
}

}  // namespace

int32_t FakeMixer::OpenAudio(int32_t frequency, uint16_t format, int32_t channels, int32_t chunk_size) {
  Record("OpenAudio " + std::to_string(frequency) + " " + std::to_string(format) + " " +
         std::to_string(channels) + " " + std::to_string(chunk_size));
  std::lock_guard<std::mutex> lock(mutex_);
  return openResult_;
}

int32_t FakeMixer::Init(int32_t flags) {
  Record("Init " + std::to_string(flags));
  std::lock_guard<std::mutex> lock(mutex_);
  return initResult_;
}

int32_t FakeMixer::AllocateChannels(int32_t count) {
  Record("AllocateChannels " + std::to_string(count));
  // Echoes the request without resizing anything; the number of channels that can play stays
  // kChannels.
  return count;
}

void FakeMixer::SetHooks(ChannelFinishedHook channel_finished, MusicFinishedHook music_finished) {
  // The channel hook alone decides which name is logged.
  Record(channel_finished != nullptr ? "SetHooks" : "ClearHooks");
  std::lock_guard<std::mutex> lock(mutex_);
  channelHook_ = channel_finished;
  musicHook_ = music_finished;
}

Mix_Music* FakeMixer::LoadMusic(const std::string& path) {
  Record("LoadMusic " + path);
  std::lock_guard<std::mutex> lock(mutex_);
  // The attempt is already logged here, so a refused load shows up in the calls but creates no
  // handle.
  if (refused_.count(path) != 0) return nullptr;
  return static_cast<Mix_Music*>(NewHandle(path));
}

Mix_Chunk* FakeMixer::LoadChunk(const std::string& path) {
  Record("LoadChunk " + path);
  std::lock_guard<std::mutex> lock(mutex_);
  if (refused_.count(path) != 0) return nullptr;
  return static_cast<Mix_Chunk*>(NewHandle(path));
}

void FakeMixer::FreeMusic(Mix_Music* music) {
  // The path must be looked up before the handle is erased below; afterwards the log would show
  // "?".
  Record("FreeMusic " + PathOf(music));
  std::lock_guard<std::mutex> lock(mutex_);
  // Freeing the stream in the slot empties the slot silently: the music hook is not called.
  if (music_ == music) {
    music_ = nullptr;
    musicPlaying_ = false;
  }
  // Only the map entry goes. The token stays allocated in tokens_, so its address cannot come back
  // as a later handle and be mistaken for this one.
  handles_.erase(music);
}

void FakeMixer::FreeChunk(Mix_Chunk* chunk) {
  Record("FreeChunk " + PathOf(chunk));
  std::lock_guard<std::mutex> lock(mutex_);
  handles_.erase(chunk);
}

void FakeMixer::VolumeMusic(int32_t volume) { Record("VolumeMusic " + std::to_string(volume)); }

void FakeMixer::VolumeChunk(Mix_Chunk* chunk, int32_t volume) {
  Record("VolumeChunk " + PathOf(chunk) + " " + std::to_string(volume));
}

// A fade of 0 makes the shared search log the call as PlayChannel.
int32_t FakeMixer::PlayChannel(Mix_Chunk* chunk) { return FadeInChannel(chunk, 0); }

int32_t FakeMixer::FadeInChannel(Mix_Chunk* chunk, int32_t fade_ms) {
  // Fetched before the lock because PathOf locks the same mutex.
  const std::string path = PathOf(chunk);
  std::lock_guard<std::mutex> lock(mutex_);
  for (int32_t channel = 0; channel < kChannels; ++channel) {
    if (playing_[channel]) continue;
    playing_[channel] = true;
    // Appended directly, since Record would lock again. The entry waits for the search because it
    // ends with the channel chosen: with channel 0 busy, a plain play of a.wav logs "PlayChannel
    // a.wav -> 1".
    calls_.push_back(
        (fade_ms > 0 ? "FadeInChannel " + path + " " + std::to_string(fade_ms) : "PlayChannel " + path) +
        " -> " + std::to_string(channel));
    return channel;
  }
  calls_.push_back("PlayChannel " + path + " -> -1");
  return -1;
}

void FakeMixer::PlayMusicAt(Mix_Music* music, double position) {
  Record("PlayMusic " + PathOf(music) + " at " + Seconds(position));
  StartMusic(music);
}

void FakeMixer::FadeInMusicAt(Mix_Music* music, int32_t fade_ms, double position) {
  Record("FadeInMusic " + PathOf(music) + " " + std::to_string(fade_ms) + " at " + Seconds(position));
  StartMusic(music);
}

// Shared by both music starts, after they have logged their call. The order matters: the old
// stream's end is reported first, then the slot changes hands, and last the new stream's own end
// may be reported. Both triggers are cleared by this start, even if the first found no playing
// music to end.
void FakeMixer::StartMusic(Mix_Music* music) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (endMusicOnStart_ && musicPlaying_ && musicHook_ != nullptr) musicHook_();
  endMusicOnStart_ = false;
  music_ = music;  // otherwise replaces the playing stream without the hook, as SDL_mixer does
  // A new stream told to end at once is never seen as playing, whether or not its end is reported.
  musicPlaying_ = !endNewMusicOnStart_;
  musicFading_ = false;
  if (endNewMusicOnStart_ && reportNewMusicEnd_ && musicHook_ != nullptr) musicHook_();
  endNewMusicOnStart_ = false;
}

bool FakeMixer::FadingMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Captured before the trigger below changes the flags, so the caller is told true although the
  // stream has already ended when the call returns. This reproduces an end that slips in between a
  // query and the action based on it.
  const bool fading = musicPlaying_ && musicFading_;
  // The trigger is used up only by a query that answers true; other queries leave it armed.
  if (fading && endMusicAfterFadeQuery_) {
    endMusicAfterFadeQuery_ = false;
    musicPlaying_ = false;
    musicFading_ = false;
    if (musicHook_ != nullptr) musicHook_();
  }
  return fading;
}

bool FakeMixer::PlayingMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  return musicPlaying_;
}

bool FakeMixer::Playing(int32_t channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  return channel >= 0 && channel < kChannels && playing_[channel];
}

void FakeMixer::FadeOutMusic(int32_t fade_ms) {
  Record("FadeOutMusic " + std::to_string(fade_ms));
  std::lock_guard<std::mutex> lock(mutex_);
  // No time passes in the fake, so a fade only sets the mark. The music keeps playing until
  // something else ends it, such as FinishMusic or HaltMusic.
  if (musicPlaying_) musicFading_ = true;
}

void FakeMixer::HaltMusic() {
  Record("HaltMusic");
  std::lock_guard<std::mutex> lock(mutex_);
  // Halting an empty slot is logged but fires no hook, so one stream cannot be reported as ended
  // twice.
  if (!musicPlaying_) return;
  musicPlaying_ = false;
  musicFading_ = false;
  if (musicHook_ != nullptr) musicHook_();
}

void FakeMixer::FadeOutChannel(int32_t channel, int32_t fade_ms) {
  // Logged only: the channel stays busy and its hook silent until HaltChannel or FinishChannel.
  Record("FadeOutChannel " + std::to_string(channel) + " " + std::to_string(fade_ms));
}

void FakeMixer::HaltChannel(int32_t channel) {
  Record("HaltChannel " + std::to_string(channel));
  std::lock_guard<std::mutex> lock(mutex_);
  for (int32_t each = 0; each < kChannels; ++each) {
    // -1 selects all channels. With 2 and 5 playing, HaltChannel(-1) calls the hook for 2, then
    // for 5; idle channels are skipped, and a number outside the range matches none.
    if ((channel != -1 && each != channel) || !playing_[each]) continue;
    playing_[each] = false;
    if (channelHook_ != nullptr) channelHook_(each);
  }
}

void FakeMixer::Quit() { Record("Quit"); }

void FakeMixer::CloseAudio() { Record("CloseAudio"); }

std::string FakeMixer::GetError() { return "fake mixer error"; }

void FakeMixer::RefuseLoad(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  refused_.insert(path);
}

void FakeMixer::SetOpenResult(int32_t result) {
  std::lock_guard<std::mutex> lock(mutex_);
  openResult_ = result;
}

void FakeMixer::SetInitResult(int32_t result) {
  std::lock_guard<std::mutex> lock(mutex_);
  initResult_ = result;
}

void FakeMixer::SetMusicFading(bool fading) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Sets the mark alone; FadingMusic still answers false unless music is playing.
  musicFading_ = fading;
}

void FakeMixer::FillAllChannels() {
  std::lock_guard<std::mutex> lock(mutex_);
  playing_.fill(true);
}

void FakeMixer::FinishChannel(int32_t channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Idle or out-of-range channels are ignored, so the hook fires once per started sound at the
  // most.
  if (channel < 0 || channel >= kChannels || !playing_[channel]) return;
  playing_[channel] = false;
  if (channelHook_ != nullptr) channelHook_(channel);
}

// Same state change as HaltMusic but without a log entry, because the end does not come from a
// call by the code under test.
void FakeMixer::FinishMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!musicPlaying_) return;
  musicPlaying_ = false;
  musicFading_ = false;
  if (musicHook_ != nullptr) musicHook_();
}

void FakeMixer::EndMusicDuringNextStart() {
  std::lock_guard<std::mutex> lock(mutex_);
  endMusicOnStart_ = true;
}

void FakeMixer::EndNewMusicDuringNextStart(bool reported) {
  std::lock_guard<std::mutex> lock(mutex_);
  endNewMusicOnStart_ = true;
  reportNewMusicEnd_ = reported;
}

void FakeMixer::EndMusicAfterNextFadeQuery() {
  std::lock_guard<std::mutex> lock(mutex_);
  endMusicAfterFadeQuery_ = true;
}

std::vector<std::string> FakeMixer::Calls() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy, so a test can walk it while other threads go on recording.
  return calls_;
}

void FakeMixer::ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

std::vector<std::string> FakeMixer::CallsStartingWith(const std::string& prefix) {
  std::vector<std::string> found;
  // Calls takes the lock itself, so this method must not hold it.
  for (const std::string& call : Calls()) {
    // Searching backwards from position 0 can match only at the start, which avoids scanning the
    // rest of the text.
    if (call.rfind(prefix, 0) == 0) found.push_back(call);
  }
  return found;
}

std::string FakeMixer::PathOf(const void* handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = handles_.find(handle);
  // Null, freed and foreign handles all come out as "?", so logging a bad handle cannot fail.
  return found == handles_.end() ? std::string("?") : found->second;
}

Mix_Music* FakeMixer::PlayingMusicHandle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return musicPlaying_ ? music_ : nullptr;
}

bool FakeMixer::HooksSet() {
  std::lock_guard<std::mutex> lock(mutex_);
  return channelHook_ != nullptr || musicHook_ != nullptr;
}

int32_t FakeMixer::LiveHandles() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Loads that succeeded minus those freed, which lets a test check for leaks: three loads and two
  // frees leave 1.
  return static_cast<int32_t>(handles_.size());
}

// The caller must hold mutex_. Each handle is the address of its own one-byte allocation, which
// stays put when tokens_ grows. It serves as an identity only and must not be dereferenced as a
// mixer object.
void* FakeMixer::NewHandle(const std::string& path) {
  tokens_.push_back(std::make_unique<char>('h'));
  void* handle = tokens_.back().get();
  handles_[handle] = path;
  return handle;
}

void FakeMixer::Record(std::string call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
}

std::shared_ptr<FakeMixer> InstallFakeMixer() {
  auto mixer = std::make_shared<FakeMixer>();
  SetMixerBackendForTest(mixer);
  return mixer;
}

}  // namespace qlx::test
