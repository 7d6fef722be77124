/*
 * Builds and sends the requests for account, lobby and storage. A function makes a message with
 * its id, streams the fields into the body and hands it to the game client, whose result it
 * returns. The order of the writes is the message layout, so fields must not be swapped. The
 * storage request is the exception in size: it checks the battle and its records first, and also
 * changes the units it writes.
 */
#include "client/net/requests/AccountRequests.h"

#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ClanMedalList.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitOutfitArray.h"

namespace qlx {

namespace {

constexpr int16_t kMakeTeam = 101;
constexpr int16_t kDeletePlayer = 102;
constexpr int16_t kEnterLocation = 103;
constexpr int16_t kUnlockAccount = 109;
constexpr int16_t kOpenShop = 112;
constexpr int16_t kAwayState = 116;
constexpr int16_t kConfirm = 129;
constexpr int16_t kArrangeAwards = 130;
constexpr int16_t kChangeArea = 201;
constexpr int16_t kStorageChange = 209;
constexpr int16_t kRequestAnswer = 211;

// Body() is called here before any caller uses the body member directly, as SendMakeTeam does when
// it passes it to Write.
IntrusivePtr<DataGram> NewAccountRequest(int16_t id) {
  auto message = MakeIntrusive<DataGram>(id);
  message->Body();
  return message;
}

bool SendAccountRequest(const IntrusivePtr<DataGram>& message) {
  return GameClient::Instance().Send(message);
}

// Empties the unit's slots whose item is not in the container or does not fit the slot.
void ClearUnfitSlots(Unit& unit, const GameContainer& container) {
  for (int32_t slot = 0; slot < static_cast<int32_t>(unit.slotStuffIds.size()); ++slot) {
    // A reference, so setting it to 0 below empties the slot in the unit itself, not in a copy.
    int64_t& id = unit.slotStuffIds[static_cast<size_t>(slot)];
    if (id == 0) continue;
    const IntrusivePtr<Stuff> stuff = container.FindById(id);
    // The null test comes first because the fit test needs an item. An id of 42 in slot 1 with no
    // item 42 in the container becomes 0.
    if (!stuff || !CanPutStuffInSlot(stuff, slot)) id = 0;
  }
}

}  // namespace

bool SendMakeTeam(const UnitOutfitArray& squad) {
  IntrusivePtr<DataGram> message = NewAccountRequest(kMakeTeam);
  squad.Write(message->body);
  return SendAccountRequest(message);
}

bool SendDeletePlayer(const std::string& code) {
  IntrusivePtr<DataGram> message = NewAccountRequest(kDeletePlayer);
  message->Body() << code;
  return SendAccountRequest(message);
}

bool SendEnterLocation(int64_t playerId) {
  IntrusivePtr<DataGram> message = NewAccountRequest(kEnterLocation);
  message->Body() << playerId << GameClient::Instance().GetMachineId() << static_cast<uint8_t>(0);
  return SendAccountRequest(message);
}

bool SendUnlockAccount() { return SendAccountRequest(NewAccountRequest(kUnlockAccount)); }

bool SendOpenShop() {
  if (GameClient::Instance().IsBusy()) return false;
  return SendAccountRequest(NewAccountRequest(kOpenShop));
}

bool SendAwayState(uint8_t level) {
  // The activities are closed before the message is built and sent; level 0 leaves them alone.
  if (level != 0) GameClient::Instance().CloseActivities(0);
  IntrusivePtr<DataGram> message = NewAccountRequest(kAwayState);
  message->Body() << level;
  return SendAccountRequest(message);
}

bool SendConfirm() { return SendAccountRequest(NewAccountRequest(kConfirm)); }

bool SendArrangeAwards(int16_t clanId, const ClanMedalList& medals) {
  IntrusivePtr<DataGram> message = NewAccountRequest(kArrangeAwards);
  // The clan id precedes the medal list in the body.
  message->Body() << clanId;
  medals.Write(message->body);
  return SendAccountRequest(message);
}

bool SendChangeArea(int16_t area) {
  IntrusivePtr<DataGram> message = NewAccountRequest(kChangeArea);
  message->Body() << area;
  return SendAccountRequest(message);
}

bool SendStorageChange() {
  BattlePort& battle = BattlePortRegistry::Get();
  if (battle.IsRunning()) return false;
  GameClient& client = GameClient::Instance();
  // Without the records the server would read empty containers: nothing goes.
  bool complete = client.GetStorage() != nullptr;
  // Once one piece is missing, complete stays false and the short circuit skips the remaining
  // lookups. The loop further down relies on this check when it dereferences units and containers.
  for (int32_t index = 0; index < GameClient::kTeamSize; ++index) {
    complete = complete && client.GetTeamUnit(index) && client.GetUnitContainer(index);
  }
  if (!complete) {
    LogLine(LogLevel::Warning) << "SendStorageChange: the storage or a team unit is missing";
    return false;
  }
  IntrusivePtr<DataGram> message = NewAccountRequest(kStorageChange);
  // The storage goes first, then the slot ids and container of the team units in index order. A
  // failed write abandons the message, and nothing is sent.
  if (!client.GetStorage()->Write(message->body)) return false;
  for (int32_t index = 0; index < GameClient::kTeamSize; ++index) {
    const IntrusivePtr<Unit> unit = client.GetTeamUnit(index);
    const IntrusivePtr<GameContainer> container = client.GetUnitContainer(index);
    // Must run before the slot ids are written, so that the server gets the emptied slots and they
    // agree with the container that follows.
    ClearUnfitSlots(*unit, *container);
    WriteInt64Triple(message->body, unit->slotStuffIds);
    if (!container->Write(message->body)) return false;
  }
  // The card is refreshed after the loop, when the slots have their final content. This and the
  // flag reset happen whatever the send below returns.
  ScreenPortRegistry::Get().UpdatePlayerCard();
  battle.SetWeaponSwitchFlag(0);
  return SendAccountRequest(message);
}

bool SendRequestAnswer(int32_t requestId, int32_t answer) {
  IntrusivePtr<DataGram> message = NewAccountRequest(kRequestAnswer);
  message->Body() << requestId << answer;
  return SendAccountRequest(message);
}

}  // namespace qlx
