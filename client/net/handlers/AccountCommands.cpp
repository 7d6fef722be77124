/*
 * Handles the server commands on the account, the own player, its units and money, the location
 * status and the confirm request. The handlers that read a body take it into local objects first
 * and give up on a read error, so a short message does not leave the client half updated. What
 * passes is stored in GameClient, the state these handlers share, and then the open screens are
 * told to refresh through ScreenPort. HandlePlayerData has to have created the own player before
 * the money and unit handlers can do their work.
 */
#include "client/net/handlers/AccountCommands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/AccountInfo.h"
#include "client/net/BattlePort.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/PlayerCardData.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/handlers/HandlerEnd.h"
#include "client/net/handlers/HandlerSupport.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/text/WrapText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelTables.h"
#include "game/model/Player.h"
#include "game/model/ServerTime.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitStats.h"

namespace qlx {

namespace {

constexpr uint8_t kAccountLocked = 0x04;
constexpr uint8_t kBanned = 2;
// This is not a point in time and has to be tested before any arithmetic; as an ordinary end it
// would show as a ban already over.
constexpr int64_t kBannedForever = -1;
// Times are in units of 100 ns: 3600 * 10,000,000 make an hour.
constexpr int64_t kHourTicks = 36000000000;
constexpr int64_t kMinuteTicks = 600000000;
constexpr size_t kBanTextLimit = 1000;
constexpr float kBanReasonWidth = 400.0f;
// Serves both the wrapping of the reason and the popup itself, so the lines are measured in the
// font they are shown in.
constexpr int32_t kBanPopupFont = 0;
constexpr int32_t kWarDeserterTime = 4;
// First and last index of the block of four statistics that command 108 carries, 9 to 12.
constexpr int32_t kStatMoney = 9;
constexpr int32_t kStatReferrals = 12;
constexpr int32_t kAutoBattleCounter = 3;
constexpr int32_t kCapacityStat = 1;
constexpr int32_t kConfirmBusyMs = 3000;
// Passed to ReloadPerkScreen in place of a unit index.
constexpr int32_t kKeepPerkSelection = -1;
constexpr const char* kCounterSound = "/sound/counter.ogg";
// The top screens a player card must not cover, besides a popup.
constexpr std::array<std::string_view, 2> kCardBlockingScreens = {ScreenNames[0], ScreenNames[5]};

// The mask bits of command 105, in body order after the player record.
constexpr uint8_t kMaskPlayer = 0x01;
constexpr uint8_t kMaskStorage = 0x02;
// A unit's bit and its container's bit are neighbours in the mask, but the body holds all units
// before all containers. Mask 0x3C therefore means unit 0, unit 1, container 0, container 1.
constexpr std::array<uint8_t, GameClient::kTeamSize> kMaskUnits = {0x04, 0x10, 0x40};
constexpr std::array<uint8_t, GameClient::kTeamSize> kMaskContainers = {0x08, 0x20, 0x80};

void ExitToLoaderOnClose(const IntrusivePtr<GUIScreen>&) { GameClient::Instance().ExitToLoader(); }

// The ban popup's text: the ban's length and the reason, wrapped, each line in the reason's colour.
std::u16string BanText(int64_t end, const std::u16string& reason) {
  std::u16string text;
  if (end == kBannedForever) {
    text = Localize(u"#[@1]$hierarchy.msg.exit_cannotplay$hierarchy.playerlocationstatus.bannedforever#[@2]");
  } else {
    // A ban that has already ended shows 0 hours and 0 minutes; an end beyond the range saturates.
    int64_t left = 0;
    // The builtin reports overflow instead of wrapping. A positive end can overflow upwards alone
    // and becomes the largest value; otherwise nothing is left.
    if (__builtin_sub_overflow(end, ServerNow(), &left)) left = end > 0 ? INT64_MAX : 0;
    left = std::max<int64_t>(0, left);
    // The hours are not split into days. With 90 minutes left, 54000000000 / 36000000000 gives 1
    // hour, and the remainder 18000000000 / 600000000 gives 30 minutes.
    text = FormatText(Localize(u"$hierarchy.playerlocationstatus.bannedfor"),
                      {left / kHourTicks, (left % kHourTicks) / kMinuteTicks}, kBanTextLimit);
  }
  if (!reason.empty()) {
    std::u16string wrapped;
    std::vector<std::u16string> lines;
    // Links are taken out before wrapping, so their codes neither count towards the width nor get
    // split between two lines.
    WrapText(wrapped, StripLinkMarkup(reason), kBanReasonWidth, kBanPopupFont, 0, &lines);
    for (const std::u16string& line : lines) text += u"\n#[*0]#[!0x66000000]" + line;
    text += u"\n";
  }
  return text;
}

// Whether the top screen is one a player card must not cover.
bool CardBlockedByTopScreen() {
  // A popup blocks the card whatever its name; the list of names is needed for full screens.
  if (IsPopupOnTop()) return true;
  const std::string top = TopScreenName();
  return std::find(kCardBlockingScreens.begin(), kCardBlockingScreens.end(), top) !=
         kCardBlockingScreens.end();
}

// The parts of command 105, read whole before any is applied.
struct PlayerDataParts {
  // A null pointer in any of these parts means its mask bit was clear, or that reading stopped
  // before it. After a successful Read it means the former, and the current part is to be kept.
  IntrusivePtr<Player> player;
  IntrusivePtr<GameContainer> storage;
  std::array<IntrusivePtr<Unit>, GameClient::kTeamSize> units;
  std::array<IntrusivePtr<GameContainer>, GameClient::kTeamSize> containers;

  // Reads the parts in body order, which is fixed: player, storage, units, containers. The current
  // player may be null. On false the parts may be partly filled and must be dropped.
  bool Read(const IntrusivePtr<BaseFile>& file, uint8_t mask, const IntrusivePtr<Player>& current) {
    if ((mask & kMaskPlayer) != 0) {
      // A copy keeps what the record does not carry (away, country, attack values).
      player = current ? MakeIntrusive<Player>(*current) : MakeIntrusive<Player>();
      if (!player->Read(file)) return false;
    }
    if ((mask & kMaskStorage) != 0) {
      storage = MakeIntrusive<GameContainer>();
      if (!storage->Read(file)) return false;
    }
    for (size_t i = 0; i < units.size(); ++i) {
      if ((mask & kMaskUnits[i]) == 0) continue;
      units[i] = MakeIntrusive<Unit>(0, 0);
      if (!units[i]->Read(file)) return false;
    }
    for (size_t i = 0; i < containers.size(); ++i) {
      if ((mask & kMaskContainers[i]) == 0) continue;
      containers[i] = MakeIntrusive<GameContainer>();
      if (!containers[i]->Read(file)) return false;
    }
    return !file->HasReadError();
  }
};

}  // namespace

// Ties each command number to its handler; a handler that is not entered here is not reached
// through the table.
void RegisterAccountCommands(CommandHandlers& table) {
  table.Register(104, &HandleAccountState);
  table.Register(105, &HandlePlayerData);
  table.Register(106, &HandleLocationStatus);
  table.Register(107, &HandlePlayerInfo);
  table.Register(108, &HandleMoneyChanged);
  table.Register(110, &HandleUnitData);
  table.Register(129, &HandleConfirmRequest);
}

bool HandleAccountState(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleAccountState")) return false;
  const IntrusivePtr<BaseFile> stream(message->body.get());
  uint8_t hasPlayer = 0;
  *stream >> hasPlayer;
  AccountInfo account;
  int64_t playerId = 0;
  int16_t level = 0;
  // Stays -1 when the account has no player, while the id and level stay 0.
  int32_t countdown = -1;
  // The three player fields are in the body only when the first byte is not 0, so reading them
  // regardless would run past its end.
  if (!stream->HasReadError() && account.Read(stream) && hasPlayer != 0)
    *stream >> playerId >> level >> countdown;
  if (stream->HasReadError()) {
    LogLine(LogLevel::Error) << "HandleAccountState: the body is cut short";
    account.Clear();
    return false;
  }
  GameClient& client = GameClient::Instance();
  // The account is replaced after the whole body has been read; a short one leaves the old account
  // and login data in place.
  client.GetAccount() = account;
  account.Clear();
  LoginData& login = client.GetLoginData();
  login.playerId = playerId;
  login.playerLevel = level;
  login.deletionCountdown = countdown;
  // A wish to enter the game that was waiting for the account is carried out now, provided there
  // is a player and the account is not locked. The flag is cleared before the request goes out, so
  // the next account state does not enter again.
  if (hasPlayer != 0 && (client.GetAccount().flags & kAccountLocked) == 0 && client.IsPendingEnter()) {
    client.SetPaused(false);
    client.SetPendingEnter(false);
    SendEnterLocation(playerId);
    return true;
  }
  ScreenPort& screens = ScreenPortRegistry::Get();
  // An open main menu is refreshed in place; when there is none to refresh, the client switches to
  // it.
  if (!screens.RefreshMainMenu()) screens.SwitchToMainMenuScreen();
  return true;
}

bool HandlePlayerData(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePlayerData")) return false;
  const IntrusivePtr<BaseFile> stream(message->body.get());
  uint8_t mask = 0;
  *stream >> mask;
  GameClient& client = GameClient::Instance();
  PlayerDataParts parts;
  // The record is read into a copy of the current player, so a failure here leaves the real one
  // untouched.
  if (stream->HasReadError() || !parts.Read(stream, mask, client.GetPlayer())) {
    LogLine(LogLevel::Error) << "HandlePlayerData: the body is cut short; nothing is applied";
    return false;
  }
  // Has to be noted before the player is set, as it decides below whether the shop address is
  // built.
  const bool created = !client.GetPlayer();
  if (created) client.SetPlayer(MakeIntrusive<Player>());
  Player& player = *client.GetPlayer();
  client.SetState(GameClient::kPlayerReceived);
  const bool hasRecord = (mask & kMaskPlayer) != 0;
  if (hasRecord) {
    // A previous level of 0 means that no record has been stored yet. Later records save the old
    // level and awards here, before the assignment below overwrites them.
    if (client.GetPreviousLevel() != 0) {
      client.SetPreviousLevel(player.level);
      client.GetPreviousAwards().Assign(player.awards);
    }
    // Assigns into the existing object instead of replacing it, so whoever holds a pointer to the
    // player sees the new values.
    player = *parts.player;
    // The flag is derived from the time stamp: it is added while the stamp lies in the future by
    // the server's clock.
    if (player.times[kWarDeserterTime] > ServerNow()) player.AddFlags(Player::kFlagWarDeserter);
    if (created) client.BuildShopUrl();
  }
  client.UpdateChatChannels();
  if (parts.storage) client.SetStorage(parts.storage);
  for (int32_t i = 0; i < GameClient::kTeamSize; ++i) {
    // Parts the message did not carry are skipped, which keeps the present units.
    if (parts.units[static_cast<size_t>(i)]) client.SetTeamUnit(i, parts.units[static_cast<size_t>(i)]);
  }
  for (int32_t i = 0; i < GameClient::kTeamSize; ++i) {
    if (parts.containers[static_cast<size_t>(i)])
      client.SetUnitContainer(i, parts.containers[static_cast<size_t>(i)]);
  }
  client.SetLastPlayerNick(player.nick);
  client.GetMessageManager().SetOwnNick(player.nick);
  client.SetCurrentArea(LocationManager::Instance().Find(player.area, false));
  // The first record serves as its own predecessor, so it does not look like a level gained. A
  // first record of level 5 stores 5; a following one of level 6 keeps 5 as the previous level.
  if (client.GetPreviousLevel() == 0 && hasRecord) {
    client.SetPreviousLevel(player.level);
    client.GetPreviousAwards().Assign(player.awards);
  }
  ScreenPort& screens = ScreenPortRegistry::Get();
  screens.UpdatePlayerCard();
  screens.ReloadPerkScreen(kKeepPerkSelection);
  screens.RebindStorageScreen();
  return true;
}

// A missing message or body counts as status 0 and leads back to the main menu like every status
// but the ban.
bool HandleLocationStatus(const IntrusivePtr<DataGram>& message) {
  uint8_t status = 0;
  if (message && message->body) *message->body >> status;
  GameClient& client = GameClient::Instance();
  if (status != kBanned) {
    client.SetExitReason(status);
    client.DisconnectToMainMenu();
    return true;
  }
  // The ban can be read without another null check, because its status value can only have come
  // from a body.
  int64_t end = 0;
  std::u16string reason;
  *message->body >> end >> reason;
  if (message->body->HasReadError()) {
    LogLine(LogLevel::Error) << "HandleLocationStatus: the ban is cut short";
    return false;
  }
  // The connection is not closed here; leaving for the loader waits until the player closes the
  // popup.
  ScreenPortRegistry::Get().ShowInfoPopup(BanText(end, reason), kBanPopupFont, &ExitToLoaderOnClose);
  return true;
}

bool HandlePlayerInfo(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePlayerInfo")) return false;
  const auto card = MakeIntrusive<PlayerCardData>();
  if (!card->Read(IntrusivePtr<BaseFile>(message->body.get()))) {
    LogLine(LogLevel::Error) << "HandlePlayerInfo: the card is cut short";
    return false;
  }
  // Bytes left over after the card are checked before anything is shown, so a message of the wrong
  // length opens no card.
  if (!CheckHandlerEnd(*message)) return false;
  if (CardBlockedByTopScreen()) return false;
  ScreenPortRegistry::Get().ShowPlayerCard(card);
  return true;
}

bool HandleMoneyChanged(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleMoneyChanged")) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player> player = client.GetPlayer();
  if (!player) {
    LogLine(LogLevel::Warning) << "HandleMoneyChanged: no own player yet";
    return false;
  }
  // The old values are taken before the update, as the sound and the notices below depend on the
  // difference.
  const int32_t oldMoney = player->GetMoney(0);
  const int8_t oldAttack1 = player->attackValue1;
  const int8_t oldAttack2 = player->attackValue2;
  BaseFile& body = *message->body;
  uint8_t flags = 0;
  std::array<int32_t, 4> statistics{};
  int16_t credit = 0;
  int8_t attack1 = 0;
  int8_t attack2 = 0;
  int64_t attackTime = 0;
  // The order of the reads is the layout of the body. All go to locals, so nothing is applied
  // until the error check has passed.
  body >> flags >> statistics[0] >> statistics[1] >> statistics[2] >> statistics[3] >> credit >> attack1 >>
      attack2 >> attackTime;
  if (body.HasReadError()) {
    LogLine(LogLevel::Error) << "HandleMoneyChanged: the body is cut short";
    return false;
  }
  client.GetAccount().flags = flags;
  // The body's four numbers count from 0 and the player's slots from 9, so statistics[0] goes to
  // slot 9 and statistics[3] to slot 12.
  for (int32_t i = kStatMoney; i <= kStatReferrals; ++i)
    player->statistics[static_cast<size_t>(i)] = statistics[static_cast<size_t>(i - kStatMoney)];
  player->SetCounter(kAutoBattleCounter, credit);
  player->attackValue1 = attack1;
  player->attackValue2 = attack2;
  player->attackTime = ToLocalTime(attackTime);
  player->dirty = true;
  // By now the new values are stored; a failed end check skips the screens, the sound and the
  // notices, but does not take the values back.
  if (!CheckHandlerEnd(*message)) return false;

  ScreenPort& screens = ScreenPortRegistry::Get();
  screens.RefreshShopBonuses();
  screens.UpdateStorageMoney();
  if (screens.IsLobbyOpen()) screens.UpdateRandomGamePanel();
  const int32_t newMoney = player->GetMoney(0);
  if (newMoney > oldMoney) {
    SoundPlayerRegistry::Get().play(kCounterSound);
    // With the shop or storage open the sound is played without the chat notice.
    if (!screens.IsShopOrStorageOpen()) {
      PostSystemMessage(ChatChannelKeys[kChatActive],
                        FormatText(Localize(u"$hierarchy.msg.charged"),
                                   {static_cast<int64_t>(newMoney) - static_cast<int64_t>(oldMoney)}));
    }
  }
  // One risen value is enough, and the notice then names both. Values that fall or stay the same
  // pass silently.
  if (attack1 > oldAttack1 || attack2 > oldAttack2) {
    if (screens.IsLobbyOpen()) screens.UpdateClanBonusPanel();
    PostSystemMessage(ChatChannelKeys[kChatActive],
                      FormatText(Localize(u"$hierarchy.attack.gotability"),
                                 {static_cast<int32_t>(attack1), static_cast<int32_t>(attack2)}));
  }
  return true;
}

bool HandleUnitData(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleUnitData")) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player> player = client.GetPlayer();
  if (!player) {
    LogLine(LogLevel::Warning) << "HandleUnitData: no own player yet";
    return false;
  }
  const auto unit = MakeIntrusive<Unit>(0, 0);
  if (!unit->Read(IntrusivePtr<BaseFile>(message->body.get()))) {
    LogLine(LogLevel::Error) << "HandleUnitData: the unit is cut short";
    return false;
  }
  // The unit is matched by its id, not by a slot in the message, so one that has left the team is
  // dropped.
  const int32_t index = client.FindTeamUnit(unit->unitId);
  if (index < 0) {
    LogLine(LogLevel::Warning) << "HandleUnitData: unit " << unit->unitId << " is not in the team";
    return false;
  }
  client.SetTeamUnit(index, unit);
  UnitStats stats;
  ComputeUnitStats(*unit->stats, stats, player->level);
  // The capacity depends on the unit's stats and the player's level, so it is computed anew for
  // the slot's container, if there is one. It is clamped because the field has 16 bits: 40000
  // would become 32767 rather than wrap to a negative number.
  if (const IntrusivePtr<GameContainer> container = client.GetUnitContainer(index))
    container->capacity =
        static_cast<int16_t>(std::clamp<int32_t>(stats.GetRounded(kCapacityStat), INT16_MIN, INT16_MAX));
  // During a battle the unit is stored, but the card and the perk screen are left alone.
  if (!BattlePortRegistry::Get().IsRunning()) {
    ScreenPort& screens = ScreenPortRegistry::Get();
    screens.UpdatePlayerCard();
    screens.ReloadPerkScreen(index);
  }
  return true;
}

bool HandleConfirmRequest(const IntrusivePtr<DataGram>&) {
  // The answer is sent only when CloseActivities agrees; the command counts as handled either way,
  // and its body is not looked at.
  if (GameClient::Instance().CloseActivities(kConfirmBusyMs)) SendConfirm();
  return true;
}

}  // namespace qlx
