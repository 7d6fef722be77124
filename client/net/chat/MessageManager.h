#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/chat/MSGData.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class GUIScreen;
class GUITab;

// The client's chat: its channels (which outlive screens) and the chat panel of the screen on top (tab
// strip, log and input line), which files one queued message per frame into its channel.
class MessageManager : public Counted {
 public:
  // The engine key code of Tab.
  static constexpr int32_t kTabKey = 15;
  // Own-player flag bits of the moderators: they get the moderator channel, not the report button.
  static constexpr uint16_t kModeratorFlags = 0x00C8;
  static constexpr uint32_t kInputColour = 0xFFFFFF22;
  static constexpr uint32_t kPrivateInputColour = 0xFF22FFFF;
  static constexpr int32_t kReportMaxLength = 90;
  static constexpr const char* kReportButton = "reportbutton";

  MessageManager();
  ~MessageManager() override;

  // The channel's identity: a location, clan or battle gets a fresh channel when the player changes it.
  std::string MakeChannelName(std::string_view key) const;
  // "$sd": the active channel; "$sc": the selected tab's; else by name, ignoring case. Null when none.
  IntrusivePtr<MsgChannelData> FindChannel(std::string_view key) const;
  // Appends a new channel (none for "$sc" and "$sd"), with its tab when asked; callers look first.
  IntrusivePtr<MsgChannelData> CreateChannel(std::string_view key, bool makeTab, bool select);
  // Takes every channel of exactly this key out of the list, with its tab.
  void RemoveChannels(std::string_view key);
  // Hides every channel of exactly this key; nothing without a tab strip.
  void HideChannels(std::string_view key);
  // Empties the channel list.
  void ClearChannels();

  // Marks the channel active and every other inactive (null: none).
  void SetActiveChannel(const IntrusivePtr<MsgChannelData>& channel);
  // The first active channel, else the selected one.
  IntrusivePtr<MsgChannelData> GetActiveChannel() const;
  // The channel whose serial is the tag of the strip's selected item.
  IntrusivePtr<MsgChannelData> GetSelectedChannel() const;
  IntrusivePtr<MsgChannelData> FindChannelBySerial(int64_t serial) const;

  // Splits a typed line: a channel prefix at its very start ("/w ", "/t ", "/c ", "/m ", their twins of the
  // Russian layout, "/ba ", "/bt ") chooses the key, and "/w " takes the partner's nick from the next word;
  // a word that is no nick gives kNoPartnerKey.
  // Any other line is kept as it is. With useSelected an empty key becomes the selected channel's key.
  static void ParseInput(std::u16string line, std::string& key, std::u16string& text, bool useSelected);

  // Any of them may be null; a screen attaches its panel when built and detaches it with nulls.
  void AttachPanel(const IntrusivePtr<GUITab>& tabs, const IntrusivePtr<GUIEditBox>& log,
                   const IntrusivePtr<GUIEditBox>& input);
  // Shows a tab for every channel that is not hidden.
  void RefreshTabs();
  // The current area's location channel (made when missing) as the active, selected tab; every other
  // location channel is hidden, keeping its lines for a return to its area. Null when none can be made.
  IntrusivePtr<MsgChannelData> ShowLocationChannel();
  // Builds the clan channel's tab again, in its place and selection: its caption is the own clan's icon
  // from the clan tags, which may come after the tab was built.
  void RefreshClanTab();
  // One frame of the chat panel: the next approval dialog, Ctrl+Tab, then one queued message filed; the
  // filed message or null. Without a tab strip and a log the queue waits.
  IntrusivePtr<MSGData> ProcessQueue();
  // Files the message into its channel (a private one from another player opens a conversation).
  void FileMessage(const IntrusivePtr<MSGData>& message);

  // The strip's handlers: a switched tab shows its channel in the log; a closed tab hides its channel.
  void OnTabSwitched();
  void OnTabClose(int32_t index);
  // A double-clicked tab: the clan channel asks for the clan's info, a private one for the partner's.
  void OnTabDoubleClick(int32_t index);
  // Opens the report popup.
  void OnReportButton();
  // The report popup's yes: its text goes to the moderators.
  static void OnReportConfirmed(const IntrusivePtr<GUIScreen>& popup);

  const std::vector<IntrusivePtr<MsgChannelData>>& GetChannels() const { return channels_; }
  const IntrusivePtr<GUITab>& GetTabs() const { return tabs_; }
  const IntrusivePtr<GUIEditBox>& GetLog() const { return log_; }
  const IntrusivePtr<GUIEditBox>& GetInput() const { return input_; }
  const std::string& GetOwnNick() const { return ownNick_; }
  void SetOwnNick(std::string nick) { ownNick_ = std::move(nick); }

 private:
  // The manager whose strip sent an event; null for a strip no manager holds.
  static MessageManager* ManagerOf(const GUITab* strip);
  static void HandleTabSwitched(const IntrusivePtr<GUITab>& strip, int32_t index);
  static void HandleTabDoubleClick(const IntrusivePtr<GUITab>& strip, int32_t index);
  static void HandleTabClose(const IntrusivePtr<GUITab>& strip, int32_t index);
  static void HandleReportButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // Ctrl+Tab and Ctrl+Shift+Tab on the frame the Tab key goes down.
  void SwitchTabByKeys();

  std::vector<IntrusivePtr<MsgChannelData>> channels_;
  IntrusivePtr<GUITab> tabs_;
  IntrusivePtr<GUIEditBox> log_;
  IntrusivePtr<GUIEditBox> input_;
  std::string ownNick_;
  // The Tab key's state at the last frame.
  bool tabWasDown_ = false;
};

}  // namespace qlx
