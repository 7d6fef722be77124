#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/chat/MSGData.h"
#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUITabItem;
class MessageManager;

// One chat channel: its messages in arrival order (never trimmed), the formatted text shown in the chat
// log, and its tab in the attached strip, tagged with the channel's serial.
class MsgChannelData : public Counted {
 public:
  // The lines of a message are wrapped this much narrower than the log.
  static constexpr float kLogMargin = 20.0f;

  MsgChannelData(std::string channelName, std::string channelKey, MessageManager* manager);
  ~MsgChannelData() override;

  // The next value of the process-wide serial counter (the first is 1).
  static int64_t NextSerial();
  // Back to a counter whose next value is 1 (tests).
  static void ResetSerialForTest();

  int32_t GetKind() const;
  // Battle team, moderators, clan and private channels: only they get the unread mark and attention.
  bool IsAlert() const;

  // Shows the channel: its tab item, built and put in order when missing, with the unread and close marks
  // copied; selected when asked. Null without a tab strip.
  IntrusivePtr<GUITabItem> UpdateTab(bool select);
  // Sets the flag and removes the channel's tab item.
  void SetHidden(bool hidden);
  void AddMessage(const IntrusivePtr<MSGData>& message);
  // Empties the messages and the text; clears the log when this is the selected tab's channel.
  void Clear();
  // Formats every message into the text when the text is empty or when forced; false when it did nothing.
  bool RebuildText(float width, bool force);
  // Whether the strip's selected item is this channel's.
  bool IsSelected() const;

  MessageManager* GetOwner() const { return owner_; }
  void SetOwner(MessageManager* manager) { owner_ = manager; }

  std::string name;
  std::string key;
  int64_t serial = 0;
  bool isPrivate = false;
  bool hidden = false;
  bool active = false;
  bool unread = false;
  std::vector<IntrusivePtr<MSGData>> messages;
  std::u16string text;

 private:
  // The chat lines of a message for the log's width.
  std::vector<std::u16string> FormatLines(const MSGData& message, float width) const;

  MessageManager* owner_ = nullptr;
};

}  // namespace qlx
