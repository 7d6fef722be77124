#include "client/net/chat/QueueIncomingChat.h"

#include <cstdint>

#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/FileTime.h"

namespace qlx {

void QueueIncomingChat(const std::string& sender, const std::string& key, const std::u16string& text) {
  if (text.empty()) return;
  MessageList::Instance().Push(
      MakeIntrusive<MSGData>(sender, key, text, static_cast<int64_t>(GetFileTimeNow(true))));
}

}  // namespace qlx
