/*
 * Runs an outgoing chat line through a chain of checks and, when none refuses it, sends its
 * channel key and text to the server. The order matters: markup is stripped before the length is
 * measured, and the line counts for the flood check once the refusals are behind it. Lines that
 * begin with a slash skip the silence and abuse checks and have their nick and ip links unwrapped
 * instead. The times of the last line and the last charge live in GameClient, so the spacing holds
 * from one call to the next.
 */
#include "client/net/chat/SendSay.h"

#include <cstdint>
#include <utility>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/TimeSynchronizer.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/net/chat/QueueIncomingChat.h"
#include "client/net/chat/TradeWords.h"
#include "client/settings/UserConfig.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/phrases/PhraseFilter.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr int16_t kChatRequest = 204;
constexpr size_t kMaxLineLength = 250;
constexpr uint16_t kMarkupPrivilege = 0x80;
constexpr int64_t kFloodMs = 500;
constexpr int64_t kChargeMs = 5000;
// File times count units of 100 ns, so a minute is 60 * 10,000,000 of them.
constexpr int64_t kFileTimePerMinute = 600000000;
constexpr size_t kSilencedTillIndex = 1;
constexpr size_t kIgnorePrivateFlag = 1;
constexpr std::u16string_view kChargeCommand = u"/charge ";

// Queues a notice for the selected channel and refuses the line.
bool Refuse(const std::u16string& notice) {
  QueueIncomingChat(std::string(), std::string(ChatChannelKeys[kChatSelected]), notice);
  return false;
}

bool IsTextCommand(std::u16string_view text) { return !text.empty() && text.front() == u'/'; }

// The silence left in 100 ns units; 0 without a player or a synchronised server clock.
int64_t SilenceLeft(const Player* player) {
  const IntrusivePtr<TimeSynchronizer>& clock = GameClient::Instance().GetTimeSynchronizer();
  if (player == nullptr || !clock) return 0;
  const int64_t serverNow = clock->ServerTimeAt(static_cast<int64_t>(GetFileTimeNow(true)));
  // The server's stamp may be any 64-bit value: a past one is no silence, and a later one cannot overflow.
  const int64_t till = player->times[kSilencedTillIndex];
  // With both values at or above zero here, the difference cannot overflow.
  return till > serverNow && serverNow >= 0 ? till - serverNow : 0;
}

}  // namespace

// Each erase happens at or after the current start, so the positions still to be searched stay
// valid. "/whois #{:nick|Bob}" has its start at 7 and its brace at 18; the brace goes first, then
// the eight characters of the start, which leaves "/whois Bob".
void UnwrapLinks(std::u16string& text, std::u16string_view linkStart) {
  size_t end = text.size();
  while (end > 0) {
    // The search may match across the spot of the last removal, so a link start joined together by
    // that removal is found too. The position falls with every round, which ends the loop.
    const size_t at = text.rfind(linkStart, end - 1);
    if (at == std::u16string::npos) return;
    const size_t close = text.find(u'}', at + linkStart.size());
    if (close != std::u16string::npos) text.erase(close, 1);
    text.erase(at, linkStart.size());
    end = at;
  }
}

bool SendSay(std::string key, std::u16string text, bool& blocked, bool floodCheck) {
  blocked = false;
  GameClient& client = GameClient::Instance();
  const Player* player = client.GetPlayer().get();
  // A text command keeps its trailing blanks: an empty last argument is still an argument.
  if (player == nullptr || (player->flags & kMarkupPrivilege) == 0)
    text = StripMarkup(text,
                       IsTextCommand(text) ? kStripAllButLinks & ~kStripTrailingBlanks : kStripAllButLinks);
  // The length is that of the stripped text, but links still count in full, even those a text
  // command loses further down.
  if (text.empty() || text.size() > kMaxLineLength) return false;

  const int64_t silence = SilenceLeft(player);
  if (silence > 0 && !IsTextCommand(text)) {
    // The division rounds down: 90 seconds left are 900000000 units and show as 1, and anything
    // below a minute shows as 0.
    return Refuse(u"$hierarchy.msg.yousilenced|" + WidenString(std::to_string(silence / kFileTimePerMinute)));
  }
  const int64_t now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  // A refused line does not move the last chat time, so repeated attempts do not prolong the wait.
  if (floodCheck && now - client.GetLastChatTime() < kFloodMs) return Refuse(u"$hierarchy.msg.antiflood");
  // The charge limit applies whatever floodCheck says. The command is compared in lower case, so
  // "/Charge " counts as well.
  if (ToLower(text).starts_with(kChargeCommand)) {
    if (now - client.GetLastChargeTime() < kChargeMs) return Refuse(u"$hierarchy.msg.antiflood");
    client.SetLastChargeTime(now);
  }
  if (!IsTextCommand(text) && ContainsProfanity(text)) {
    blocked = true;
    return Refuse(u"$hierarchy.msg.antibrutal");
  }
  if (key == kNoPartnerKey) return Refuse(u"$hierarchy.msg.noonetoreply");
  // For a private line the key is the partner's nick, so it can be looked up in the ignore list
  // directly.
  if (client.IsInPlayerList(GameClient::kIgnoreList, key) &&
      UserConfig::Instance().GetSettings().ignoreFlags[kIgnorePrivateFlag]) {
    return Refuse(u"$hierarchy.msg.ignorelist_added");
  }
  if (IsTextCommand(text)) {
    UnwrapLinks(text, u"#{:nick|");
    UnwrapLinks(text, u"#{:ip|");
  }
  const int32_t kind = GetChannelKind(key);
  // A line beginning with a trade word goes to the trade channel under a new key. Without a
  // player, or with area 0, it stays where it was written.
  if ((kind == kChatBattleAll || kind == kChatBattleTeam || kind == kChatLocation) && player != nullptr &&
      player->area != 0 && IsTradeOffer(text)) {
    key = std::string(ChatChannelKeys[kChatTrade]);
    if (const IntrusivePtr<MsgChannelData> trade = client.GetMessageManager().FindChannel(key))
      trade->UpdateTab(true);
  }
  // The time is stored before sending, so a line the client fails to send still counts for the
  // flood check.
  client.SetLastChatTime(now);

  auto message = MakeIntrusive<DataGram>(kChatRequest);
  message->Body() << key << text;
  return client.Send(message);
}

}  // namespace qlx
