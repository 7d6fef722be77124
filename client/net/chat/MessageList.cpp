/*
 * Queues chat messages in order of arrival and hands them out one by one. Ignoring and sounds are
 * decided in Pop, not in Push, so the ignore list and settings in force when a message is taken
 * out count, even for one queued earlier.
 */
#include "client/net/chat/MessageList.h"

#include <cstdint>

#include "client/net/GameClient.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/sound/SoundPlayer.h"

namespace qlx {

namespace {

// Indexes of the ignore flags in the per-nickname settings.
constexpr size_t kIgnoreCommon = 0;
constexpr size_t kIgnorePrivate = 1;
constexpr size_t kIgnoreTeam = 2;

// Whether the settings drop an ignored sender's message of the kind.
bool IgnoredInKind(int32_t kind) {
  const UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  switch (kind) {
    case kChatLocation:
    case kChatBattleAll:
    case kChatClan:
      return settings.ignoreFlags[kIgnoreCommon];
    case kChatBattleTeam:
      return settings.ignoreFlags[kIgnoreTeam];
    case kChatPrivate:
      return settings.ignoreFlags[kIgnorePrivate];
    // Other kinds, such as trade and moderators, have no flag here, so an ignored sender's lines
    // there still get through.
    default:
      return false;
  }
}

}  // namespace

MessageList& MessageList::Instance() { return Singleton<MessageList>::Instance(); }

void MessageList::Push(const IntrusivePtr<MSGData>& message) {
  // Keeps null out of the queue, which Pop relies on when it dereferences the front message.
  if (!message || message->text.empty()) return;
  messages_.push_back(message);
}

IntrusivePtr<MSGData> MessageList::Pop() {
  if (messages_.empty()) return nullptr;
  IntrusivePtr<MSGData> message = messages_.front();
  messages_.pop_front();
  const int32_t kind = message->Kind();
  if (!message->IsSystem() &&
      GameClient::Instance().IsInPlayerList(GameClient::kIgnoreList, message->sender) &&
      IgnoredInKind(kind)) {
    // The message is already off the queue and is lost without a sound. Null therefore means
    // either "dropped" or "queue empty", and a caller that stops at the first null may leave later
    // messages waiting.
    return nullptr;
  }
  if (message->sound) {
    SoundPlayer& sounds = SoundPlayerRegistry::Get();
    // A system message has its own sound whatever its key; of the players' messages only private
    // and team ones are heard.
    if (message->IsSystem()) {
      sounds.play(kSystemSound);
    } else if (kind == kChatPrivate || kind == kChatBattleTeam) {
      sounds.play(kPrivateSound);
    }
  }
  return message;
}

}  // namespace qlx
