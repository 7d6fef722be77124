/*
 * Plays sounds and silences one entry at a time on a single channel. Each scheduler pass asks
 * whether the entry still runs; when it has ended, advance picks the next and start_current begins
 * it in the same pass. A playonce list does not move on: play_next draws an entry and the list
 * falls idle after it. The player is fetched from the registry at each use, so a list can outlive
 * the manager.
 */
#include "engine/core/sound/SoundPlaylist.h"

#include <limits>
#include <utility>

#include "engine/core/base/Random.h"
#include "engine/core/log/LogLevel.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundClock.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundProfile.h"

namespace qlx {

namespace {

int32_t ClampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

SoundPlaylist::SoundPlaylist(std::string name) : name_(std::move(name)) {}

SoundPlaylist::~SoundPlaylist() { stop_current(); }

void SoundPlaylist::add_sound(const std::string& name) {
  if (SoundPlayerRegistry::Get().find_sound(name) == nullptr) {
    LogLine(LogLevel::Error) << "SoundPlaylist::add_sound"
                             << ": not found: " << name;
    return;
  }
  entries_.push_back({name, 0.0f});
}

void SoundPlaylist::add_silence(float seconds) { entries_.push_back({std::string(), seconds}); }

void SoundPlaylist::set_fade(int32_t fade) {
  if (fade >= 0) fade_ = fade;
}

void SoundPlaylist::play_next() {
  if (channel_ >= 0) return;
  if (entries_.empty()) return;
  if (playonce_) {
    // The check for an empty list above also protects this modulo from dividing by zero.
    current_ = Rand() % entries_.size();
  } else if (!current_) {
    current_ = 0;
  }
  start_current();
}

void SoundPlaylist::start_current() {
  advanced_ = false;
  const Entry* entry = current_entry();
  if (entry == nullptr) return;
  if (entry->sound.empty()) {
    channel_ = kSilenceChannel;
    silenceEnd_ = AddMilliseconds(SoundNow(), SecondsToMilliseconds(entry->seconds));
    return;
  }
  SoundPlayer& player = SoundPlayerRegistry::Get();
  // An unknown sound or a refused start leaves channel_ at -1; update then passes over the list
  // until play_next is called again.
  channel_ = player.play_instance(player.find_sound(entry->sound), fade_ / 2);
}

void SoundPlaylist::stop_current() {
  if (channel_ < 0) return;
  if (channel_ == kSilenceChannel) {
    silenceEnd_ = SoundNow();
    channel_ = -1;
    return;
  }
  const Entry* entry = current_entry();
  const std::string sound = entry != nullptr ? entry->sound : std::string();
  const float seconds = entry != nullptr ? entry->seconds : 0.0f;
  LogLine(LogLevel::Info) << "SoundPlaylist::stop_current"
                          << ": " << name_ << " -> " << sound << " silence: " << seconds;
  // Reached through the registry: a playlist may be released while or after the manager goes.
  SoundPlayer& player = SoundPlayerRegistry::Get();
  const SoundProfile* owner = player.find_sound_by_channel(channel_);
  // A channel that meanwhile plays another sound is left alone.
  if (owner != nullptr && owner->name == sound) player.stop(channel_, fade_ / 2);
  channel_ = -1;
}

void SoundPlaylist::advance() {
  stop_current();
  if (playonce_ || entries_.empty()) return;
  const size_t count = entries_.size();
  if (random_ && count > 1) {
    size_t index = 0;
    // Draws until the entry differs from the current one; this ends because there are at least two
    // entries.
    do {
      index = Rand() % count;
    } while (current_ && index == *current_);
    current_ = index;
  } else {
    // Wraps around: with three entries, index 2 is followed by 0.
    current_ = current_ ? (*current_ + 1) % count : 0;
  }
  advanced_ = true;
}

bool SoundPlaylist::is_playing() {
  if (channel_ < 0) return false;
  if (channel_ == kSilenceChannel) return SoundNow() < silenceEnd_;
  return SoundPlayerRegistry::Get().is_playing(channel_);
}

void SoundPlaylist::update() {
  // Picks up an advance made outside this method; the one below is started right away.
  if (advanced_) start_current();
  if (channel_ < 0) return;
  SoundPlayer& player = SoundPlayerRegistry::Get();
  const Entry* entry = current_entry();
  if (fade_ != 0 && SoundPlayer::is_music_channel(channel_) && entry != nullptr) {
    const SoundProfile* owner = player.find_sound_by_channel(channel_);
    if (owner != nullptr && owner->name == entry->sound && owner->duration > 0.1f) {
      // Fade the stream out over what remains once that is at most half the fade.
      const int64_t elapsed = SoundNow() - owner->last_start;
      const int64_t length = SecondsToMilliseconds(owner->duration);
      // With a fade of 4000 and a stream of 180000 ms, the fade-out begins at 178000; a pass at
      // 178500 fades over the remaining 1500 ms.
      if (elapsed < length && length <= AddMilliseconds(fade_ / 2, elapsed)) {
        player.stop(channel_, ClampToInt32(length - elapsed));
      }
    }
  }
  if (!is_playing()) {
    advance();
    if (advanced_) start_current();
  }
}

const SoundPlaylist::Entry* SoundPlaylist::current_entry() const {
  if (!current_ || *current_ >= entries_.size()) return nullptr;
  return &entries_[*current_];
}

void SwitchPlaylist(const IntrusivePtr<SoundPlaylist>& from, const IntrusivePtr<SoundPlaylist>& to,
                    int32_t fade) {
  // stop_current and play_next read the fade from the list, so it is lent the given one for the
  // call and then gets its own back. A fade of 3000 gives 1500 out and 1500 in; a negative one is
  // ignored, leaving each list's own in effect.
  if (from) {
    const int32_t own = from->fade();
    from->set_fade(fade);
    from->stop_current();
    from->set_fade(own);
  }
  if (to) {
    const int32_t own = to->fade();
    to->set_fade(fade);
    to->play_next();
    to->set_fade(own);
  }
}

}  // namespace qlx
