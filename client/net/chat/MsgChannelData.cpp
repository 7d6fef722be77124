/*
 * Stores one channel's messages and mirrors them into its tab item and, while that tab is
 * selected, into the log. The messages are the lasting record; the text is a cache wrapped for a
 * log width, and an empty text tells RebuildText to format them all again. The strip, the log and
 * the own nick are reached through owner_, which the manager sets to null when it drops the
 * channel; without an owner or a panel, messages are still collected.
 */
#include "client/net/chat/MsgChannelData.h"

#include <utility>

#include "client/net/GameClient.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageManager.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr uint32_t kCaptionColour = 0xFFFFFFFF;

int64_t& SerialCounter() {
  static int64_t counter = 0;
  return counter;
}

}  // namespace

MsgChannelData::MsgChannelData(std::string channelName, std::string channelKey, MessageManager* manager)
    : name(std::move(channelName)), key(std::move(channelKey)), owner_(manager) {}

MsgChannelData::~MsgChannelData() = default;

// Counting up before the return means that 0, a channel's serial before it is given one, is not
// handed out.
int64_t MsgChannelData::NextSerial() { return ++SerialCounter(); }

void MsgChannelData::ResetSerialForTest() { SerialCounter() = 0; }

int32_t MsgChannelData::GetKind() const { return GetChannelKind(key); }

bool MsgChannelData::IsAlert() const {
  const int32_t kind = GetKind();
  return kind == kChatBattleTeam || kind == kChatModerators || kind == kChatClan || kind == kChatPrivate;
}

// A true result also means that owner_ is set, which Clear relies on.
bool MsgChannelData::IsSelected() const {
  if (owner_ == nullptr || !owner_->GetTabs()) return false;
  const GUITab& tabs = *owner_->GetTabs();
  const IntrusivePtr<GUITabItem> item = tabs.GetItem(tabs.GetSelectedIndex());
  return item && item->GetId() == serial;
}

IntrusivePtr<GUITabItem> MsgChannelData::UpdateTab(bool select) {
  // Cleared even without a strip, so RefreshTabs shows the channel once one is attached.
  hidden = false;
  if (owner_ == nullptr || !owner_->GetTabs()) return nullptr;
  GUITab& tabs = *owner_->GetTabs();
  IntrusivePtr<GUITabItem> item = tabs.FindItem(serial);
  if (!item) {
    const int32_t kind = GetKind();
    // The channel's name stays as the caption for a private conversation, and where the area or
    // the clan tag is not known.
    std::u16string caption = WidenString(name);
    std::u16string label;
    const GameClient& client = GameClient::Instance();
    switch (kind) {
      case kChatBattleAll:
        caption = Localize(u"$hierarchy.Message.BattleCommon");
        break;
      case kChatBattleTeam:
        caption = Localize(u"$hierarchy.Message.BattleTeam");
        break;
      case kChatLocation:
        if (const IntrusivePtr<LocationArea>& area = client.GetCurrentArea()) {
          caption = u"#{map16}";
          label = area->GetTitle();
        }
        break;
      case kChatTrade:
        caption = u"#{trade16}";
        label = Localize(u"$hierarchy.msg.tradechannel");
        break;
      case kChatModerators:
        caption = u"#{warning16}";
        label = Localize(u"$hierarchy.msg.modchannel");
        break;
      case kChatClan: {
        const IntrusivePtr<Player>& player = client.GetPlayer();
        const IntrusivePtr<ClanTagBlock>& clans = client.GetClanTags();
        if (player && clans) {
          if (const IntrusivePtr<ClanTag> tag = clans->Find(static_cast<uint16_t>(player->clanId)))
            caption = tag->GetIconMarkup();
        }
        label = Localize(u"$hierarchy.msg.clanchannel");
        break;
      }
      default:
        break;
    }
    item = MakeIntrusive<GUITabItem>(caption, label, serial, isPrivate);
    if (!label.empty()) item->SetCaptionText(caption + u" " + label, 0, kCaptionColour);
    // Sorted by kind, private conversations by their partner's nick.
    const std::string lowerKey = ToLower(key);
    // The item goes before the first one that sorts after it, or at the end: with private tabs
    // "anna" and "dora", "Carl" takes the place of "dora", as keys are compared in lower case. An
    // item without a channel counts as kind -1 and is passed over.
    int32_t at = tabs.GetItemCount();
    for (int32_t i = 0; i < tabs.GetItemCount(); ++i) {
      const IntrusivePtr<GUITabItem> other = tabs.GetItem(i);
      const IntrusivePtr<MsgChannelData> channel = owner_->FindChannelBySerial(other->GetId());
      const int32_t otherKind = channel ? channel->GetKind() : -1;
      if (otherKind > kind || (otherKind == kind && channel && ToLower(channel->key) > lowerKey)) {
        at = i;
        break;
      }
    }
    tabs.InsertItem(item, at);
  }
  item->SetHighlighted(unread);
  item->SetRemovable(isPrivate);
  if (select) tabs.Select(tabs.IndexOf(item));
  return item;
}

void MsgChannelData::SetHidden(bool flag) {
  hidden = flag;
  if (owner_ == nullptr || !owner_->GetTabs()) return;
  GUITab& tabs = *owner_->GetTabs();
  // The item goes for either flag value, which lets RemoveChannels take a tab away without hiding
  // the channel.
  if (const IntrusivePtr<GUITabItem> item = tabs.FindItem(serial)) tabs.RemoveItem(tabs.IndexOf(item));
}

std::vector<std::u16string> MsgChannelData::FormatLines(const MSGData& message, float width) const {
  std::vector<std::u16string> lines;
  message.Format(lines, width, 0, true, owner_ != nullptr ? owner_->GetOwnNick() : std::string());
  return lines;
}

void MsgChannelData::AddMessage(const IntrusivePtr<MSGData>& message) {
  if (!message) return;
  messages.push_back(message);
  const std::string ownNick = owner_ != nullptr ? owner_->GetOwnNick() : std::string();
  // Must be set before UpdateTab copies it to the tab. A mark already there stays, and the
  // player's own lines do not set one.
  unread = unread || (IsAlert() && !message->IsFromSelf(ownNick));
  if (owner_ == nullptr || !owner_->GetTabs() || !owner_->GetLog()) {
    // Emptied so that the next RebuildText includes this message, for which there is no log width
    // yet.
    text.clear();
    return;
  }
  const IntrusivePtr<GUITabItem> item = UpdateTab(false);
  GUIEditBox& log = *owner_->GetLog();
  const float width = log.GetWidth() - kLogMargin;
  const std::vector<std::u16string> lines = FormatLines(*message, width);
  // When the text was empty, RebuildText has already formatted the new message with the others, so
  // appending its lines as well would show it twice.
  if (!RebuildText(width, false)) {
    for (const std::u16string& line : lines) {
      if (!text.empty()) text += u'\n';
      text += line;
    }
  }
  if (!IsSelected()) return;
  unread = false;
  if (item) item->SetHighlighted(false);
  // Read before appending, which can move the view: a reader who has scrolled up keeps the place
  // unless the new line is the player's own.
  const int32_t firstLine = log.GetScrollLine();
  const bool atEnd = log.IsScrolledToEnd();
  log.BeginUpdate();
  for (const std::u16string& line : lines) log.AppendLine(line, true);
  log.EndUpdate();
  if (message->IsFromSelf(ownNick) || atEnd) {
    log.ScrollToEnd();
  } else {
    log.SetScrollLine(firstLine);
  }
  // The caret followed the line's end; the log stays at its left edge, where each line's time and sender are.
  log.SetHorizontalScroll(0.0f);
}

void MsgChannelData::Clear() {
  messages.clear();
  text.clear();
  if (IsSelected() && owner_->GetLog()) owner_->GetLog()->Clear();
}

bool MsgChannelData::RebuildText(float width, bool force) {
  // Existing text is kept even for another width, so a caller whose log changes must empty it or
  // force.
  if (!text.empty() && !force) return false;
  text.clear();
  for (const IntrusivePtr<MSGData>& message : messages) {
    for (const std::u16string& line : FormatLines(*message, width)) {
      if (!text.empty()) text += u'\n';
      text += line;
    }
  }
  return true;
}

}  // namespace qlx
