/*
 * Turns incoming chat text into MSGData objects and pushes them onto the shared MessageList. The
 * overload without a time stamps the line and hands it to the other one, so the checks are made in
 * one place for both.
 */
#include "client/net/chat/QueueIncomingChat.h"

#include <cstdint>

#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"

namespace qlx {

void QueueIncomingChat(const std::string& sender, const std::string& key, const std::u16string& text) {
  QueueIncomingChat(sender, key, text, static_cast<int64_t>(GetFileTimeNow(true)));
}

void QueueIncomingChat(const std::string& sender, const std::string& key, const std::u16string& text,
                       int64_t time) {
  // An empty text leaves silently, before the key is looked at, so it gives no warning even with a
  // bad key.
  if (text.empty()) return;
  // A private line's sender and key name its conversation and tab: only nicks may.
  if (GetChannelKind(key) == kChatPrivate &&
      (!IsValidNick(key) || (!sender.empty() && !IsValidNick(sender)))) {
    LogLine(LogLevel::Warning)
        << "QueueIncomingChat: a private line whose sender or key is no nick is dropped";
    return;
  }
  MessageList::Instance().Push(MakeIntrusive<MSGData>(sender, key, text, time));
}

}  // namespace qlx
