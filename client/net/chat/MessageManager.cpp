/*
 * Keeps the list of chat channels and ties it to the tab strip, log and input box of the attached
 * panel. ProcessQueue pops a message from MessageList and hands it to FileMessage, which picks the
 * channel that stores and shows it. A tab item carries its channel's serial as its id, so strip
 * events pass from static handlers through ManagerOf and find the channel by that number. Channels
 * stay in the list when panels change: AttachPanel empties the new strip, and RefreshTabs or
 * ShowLocationChannel must then fill it.
 */
#include "client/net/chat/MessageManager.h"

#include <utility>

#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/ChatRequests.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/LocalChatCommands.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/style/GUITabStyle.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr int32_t kClickEvent = 1;

// A line must be longer than this to carry a channel prefix.
constexpr size_t kMinPrefixedLength = 4;

// A prefix ends in a blank, so "/team go" is not taken for "/t ", and no entry is the start of
// another, which leaves their order in the table free.
struct ChannelPrefix {
  std::u16string_view prefix;
  std::u16string_view twin;  // the same keys on the Russian layout; empty for none
  int32_t kind;
};

constexpr ChannelPrefix kChannelPrefixes[] = {
    {u"/w ", u"/\u0446 ", kChatPrivate}, {u"/t ", u"/\u0435 ", kChatTrade},
    {u"/c ", u"/\u0441 ", kChatClan},    {u"/m ", u"/\u044C ", kChatModerators},
    {u"/ba ", u"", kChatBattleAll},      {u"/bt ", u"", kChatBattleTeam},
};

// The own player's flag bits and clan id; 0 without a player record.
uint16_t OwnFlags() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->flags : 0;
}

// The strip's lock for the duration of a bulk change.
class TabUpdate {
 public:
  // Takes its own reference to the strip, so EndUpdate reaches the strip that got BeginUpdate even
  // if the manager's tabs_ changes in between; a null strip makes the guard do nothing.
  explicit TabUpdate(const IntrusivePtr<GUITab>& tabs) : tabs_(tabs) {
    if (tabs_) tabs_->BeginUpdate();
  }
  ~TabUpdate() {
    if (tabs_) tabs_->EndUpdate();
  }
  TabUpdate(const TabUpdate&) = delete;
  TabUpdate& operator=(const TabUpdate&) = delete;

 private:
  IntrusivePtr<GUITab> tabs_;
};

}  // namespace

MessageManager::MessageManager() = default;

// Goes through ClearChannels because a channel is reference counted and may outlive the manager,
// whose address it keeps as a raw pointer.
MessageManager::~MessageManager() { ClearChannels(); }

// Adds the current area, clan or battle number to the key: in area 12 the location key gets "$12",
// in area 13 "$13", and FindChannel treats these as two channels. Without a player record the area
// or clan number is 0.
std::string MessageManager::MakeChannelName(std::string_view key) const {
  const int32_t kind = GetChannelKind(key);
  std::string name(key);
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  switch (kind) {
    case kChatLocation:
      return name + "$" + std::to_string(player ? player->area : 0);
    case kChatClan:
      return name + "$" + std::to_string(player ? player->clanId : 0);
    case kChatBattleAll:
    case kChatBattleTeam:
      return name + "$" + std::to_string(BattlePortRegistry::Get().GetGameId());
    default:
      return name;
  }
}

IntrusivePtr<MsgChannelData> MessageManager::FindChannel(std::string_view key) const {
  const int32_t kind = GetChannelKind(key);
  if (kind == kChatActive) return GetActiveChannel();
  if (kind == kChatSelected) return GetSelectedChannel();
  const std::string name = ToLower(MakeChannelName(key));
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) {
    if (ToLower(channel->name) == name) return channel;
  }
  return nullptr;
}

IntrusivePtr<MsgChannelData> MessageManager::CreateChannel(std::string_view key, bool makeTab, bool select) {
  const int32_t kind = GetChannelKind(key);
  if (kind == kChatSelected || kind == kChatActive) return nullptr;
  // Other kinds store the key from the table, since RemoveChannels, HideChannels and
  // ShowLocationChannel compare keys exactly; a private channel keeps the partner's nick as given.
  const std::string channelKey = kind == kChatPrivate ? std::string(key) : std::string(ChatChannelKeys[kind]);
  auto channel = MakeIntrusive<MsgChannelData>(MakeChannelName(key), channelKey, this);
  // Serial, private mark and list entry must be set before UpdateTab: it builds the item from the
  // first two, and the handlers look the serial up in channels_.
  channel->serial = MsgChannelData::NextSerial();
  channel->isPrivate = kind == kChatPrivate;
  channels_.push_back(channel);
  if (makeTab) channel->UpdateTab(select);
  return channel;
}

void MessageManager::RemoveChannels(std::string_view key) {
  // Kept channels must match the player even while no panel is attached.
  const TabUpdate update(tabs_);
  std::vector<IntrusivePtr<MsgChannelData>> kept;
  std::vector<IntrusivePtr<MsgChannelData>> removed;
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) {
    (channel->key == key ? removed : kept).push_back(channel);
  }
  // The list is replaced before the tabs go, so a lookup made while an item is being removed no
  // longer finds a removed channel.
  channels_ = std::move(kept);
  for (const IntrusivePtr<MsgChannelData>& channel : removed) {
    // Removes the tab item while leaving the channel unhidden, and must precede SetOwner(nullptr),
    // because the strip is reached through the owner.
    channel->SetHidden(false);
    channel->SetOwner(nullptr);
  }
}

void MessageManager::HideChannels(std::string_view key) {
  if (!tabs_) return;
  const TabUpdate update(tabs_);
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) {
    if (channel->key == key) channel->SetHidden(true);
  }
}

void MessageManager::ClearChannels() {
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) channel->SetOwner(nullptr);
  channels_.clear();
}

void MessageManager::SetActiveChannel(const IntrusivePtr<MsgChannelData>& active) {
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) channel->active = channel == active;
}

IntrusivePtr<MsgChannelData> MessageManager::GetActiveChannel() const {
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) {
    if (channel->active) return channel;
  }
  return GetSelectedChannel();
}

IntrusivePtr<MsgChannelData> MessageManager::GetSelectedChannel() const {
  if (!tabs_) return nullptr;
  const IntrusivePtr<GUITabItem> item = tabs_->GetItem(tabs_->GetSelectedIndex());
  return item ? FindChannelBySerial(item->GetId()) : nullptr;
}

IntrusivePtr<MsgChannelData> MessageManager::FindChannelBySerial(int64_t serial) const {
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) {
    if (channel->serial == serial) return channel;
  }
  return nullptr;
}

// Builds no tabs itself. Active marks are reset, so GetActiveChannel falls back to the selected
// tab until SetActiveChannel is called again.
void MessageManager::AttachPanel(const IntrusivePtr<GUITab>& tabs, const IntrusivePtr<GUIEditBox>& log,
                                 const IntrusivePtr<GUIEditBox>& input) {
  input_ = input;
  tabs_ = tabs;
  if (tabs_) {
    tabs_->SetHandler(GUITab::kEventSwitch, &HandleTabSwitched);
    tabs_->SetHandler(kEventDoubleClick, &HandleTabDoubleClick);
    tabs_->SetHandler(GUITab::kEventClose, &HandleTabClose);
    // The manager takes a closed tab's item out itself.
    tabs_->SetAutoClose(false);
    tabs_->Clear();
    const GUIComponent* owner = tabs_->GetOwner();
    const GUIComponent* around =
        owner != nullptr && owner->GetParent() != nullptr ? owner->GetParent() : owner;
    if (const IntrusivePtr<GUIComponent> report =
            around != nullptr ? around->FindComponent(kReportButton, true) : nullptr) {
      report->SetHandler(kClickEvent, &HandleReportButton);
      // One of the moderator bits is enough to hide the button: flags 0x0008 give a nonzero
      // result, while 0x0001 gives 0 and shows it, as does a missing player.
      report->SetVisible((OwnFlags() & kModeratorFlags) == 0);
    }
  }
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) {
    channel->active = false;
    if (channel->GetKind() == kChatPrivate) channel->isPrivate = true;
    // Cached text was wrapped for the old log's width; emptying it makes RebuildText format the
    // messages again. log_ is assigned after the loop because this test needs the old value.
    if (log != log_) channel->text.clear();
  }
  log_ = log;
}

void MessageManager::RefreshTabs() {
  const TabUpdate update(tabs_);
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) {
    if (!channel->hidden) channel->UpdateTab(false);
  }
}

// Relies on FindChannel using the present area: going from area 12 to a new area 13 makes a
// channel, and coming back to 12 finds the first one with its messages.
IntrusivePtr<MsgChannelData> MessageManager::ShowLocationChannel() {
  const std::string_view key = ChatChannelKeys[kChatLocation];
  IntrusivePtr<MsgChannelData> channel = FindChannel(key);
  if (!channel) channel = CreateChannel(key, true, true);
  if (!channel) return nullptr;
  SetActiveChannel(channel);
  // A channel found again may be hidden; UpdateTab clears that flag and rebuilds its tab, which is
  // selected before the other location tabs are removed.
  channel->UpdateTab(true);
  if (tabs_) {
    const TabUpdate update(tabs_);
    for (const IntrusivePtr<MsgChannelData>& other : channels_) {
      if (other != channel && other->key == key && !other->hidden) other->SetHidden(true);
    }
  }
  return channel;
}

void MessageManager::RefreshClanTab() {
  if (!tabs_) return;
  const TabUpdate update(tabs_);
  for (const IntrusivePtr<MsgChannelData>& channel : channels_) {
    if (channel->hidden || channel->GetKind() != kChatClan) continue;
    const IntrusivePtr<GUITabItem> item = tabs_->FindItem(channel->serial);
    if (!item) continue;
    // UpdateTab sets a caption only when it builds an item, so the old item has to go first; the
    // selection is read before that, while the strip can still tell.
    const bool selected = channel->IsSelected();
    tabs_->RemoveItem(tabs_->IndexOf(item));
    channel->UpdateTab(selected);
  }
}

IntrusivePtr<MSGData> MessageManager::ProcessQueue() {
  ScreenPortRegistry::Get().ShowNextApproveRequest();
  // Returning before Pop leaves the messages queued until a panel is attached. Pop can also drop a
  // message and give null, and then this frame files nothing.
  if (!tabs_ || !log_) return nullptr;
  SwitchTabByKeys();
  IntrusivePtr<MSGData> message = MessageList::Instance().Pop();
  if (message) FileMessage(message);
  return message;
}

void MessageManager::SwitchTabByKeys() {
  const bool tabDown = InputManager::Instance().IsKeyDown(kTabKey);
  const bool pressed = tabDown && !tabWasDown_;
  // Stored before the early returns, so holding Tab and then pressing Ctrl does not count as a new
  // press.
  tabWasDown_ = tabDown;
  if (!pressed || tabs_->GetItemCount() == 0 || !tabs_->IsVisibleInTree()) return;
  const GUIComponent* owner = tabs_->GetOwner();
  GUIScreen* screen = owner != nullptr ? owner->GetScreen() : nullptr;
  if (screen == nullptr || !screen->Sample().ctrl) return;
  const GUIManager* gui = GUIManager::Peek();
  if (gui == nullptr || !gui->IsTopScreen(screen)) return;
  const int32_t count = tabs_->GetItemCount();
  // Stepping back is adding count - 1, which keeps the remainder from going negative: with 4 tabs
  // and tab 0 selected, (0 + 3) % 4 gives 3. An empty strip has already returned, so count is not
  // 0.
  const int32_t step = screen->Sample().shift ? count - 1 : 1;
  const int32_t selected = tabs_->GetSelectedIndex();
  tabs_->Select(selected < 0 ? 0 : (selected + step) % count);
  if (const IntrusivePtr<GUITabStyle>& style = tabs_->GetStyle())
    GUIStyleManager::Instance().PlaySound(style->tabSwitchSound);
}

// Picks the target key, then the channel, then stores the message or clears the channel. A private
// line from another player is filed under its sender, while the player's own line keeps the key it
// came with.
void MessageManager::FileMessage(const IntrusivePtr<MSGData>& message) {
  if (!message) return;
  const int32_t kind = message->Kind();
  std::string target = message->key;
  if (message->IsSystem()) {
    // A notice to a conversation stays in it: it has no sender to stand for the partner.
    if (kind != kChatPrivate) target = std::string(ChatChannelKeys[kind]);
  } else if (kind == kChatPrivate && ToLower(message->sender) != ToLower(ownNick_)) {
    target = message->sender;
  }
  IntrusivePtr<MsgChannelData> channel = FindChannel(target);
  // A hidden shared channel is not reopened by a message, which goes to the active channel
  // instead. A hidden private one is kept, and AddMessage brings its tab back through UpdateTab.
  if (channel && channel->hidden && kind != kChatPrivate) channel = GetActiveChannel();
  // A new conversation is made without a tab, since AddMessage builds it; the other kinds fall
  // back to the active channel, which can be null.
  if (!channel) channel = kind == kChatPrivate ? CreateChannel(target, false, false) : GetActiveChannel();
  // Another player's text: nowhere to show it, so it goes.
  if (!channel) return;
  if (!Core::Instance().IsActive() && channel->IsAlert()) GameClient::Instance().SetWindowAttention(true);
  if (FindLocalChatCommand(message->text) == 0) {
    channel->Clear();
  } else {
    channel->AddMessage(message);
  }
}

void MessageManager::OnTabSwitched() {
  const IntrusivePtr<MsgChannelData> channel = GetSelectedChannel();
  if (!channel) return;
  if (input_) {
    input_->SetTextColor(channel->isPrivate ? kPrivateInputColour : kInputColour);
    input_->SetFocus(true);
  }
  channel->unread = false;
  if (tabs_) {
    if (const IntrusivePtr<GUITabItem> item = tabs_->FindItem(channel->serial)) item->SetHighlighted(false);
  }
  if (!log_) return;
  // Formats only when the cached text is empty; otherwise the text that AddMessage extends is
  // shown as it is.
  channel->RebuildText(log_->GetWidth() - MsgChannelData::kLogMargin, false);
  log_->BeginUpdate();
  log_->SetText(channel->text);
  log_->EndUpdate();
  log_->ScrollToEnd();
  log_->SetHorizontalScroll(0.0f);
}

void MessageManager::OnTabClose(int32_t index) {
  if (!tabs_) return;
  const IntrusivePtr<GUITabItem> item = tabs_->GetItem(index);
  if (!item) return;
  // The strip does not remove the item by itself, so SetHidden does it; the channel keeps its
  // messages, and a later private message opens the tab again.
  if (const IntrusivePtr<MsgChannelData> channel = FindChannelBySerial(item->GetId()))
    channel->SetHidden(true);
}

void MessageManager::OnTabDoubleClick(int32_t index) {
  if (!tabs_) return;
  const IntrusivePtr<GUITabItem> item = tabs_->GetItem(index);
  const IntrusivePtr<MsgChannelData> channel = item ? FindChannelBySerial(item->GetId()) : nullptr;
  if (!channel) return;
  const int32_t kind = channel->GetKind();
  if (kind == kChatClan) {
    const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
    if (const TextCommands::Line line = TextCommands::ClanInfo(player ? player->clanId : 0)) {
      bool blocked = false;
      SendSay(std::string(), *line, blocked, true);
    }
  } else if (kind == kChatPrivate) {
    RequestWhois(channel->key);
  }
}

void MessageManager::OnReportButton() {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInput);
  popup->SetMessage(Localize(u"$hierarchy.Message.ReportToModer"), 1, 0);
  popup->SetYesCaption(Localize(u"$hierarchy.ok"));
  popup->SetNoCaption(Localize(u"$hierarchy.cancel"));
  popup->SetEditText(std::u16string());
  if (const IntrusivePtr<GUIEditBox>& box = popup->GetEditBox()) box->SetMaxLength(kReportMaxLength);
  // The answer comes later: OnReportConfirmed is static and gets the popup as its argument, so it
  // needs no pointer to this manager.
  popup->SetYesCallback(&OnReportConfirmed);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

void MessageManager::OnReportConfirmed(const IntrusivePtr<GUIScreen>& screen) {
  const IntrusivePtr<PopupScreen> popup = DynamicPointerCast<PopupScreen>(screen);
  if (!popup) return;
  bool blocked = false;
  SendSay(std::string(ChatChannelKeys[kChatModerators]), popup->GetResult(), blocked, true);
}

// For "/w Bob hi" the prefix is cut off to leave "Bob hi", then the nick up to the blank becomes
// the key and "hi" the text. With "/w Bob" no blank follows the nick, so the text is "Bob" and the
// key is still empty at the useSelected step.
void MessageManager::ParseInput(std::u16string line, std::string& key, std::u16string& text,
                                bool useSelected) {
  key.clear();
  text = std::move(line);
  if (text.empty()) return;
  int32_t kind = -1;
  if (text.size() > kMinPrefixedLength && text.front() == u'/') {
    for (const ChannelPrefix& prefix : kChannelPrefixes) {
      // An empty twin must be ruled out first, since starts_with is true for an empty view and the
      // "/ba " entry would match any line.
      if (text.starts_with(prefix.prefix) || (!prefix.twin.empty() && text.starts_with(prefix.twin))) {
        kind = prefix.kind;
        break;
      }
    }
  }
  if (kind >= 0) {
    // The matched prefix ends in a blank, so wordEnd is found. Further blanks are skipped too, and
    // a line with nothing after them becomes empty text.
    const size_t wordEnd = text.find(u' ');
    const size_t rest = text.find_first_not_of(u' ', wordEnd);
    text.erase(0, rest == std::u16string::npos ? text.size() : rest);
    if (kind == kChatPrivate) {
      const size_t blank = text.find(u' ');
      if (blank != std::u16string::npos) {
        // Narrowing a non-nick could make another player's nick: such a word addresses no one.
        const std::u16string_view word = std::u16string_view(text).substr(0, blank);
        key = IsValidNick(word) ? NarrowString(word) : std::string(kNoPartnerKey);
        text.erase(0, blank + 1);
      }
    } else {
      key = std::string(ChatChannelKeys[kind]);
    }
  }
  if (useSelected && key.empty()) {
    if (GameClient* client = Singleton<GameClient>::Peek()) {
      if (const IntrusivePtr<MsgChannelData> selected = client->GetMessageManager().GetSelectedChannel())
        key = selected->key;
    }
  }
}

MessageManager* MessageManager::ManagerOf(const GUITab* strip) {
  GameClient* client = Singleton<GameClient>::Peek();
  if (client == nullptr || strip == nullptr) return nullptr;
  MessageManager& manager = client->GetMessageManager();
  // An event from a strip that has since been replaced fails this comparison and is dropped.
  return manager.tabs_.get() == strip ? &manager : nullptr;
}

void MessageManager::HandleTabSwitched(const IntrusivePtr<GUITab>& strip, int32_t) {
  if (MessageManager* manager = ManagerOf(strip.get())) manager->OnTabSwitched();
}

void MessageManager::HandleTabDoubleClick(const IntrusivePtr<GUITab>& strip, int32_t index) {
  if (MessageManager* manager = ManagerOf(strip.get())) manager->OnTabDoubleClick(index);
}

void MessageManager::HandleTabClose(const IntrusivePtr<GUITab>& strip, int32_t index) {
  if (MessageManager* manager = ManagerOf(strip.get())) manager->OnTabClose(index);
}

void MessageManager::HandleReportButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  if (GameClient* client = Singleton<GameClient>::Peek()) client->GetMessageManager().OnReportButton();
}

}  // namespace qlx
