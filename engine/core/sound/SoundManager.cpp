/*
 * Registers samples and streams from XML profiles, plays them through a mixer backend and drives
 * the playlists from a scheduler task. Ends of playback arrive through a hook queue;
 * apply_hook_events drains it before code that depends on which profile holds which channel, so
 * the channel sets change on the calling thread. A stream takes a detour: play_instance parks it
 * as pending, and start_pending_music, tried at once and again on each update, hands it to the
 * mixer when the slot allows. Pending and found profiles are plain pointers into sounds_, so they
 * are valid as long as that map keeps its entries.
 */
#include "engine/core/sound/SoundManager.h"

#include <SDL_mixer.h>

#include <limits>
#include <string_view>
#include <utility>

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLevel.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/MixerBackend.h"
#include "engine/core/sound/SdlMixerBackend.h"
#include "engine/core/sound/SoundClock.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/FirstElement.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "platform/NativePath.h"

namespace qlx {

namespace {

constexpr int32_t kChannelCount = 16;

// A double from data as a float; values beyond the float range become infinities.
float ToFloat(double value) {
  // The bound is the largest finite float; casting a double beyond it would be undefined
  // behaviour. NaN fails both comparisons and stays NaN.
  if (value > 3.4028234663852886e38) return std::numeric_limits<float>::infinity();
  if (value < -3.4028234663852886e38) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// "m:s" or seconds alone.
float ParseDuration(const std::string& text) {
  const size_t colon = text.find(':');
  double seconds = 0.0;
  if (colon == std::string::npos) {
    seconds = ToInt(text);
  } else {
    // "2:30" gives 30 + 60.0 * 2 = 150 seconds. The double factor keeps a large minute count from
    // overflowing an integer.
    seconds = ToInt(std::string_view(text).substr(colon + 1)) +
              60.0 * ToInt(std::string_view(text).substr(0, colon));
  }
  return ToFloat(seconds);
}

using V = const XMLKeyValue&;

// The children of a sound profile file's root.
struct ProfileFile {
  SoundManager& manager;
  const std::string& path;
};

const XMLKeyTable<ProfileFile>& ProfileFileKeys() {
  static const XMLKeyTable<ProfileFile> keys = [] {
    XMLKeyTable<ProfileFile> table = {
        {"sound", [](ProfileFile& f, V v) { f.manager.ParseSound(*v.element, false); }},
        {"stream", [](ProfileFile& f, V v) { f.manager.ParseSound(*v.element, true); }},
        {"playlist", [](ProfileFile& f, V v) { f.manager.parse_playlist(*v.element); }},
    };
    table.SetUnknownChild([](ProfileFile& f, V v) {
      LogLine(LogLevel::Error) << "SoundManager::load_profiles"
                               << ": Invalid tag: " << v.name << " in " << f.path;
    });
    return table;
  }();
  return keys;
}

// The path is not read here: ParseSound needs it first, as the key of the profile. Settings
// without an element keep the defaults of SoundProfile.
const XMLKeyTable<SoundProfile>& SoundProfileKeys() {
  static const XMLKeyTable<SoundProfile> keys = {
      {"group", XMLField(&SoundProfile::group, ToInt)},
      {"stack", XMLField(&SoundProfile::stack, ToInt)},
      {"holddelay", XMLField(&SoundProfile::holddelay, ToInt)},
      {"volume", [](SoundProfile& p, V v) { p.volume = ToFloat(ToDouble(v.text)); }},
      {"duration", [](SoundProfile& p, V v) { p.duration = ParseDuration(v.text); }},
  };
  return keys;
}

// The children of a playlist file's root.
struct PlaylistFile {
  SoundManager& manager;
  SoundPlaylist& playlist;
  const std::string& path;
};

// The lookup happens while the playlist loads, so a sound has to be registered before a playlist
// that names it; otherwise the entry is left out and the rest of the list still loads.
void AddPlaylistSound(PlaylistFile& file, const std::string& name) {
  if (file.manager.find_sound(name) != nullptr) {
    file.playlist.add_sound(name);
  } else {
    LogLine(LogLevel::Error) << "SoundManager::load_playlist"
                             << ": " << file.path << ": Unknown sound: \"" << name << "\"";
  }
}

void AddPlaylistSilence(PlaylistFile& file, const std::string& text) {
  // 1500 becomes an entry of 1.5 seconds; zero or a negative value adds no entry.
  const int64_t milliseconds = ToInt64(text);
  if (milliseconds > 0) file.playlist.add_silence(static_cast<float>(milliseconds / 1000.0));
}

const XMLKeyTable<PlaylistFile>& PlaylistFileKeys() {
  static const XMLKeyTable<PlaylistFile> keys = [] {
    // A playonce element without text switches the mode on, while random hands its text to
    // ParseBool even when empty.
    XMLKeyTable<PlaylistFile> table = {
        {"sound", [](PlaylistFile& f, V v) { AddPlaylistSound(f, v.text); }},
        {"silence", [](PlaylistFile& f, V v) { AddPlaylistSilence(f, v.text); }},
        {"playonce",
         [](PlaylistFile& f, V v) { f.playlist.set_playonce(v.text.empty() || ParseBool(v.text)); }},
        {"random", [](PlaylistFile& f, V v) { f.playlist.set_random(ParseBool(v.text)); }},
    };
    table.SetUnknownChild([](PlaylistFile& f, V v) {
      LogLine(LogLevel::Error) << "SoundManager::load_playlist"
                               << ": " << f.path << ": invalid tag: " << v.name;
    });
    return table;
  }();
  return keys;
}

// A failed load is not stored in the manager, so the next mention of the same name tries the file
// again.
IntrusivePtr<SoundPlaylist> FindOrLoadPlaylist(SoundManager& manager, const std::string& name) {
  IntrusivePtr<SoundPlaylist> found = manager.find_playlist(name);
  return found ? found : manager.load_playlist(name);
}

// A playlist element of a profile file: "source" names the playlist; until it does, any other child ends
// the element with no playlist.
struct PlaylistElement {
  SoundManager& manager;
  IntrusivePtr<SoundPlaylist> playlist;
  std::string path;
};

const XMLKeyTable<PlaylistElement>& PlaylistElementKeys() {
  static const XMLKeyTable<PlaylistElement> keys = [] {
    XMLKeyTable<PlaylistElement> table = {
        {"source",
         [](PlaylistElement& e, V v) {
           e.path = v.text;
           // A failed load leaves the playlist null, so a group element after it still ends the
           // reading.
           e.playlist = FindOrLoadPlaylist(e.manager, e.path);
         }},
        {"group",
         [](PlaylistElement& e, V v) {
           if (!e.playlist) return false;
           e.playlist->set_group(ToInt(v.text));
           return true;
         }},
    };
    table.SetUnknownChild([](PlaylistElement& e, V) { return e.playlist != nullptr; });
    return table;
  }();
  return keys;
}

}  // namespace

SoundManager::CTask::CTask() : Task("SoundManager") {}

void SoundManager::CTask::Update() {
  // Peek rather than Instance, so that a pass without a manager does not create one.
  if (SoundManager* manager = SoundManager::Peek()) manager->update();
}

SoundManager::SoundManager() : mixer_(GetMixerBackend()) {
  // A backend supplied beforehand takes precedence; SDL is the fallback.
  if (!mixer_) mixer_ = std::make_shared<SdlMixerBackend>();
  SoundPlayerRegistry::Set(this);
  hookEvents_.reserve(SoundHookQueue::kCapacity);
  LogLine(LogLevel::Info) << "SoundManager::SoundManager";
  // Stereo, signed 16-bit at 44100 Hz; a buffer of 2048 sample frames lasts about 46 ms. A failure
  // here or in Init is logged and construction goes on, so profiles can still be registered.
  if (mixer_->OpenAudio(44100, AUDIO_S16LSB, 2, 2048) != 0) {
    LogLine(LogLevel::Error) << "Mix_OpenAudio Error: " << mixer_->GetError();
  }
  if (mixer_->Init(MIX_INIT_OGG) == 0) {
    LogLine(LogLevel::Error) << "Mix_Init: Failed to init required ogg support: " << mixer_->GetError();
  }
  mixer_->AllocateChannels(kChannelCount);
  // The queue becomes active before the hooks are installed, so the first reported end already has
  // a place to go.
  SoundHookQueue::SetActive(&hookQueue_);
  mixer_->SetHooks(&OnMixerChannelFinished, &OnMixerMusicFinished);
  task_ = MakeIntrusive<CTask>();
  Core::Instance().GetTaskManager().AddTask(task_, 0);
}

SoundManager::~SoundManager() {
  // Unregistering comes first: playlists released below stop themselves through the registry and
  // then reach the null player instead of a manager that is half gone.
  SoundPlayerRegistry::Clear(this);
  // Peek, because the core may already be destroyed.
  if (Core* core = Core::Peek()) core->GetTaskManager().RemoveTask(task_);
  task_.reset();
  playlists_.clear();
  // No hook may run once the profiles start to go.
  mixer_->SetHooks(nullptr, nullptr);
  SoundHookQueue::SetActive(nullptr);
  // -1 addresses every channel. Playback has to end before sounds_.clear() frees the audio data it
  // reads.
  mixer_->HaltChannel(-1);
  mixer_->HaltMusic();
  pendingMusic_ = nullptr;
  // The profiles free their handles through the mixer, so they go before Quit and CloseAudio.
  sounds_.clear();
  mixer_->Quit();
  mixer_->CloseAudio();
  LogLine(LogLevel::Info) << "SoundManager::~SoundManager";
}

void SoundManager::load_profiles(const std::string& path) {
  const IntrusivePtr<XMLElement> document = LoadXMLDocument(path);
  const XMLElement::Child* root = FirstElement(document);
  if (root == nullptr) return;
  ProfileFile file{*this, path};
  ProfileFileKeys().Read(file, *root->element);
}

void SoundManager::ParseSound(const XMLElement& element, bool stream) {
  // A source child wins over the element's own text.
  const IntrusivePtr<XMLElement> source = element.FindChild("source");
  const std::string path(source ? source->GetText() : element.GetText());
  if (path.empty()) {
    LogLine(LogLevel::Warning) << "SoundManager::ParseSound"
                               << ": Sound path is not specified.";
    return;
  }
  // The first registration wins; the settings of a repeated element are not read.
  if (sounds_.count(path) != 0) {
    LogLine(LogLevel::Warning) << "SoundManager::ParseSound"
                               << ": Sound already preloaded: " << path;
    return;
  }
  // Built in place because a profile cannot be copied. Map nodes do not move, so pointers to
  // earlier profiles survive further registrations.
  SoundProfile& profile = sounds_.try_emplace(path, *mixer_, path, stream).first->second;
  SoundProfileKeys().Read(profile, element);
  // Written as a negation so that NaN warns too. The stream stays registered, but with a duration
  // of 2 seconds or less start_pending_music begins it at 0 each time instead of resuming.
  if (stream && !(profile.duration >= 1.0f)) {
    LogLine(LogLevel::Warning) << "SoundManager::ParseSound"
                               << ": stream duration missed: " << path;
  }
}

// A sound hides a playlist of the same name. True means the name is known: a start refused by
// stack or holddelay, or a failed load, also returns true.
bool SoundManager::play(const std::string& name) {
  if (name.empty()) return false;
  if (SoundProfile* profile = find_sound(name)) {
    play_instance(profile, 0);
    return true;
  }
  if (IntrusivePtr<SoundPlaylist> playlist = find_playlist(name)) {
    playlist->play_next();
    return true;
  }
  LogLine(LogLevel::Error) << "SoundManager::play"
                           << ": not found or not preloaded: " << name;
  return false;
}

int32_t SoundManager::play_instance(SoundProfile* profile, int32_t fade) {
  // Ended instances have to leave the channel set first, or they would still count against the
  // stack limit.
  apply_hook_events();
  if (profile == nullptr) return -1;
  // With a stack of 2, a third start is refused while two channels are in the set.
  if (profile->stack != 0 && static_cast<int64_t>(profile->channels.size()) >= profile->stack) return -1;
  const int64_t now = SoundNow();
  // A start at 1000 ms with a holddelay of 200 blocks further starts until 1200 ms.
  if (now < AddMilliseconds(profile->last_start, profile->holddelay)) return -1;
  // Loading waits for the first play. After a failure both handles stay null, so the next play
  // tries again.
  if (profile->music == nullptr && profile->chunk == nullptr) {
    const std::string path = NormalizeResourcePath(profile->name);
    const std::string native = platform::NativePath(path);
    if (profile->stream) {
      profile->music = mixer_->LoadMusic(native);
    } else {
      profile->chunk = mixer_->LoadChunk(native);
    }
    if (profile->music == nullptr && profile->chunk == nullptr) {
      LogLine(LogLevel::Error) << "SoundManager::play_instance"
                               << ": failed " << path << " :" << mixer_->GetError();
      return -1;
    }
  }
  // Needs the loaded handle, hence after the load; it also picks up group changes made while there
  // was none.
  profile->apply_volume(group_volume(profile->group));
  if (profile->stream) {
    // Takes the pseudo-channel from the current stream and records its position, so it can resume
    // later. When the same stream is started again, it continues from that position.
    on_music_finished();
    pendingMusic_ = profile;
    pendingFade_ = fade;
    start_pending_music();
    // Returned even while the stream still waits for an older one to fade out. A later request
    // replaces a waiting stream, which then does not start.
    return music_channel();
  }
  const int32_t channel =
      fade < 1 ? mixer_->PlayChannel(profile->chunk) : mixer_->FadeInChannel(profile->chunk, fade);
  // No channel was available; last_start stays unchanged, so the refused start does not trigger
  // the hold delay.
  if (channel < 0) return channel;
  profile->last_start = now;
  profile->channels.insert(channel);
  return channel;
}

// The channel sets are not touched here: the profile gives up its channel once the end reported by
// the mixer is taken from the queue.
void SoundManager::stop(int32_t channel, int32_t fade) {
  if (is_music_channel(channel)) {
    if (fade != 0) {
      mixer_->FadeOutMusic(fade);
    } else {
      mixer_->HaltMusic();
    }
    return;
  }
  // -1 would mean every channel to the mixer.
  if (channel < 0) return;
  if (fade != 0) {
    mixer_->FadeOutChannel(channel, fade);
  } else {
    mixer_->HaltChannel(channel);
  }
}

bool SoundManager::is_playing(int32_t channel) {
  if (is_music_channel(channel)) return mixer_->PlayingMusic();
  // The mixer answers a count of busy channels for -1.
  if (channel < 0) return false;
  return mixer_->Playing(channel);
}

void SoundManager::set_group_volume(float volume, int32_t group) {
  groupVolumes_[group] = volume;
  // Profiles without a loaded handle are unaffected; play_instance applies the stored volume to
  // them when they load.
  for (auto& [name, profile] : sounds_) {
    if (profile.group == group) profile.apply_volume(volume);
  }
}

// Since an unset group reads as 0, its sounds start silent until set_group_volume is called for
// it.
float SoundManager::group_volume(int32_t group) { return groupVolumes_[group]; }

SoundProfile* SoundManager::find_sound(const std::string& name) {
  auto found = sounds_.find(name);
  return found == sounds_.end() ? nullptr : &found->second;
}

SoundProfile* SoundManager::find_sound_by_channel(int32_t channel) {
  apply_hook_events();
  return owner_of(channel);
}

IntrusivePtr<SoundPlaylist> SoundManager::find_playlist(const std::string& name) {
  auto found = playlists_.find(name);
  return found == playlists_.end() ? nullptr : found->second;
}

IntrusivePtr<SoundPlaylist> SoundManager::load_playlist(const std::string& path) {
  const IntrusivePtr<XMLElement> document = LoadXMLDocument(path);
  const XMLElement::Child* root = FirstElement(document);
  if (root == nullptr || root->name != "playlist") {
    LogLine(LogLevel::Error) << "SoundManager::load_playlist"
                             << ": \"" << path << "\" - root item must be <playlist>";
    return nullptr;
  }
  auto playlist = MakeIntrusive<SoundPlaylist>(path);
  PlaylistFile file{*this, *playlist, path};
  PlaylistFileKeys().Read(file, *root->element);
  // Loading the same path again replaces the stored list; holders of the old one keep it alive.
  playlists_[path] = playlist;
  return playlist;
}

IntrusivePtr<SoundPlaylist> SoundManager::parse_playlist(const XMLElement& element) {
  PlaylistElement entry{*this, nullptr, {}};
  if (!PlaylistElementKeys().Read(entry, element)) return nullptr;
  // Without a source child the element's own text is the path.
  if (!entry.playlist) {
    entry.path = element.GetText();
    entry.playlist = FindOrLoadPlaylist(*this, entry.path);
    if (!entry.playlist) return nullptr;
  }
  playlists_[entry.path] = entry.playlist;
  return entry.playlist;
}

// Ends are applied first and the waiting stream gets its chance next, so the playlists decide on
// current channel states. Their updates call back into the manager through the registry, but those
// calls do not alter playlists_ during the loop.
void SoundManager::update() {
  apply_hook_events();
  start_pending_music();
  for (auto& [name, playlist] : playlists_) playlist->update();
}

void SoundManager::on_channel_finished(int32_t channel) {
  if (SoundProfile* owner = owner_of(channel)) owner->channels.erase(channel);
}

void SoundManager::on_music_finished() {
  SoundProfile* owner = owner_of(music_channel());
  if (owner == nullptr) return;
  owner->channels.erase(music_channel());
  // last_start is set back by the resume position, so the difference is the place in the stream:
  // resumed at 30 s and stopped 12 s later gives 42.
  owner->position = static_cast<float>((SoundNow() - owner->last_start) / 1000.0);
}

void SoundManager::start_pending_music() {
  apply_hook_events();
  if (pendingMusic_ == nullptr) return;
  SoundProfile& profile = *pendingMusic_;
  // The slot first finishes its fade; the same stream may take it back at once.
  if (mixer_->FadingMusic() && currentMusic_ != profile.music) return;
  // Ends of the stream that held the slot are applied before the new one holds the pseudo-channel; an end
  // reported while the slot changes hands names no stream.
  hookQueue_.SetCurrentMusic(nullptr);
  apply_hook_events();
  // With a duration of 180, a position of 42 resumes there, while 179 lies in the last two seconds
  // and restarts at 0. The negated comparison sends NaN to 0 as well.
  if (!(profile.position >= 0.0f) || profile.position >= profile.duration - 2.0f) profile.position = 0.0f;
  const double position = profile.position;
  // Set back so that now minus last_start is the place in the stream; resuming at 42 s stores now
  // - 42000. The playlist's fade-out relies on this too.
  profile.last_start = AddMilliseconds(SoundNow(), -SecondsToMilliseconds(position));
  // Entered before playback starts, so that the check at the end finds an owner if the stream is
  // already over.
  profile.channels.insert(music_channel());
  if (pendingFade_ < 1) {
    mixer_->PlayMusicAt(profile.music, position);
  } else {
    mixer_->FadeInMusicAt(profile.music, pendingFade_, position);
  }
  currentMusic_ = profile.music;
  // From here on a reported end carries this stream, which apply_music_event compares with the
  // owner.
  hookQueue_.SetCurrentMusic(currentMusic_);
  pendingMusic_ = nullptr;
  // A slot that is silent now means the new stream ended already (shorter than a buffer, undecodable,
  // refused): its end went unnamed or was never reported. A later end named after it finds no owner.
  if (!mixer_->PlayingMusic()) on_music_finished();
}

// The events are taken out in one go and handled from a local list. The handlers must not call
// back into this method, since it would refill the list being walked.
void SoundManager::apply_hook_events() {
  hookQueue_.TakeAll(hookEvents_);
  for (const SoundHookEvent& event : hookEvents_) {
    if (is_music_channel(event.channel)) {
      apply_music_event(event);
    } else {
      on_channel_finished(event.channel);
    }
  }
  hookEvents_.clear();
}

void SoundManager::apply_music_event(const SoundHookEvent& event) {
  // Only the stream that held the slot when the mixer reported the end loses the pseudo-channel.
  SoundProfile* owner = owner_of(music_channel());
  // A null stream marks an end reported during a handover. A mismatch means the slot already
  // belongs to another stream, whose channel and position must stay as they are.
  if (owner == nullptr || event.music == nullptr || owner->music != event.music) return;
  owner->channels.erase(music_channel());
  // Uses the time of the event, not of this call, as the end may have waited in the queue since
  // the last drain.
  owner->position = static_cast<float>((static_cast<int64_t>(event.time) - owner->last_start) / 1000.0);
}

// Does not drain the queue, because the event handlers themselves use it; outside callers go
// through find_sound_by_channel. A stream that is still pending holds no channel and is not found.
SoundProfile* SoundManager::owner_of(int32_t channel) {
  for (auto& [name, profile] : sounds_) {
    if (profile.channels.count(channel) != 0) return &profile;
  }
  return nullptr;
}

}  // namespace qlx
