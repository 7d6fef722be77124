#pragma once

#include <cstddef>
#include <deque>

#include "client/net/chat/MSGData.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

// The queue of chat messages waiting to be filed: command handlers and the client push, the visible chat
// panel takes one per frame.
class MessageList {
 public:
  static constexpr const char* kSystemSound = "/sound/message_system.ogg";
  static constexpr const char* kPrivateSound = "/sound/message_private.ogg";

  static MessageList& Instance();

  // Appends the message unless it is null or its text is empty.
  void Push(const IntrusivePtr<MSGData>& message);
  bool HasMessages() const { return !messages_.empty(); }
  // Takes the first message and plays its sound; null when the queue is empty or the sender is ignored in
  // the message's kind of channel (the message is dropped then).
  IntrusivePtr<MSGData> Pop();
  size_t Size() const { return messages_.size(); }
  const std::deque<IntrusivePtr<MSGData>>& GetMessages() const { return messages_; }
  void Clear() { messages_.clear(); }

 private:
  std::deque<IntrusivePtr<MSGData>> messages_;
};

}  // namespace qlx
