/*
 * Calls the Send functions and compares what arrives at the other end, as hex, with a table. A row
 * gives the state before the call, the call, and what it may leave behind in the battle, the
 * screens and the client. The parameterised test arranges, applies the state, clears the records,
 * calls and then checks; a refused call shows as a marker request arriving alone. Numbers travel
 * low byte first, so 7001, which is 0x1B59, reads 59 1B. Two smaller fixtures cover calls without
 * a connection and the machine id in request 103.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/requests/AccountRequests.h"
#include "client/net/requests/BattleRequests.h"
#include "client/net/requests/GameRoomRequests.h"
#include "client/net/requests/TradeRequests.h"
#include "engine/core/system/MachineId.h"
#include "engine/core/tasks/Core.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/GameContainer.h"
#include "game/model/GameParams.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitOutfitArray.h"
#include "tests/client/net/RequestFixture.h"
#include "tests/support/MemoryFileOf.h"
#include "tools/testpeer/FrameBuilder.h"

// A named namespace: the unity build puts other tests' file-local helpers beside these.
namespace qlx::test::request_table {

using Calls = std::vector<std::string>;

// Unit 7001 as eight bytes.
constexpr char kUnit[] = "59 1B 00 00 00 00 00 00";

// Gives count zero bytes in the spacing of the other hex texts: 3 gives "00 00 00" and 0 gives an
// empty text, which Hex then skips.
std::string Zeros(size_t count) {
  std::string hex;
  for (size_t i = 0; i < count; ++i) hex += i == 0 ? "00" : " 00";
  return hex;
}

// Joins hex pieces with blanks.
std::string Hex(std::initializer_list<std::string> pieces) {
  std::string hex;
  for (const std::string& piece : pieces) {
    // An empty piece would otherwise leave two blanks in a row, and the comparison with the
    // arrived text is exact.
    if (piece.empty()) continue;
    if (!hex.empty()) hex += ' ';
    hex += piece;
  }
  return hex;
}

// Armour 34 and 35 of prototype 10001 (count 1, durability 80) as the server writes them.
const std::vector<uint8_t> kArmour34 = {0x22, 0,    0,    0,    0,    0,    0,    0,   0x11,
                                        0x27, 0x01, 0x00, 0x50, 0x00, 0x14, 0x00, 0x00};
// Differs from armour 34 in the id byte alone: 0x23 is 35. The prototype bytes 11 27 are 0x2711,
// which is 10001, and 50 is the durability 80.
const std::vector<uint8_t> kArmour35 = {0x23, 0,    0,    0,    0,    0,    0,    0,   0x11,
                                        0x27, 0x01, 0x00, 0x50, 0x00, 0x14, 0x00, 0x00};

// A container of the owner with capacity 20 holding the item.
IntrusivePtr<GameContainer> ContainerWith(int64_t owner, const std::vector<uint8_t>& item) {
  auto container = MakeIntrusive<GameContainer>(owner, 20);
  auto stuff = MakeIntrusive<Stuff>();
  // A non-fatal check, because the fatal gtest macros cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(stuff->Read(StreamOf(item)));
  container->Add(stuff);
  return container;
}

// Sets nothing but the id, which is enough for a trade offer because its body lists items by id
// alone.
IntrusivePtr<Stuff> ItemWithId(int64_t id) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->id = id;
  return stuff;
}

// The battle before the call; the weapon-switch flag is always 1.
struct BattleState {
  bool running = false;
  int64_t startAgoMs = 0;  // the start time: this long before now
  // 0 means that nobody has the turn; ending the turn leaves this value behind.
  int64_t turnOwner = 0;
  bool overlay = false;
  int8_t actionPoints = 5;  // of battle unit 7001
  int32_t actionMode = 0;
};

// The defaults describe a refused call without side effects, so a row names only what differs from
// that. Designated initialisers must follow the order of the fields here, so moving a field means
// moving it in the rows too. The calls are plain function pointers, and therefore the lambdas in
// the table cannot capture anything.
struct RequestRow {
  const char* name = "";
  bool (*call)() = nullptr;
  std::string arrived = {};  // "<id>: <body hex>"; empty: refused
  BattleState state = {};
  Calls battleCalls = {};
  // The fixture starts the flag at 1, so 1 here means the request left it alone and 0 means the
  // request cleared it.
  uint8_t switchFlagAfter = 1;
  Calls screenCalls = {};           // with "Send(<id>)" where the request was sent
  std::optional<bool> answer = {};  // when it is not whether something arrived
  int64_t turnOwnerAfter = -1;      // -1: unchanged
  int32_t mapMarksAfter = 0;
  // Runs before the battle state is applied and the records are cleared, so the calls it causes
  // are not held against the row.
  void (*arrange)() = nullptr;
  // Runs after the other checks, for effects that the fields above cannot express.
  void (*verify)() = nullptr;
};

// gtest finds this function by its name and argument type and uses it to show the parameter;
// without it a failing row would be printed as raw bytes.
void PrintTo(const RequestRow& row, std::ostream* out) { *out << row.name; }

// The default of 6000 ms lies past the 5000 ms from which the rows for request 501 expect leaving
// to be accepted.
BattleState Running(int64_t startAgoMs = 6000) { return {.running = true, .startAgoMs = startAgoMs}; }
BattleState Turn(int64_t owner, bool overlay) { return {.turnOwner = owner, .overlay = overlay}; }
BattleState Points(int8_t points) { return {.actionPoints = points}; }
BattleState Mode(int32_t mode) { return {.actionMode = mode}; }

// Brings the client into the state in which the rows for requests 112 and 301 expect a refusal.
void MakeBusy() { GameClient::Instance().CloseActivities(60000); }

// Unit 7001 keeps armour 34 and loses item 999 (not in its container); unit 7002 loses armour 35, which
// does not fit a weapon slot.
void ArrangeStorage() {
  GameClient& client = GameClient::Instance();
  client.SetStorage(MakeIntrusive<GameContainer>(5001, 100));
  client.GetTeamUnit(0)->slotStuffIds = {34, 0, 999};
  client.SetUnitContainer(0, ContainerWith(7001, kArmour34));
  // Unit 7003 is left out on purpose of the table: it keeps the empty slots and the empty
  // container from SetUp, and the body still lists it.
  client.GetTeamUnit(1)->slotStuffIds = {0, 35, 0};
  client.SetUnitContainer(1, ContainerWith(7002, kArmour35));
}

// The slots must be corrected in the client's own units, not just in the bytes sent. Item 999 and
// armour 35 turn into 0, while armour 34 stays in the first slot of unit 7001.
void VerifyStorageSlots() {
  GameClient& client = GameClient::Instance();
  EXPECT_EQ(client.GetTeamUnit(0)->slotStuffIds, (std::array<int64_t, 3>{34, 0, 0}));
  EXPECT_EQ(client.GetTeamUnit(1)->slotStuffIds, (std::array<int64_t, 3>{0, 0, 0}));
}

// The body of request 209 after ArrangeStorage.
std::string StorageBody() {
  // A container is written as an 8-byte owner, a 2-byte capacity, a 2-byte item count and then its
  // items, so 14 00 01 00 means capacity 20 with one item. The three slots before each unit's
  // container take 8 bytes apiece: Zeros(16) stands for two empty ones after armour 34, and
  // Zeros(24) for a unit with no slot filled, including 7002 after its armour 35 was dropped.
  return Hex({"89 13 00 00 00 00 00 00 64 00 00 00",                            // storage 5001, 100, none
              "22 00 00 00 00 00 00 00", Zeros(16),                             // unit 7001's slots
              "59 1B 00 00 00 00 00 00 14 00 01 00",                            // its container
              "22 00 00 00 00 00 00 00 11 27 01 00 50 00 14 00 00", Zeros(24),  // armour 34; 7002's slots
              "5A 1B 00 00 00 00 00 00 14 00 01 00",                            // its container
              "23 00 00 00 00 00 00 00 11 27 01 00 50 00 14 00 00", Zeros(24),  // armour 35; 7003's slots
              "5B 1B 00 00 00 00 00 00 14 00 00 00"});                          // its empty container
}

// Builds the table, ordered by request id. A row without arrived bytes expects a refusal, and its
// neighbours usually show the same call accepted, so the two differ in the one condition under
// test. To add a row, give it a name of its own and list each side effect, since the unnamed ones
// are checked as unchanged.
std::vector<RequestRow> Rows() {
  const std::string unit = kUnit;
  return {
      {.name = "net_requests_101_make_team",
       .call =
           [] {
             // Each name is written as a 2-byte length and its characters, so "A" gives 01 00 41.
             // The 156 zero bytes after it come from the parts of the outfit that stay at their
             // defaults.
             UnitOutfitArray squad;
             squad.names = {"A", "B", "C"};
             return SendMakeTeam(squad);
           },
       .arrived = Hex({"101: 01 00 41", Zeros(156), "01 00 42", Zeros(156), "01 00 43", Zeros(156)})},
      {.name = "net_requests_102_delete_player",
       .call = [] { return SendDeletePlayer("x1"); },
       .arrived = "102: 02 00 78 31"},
      {.name = "net_requests_103_enter_location",
       .call = [] { return SendEnterLocation(0x0A0B); },
       .arrived = "103: 0B 0A 00 00 00 00 00 00 08 07 06 05 04 03 02 01 00"},
      {.name = "net_requests_109_unlock_account",
       .call = [] { return SendUnlockAccount(); },
       .arrived = "109: "},
      {.name = "net_requests_112_open_shop", .call = [] { return SendOpenShop(); }, .arrived = "112: "},
      {.name = "net_requests_112_refused_while_busy",
       .call = [] { return SendOpenShop(); },
       .arrange = MakeBusy},
      {.name = "net_requests_116_present", .call = [] { return SendAwayState(0); }, .arrived = "116: 00"},
      {.name = "net_requests_116_away_closes_activities_first",
       .call = [] { return SendAwayState(1); },
       .arrived = "116: 01",
       .battleCalls = {"CloseOverlayScreens"},
       .screenCalls = {"FlushStorageChanges", "LeaveShopWithoutBuying", "RevertAndClosePerkScreen",
                       "IsTradeScreenOpen", "Send(116)"}},
      {.name = "net_requests_129_confirm", .call = [] { return SendConfirm(); }, .arrived = "129: "},
      {.name = "net_requests_130_arrange_awards",
       .call =
           [] {
             // The 12 comes first as 0C 00, then the number of medals as 01 00, then the medal: id
             // 5 in four bytes, prototype 3 in two, order 1, and zeros for what is not set here.
             ClanMedalList medals;
             auto medal = MakeIntrusive<ClanMedal>();
             medal->id = 5;
             medal->protoId = 3;
             medal->order = 1;
             medals.medals.push_back(medal);
             return SendArrangeAwards(12, medals);
           },
       .arrived = "130: 0C 00 01 00 05 00 00 00 03 00 01 00 00 00 00 00 00 00 00 00"},
      {.name = "net_requests_201_change_area",
       .call = [] { return SendChangeArea(-1); },
       .arrived = "201: FF FF"},
      {.name = "net_requests_209_storage_change",
       .call = [] { return SendStorageChange(); },
       .arrived = "209: " + StorageBody(),
       .switchFlagAfter = 0,
       .screenCalls = {"UpdatePlayerCard", "Send(209)"},
       .arrange = ArrangeStorage,
       .verify = VerifyStorageSlots},
      {.name = "net_requests_209_refused_while_running",
       .call = [] { return SendStorageChange(); },
       .state = Running(),
       .arrange = ArrangeStorage},
      {.name = "net_requests_211_request_answer",
       .call = [] { return SendRequestAnswer(7, 2); },
       .arrived = "211: 07 00 00 00 02 00 00 00"},
      {.name = "net_requests_301_trade_invite",
       .call = [] { return SendTradeInvite("Bravo2"); },
       .arrived = "301: 06 00 42 72 61 76 6F 32"},
      {.name = "net_requests_301_refused_to_own_nick", .call = [] { return SendTradeInvite("Alpha1"); }},
      {.name = "net_requests_301_refused_while_busy",
       .call = [] { return SendTradeInvite("Bravo2"); },
       .arrange = MakeBusy},
      {.name = "net_requests_305_trade_cancel", .call = [] { return SendTradeCancel(); }, .arrived = "305: "},
      {.name = "net_requests_306_trade_put",
       .call = [] { return SendTradePut(0x0102); },
       .arrived = "306: 02 01 00 00 00 00 00 00"},
      {.name = "net_requests_307_trade_money",
       .call = [] { return SendTradeMoney(1000); },
       .arrived = "307: E8 03 00 00 00 00 00 00"},
      {.name = "net_requests_308_trade_agree",
       .call = [] { return SendTradeAgree(true, 69); },
       .arrived = "308: 45 00 00 00 00 00 00 00"},
      {.name = "net_requests_309_trade_disagree",
       .call = [] { return SendTradeAgree(false, 69); },
       .arrived = "309: 45 00 00 00 00 00 00 00"},
      {.name = "net_requests_310_trade_offer_empty",
       .call = [] { return SendTradeOffer(GameContainer(5001, 10)); },
       .arrived = "310: 00 00"},
      {.name = "net_requests_310_trade_offer",
       .call =
           [] {
             // The body holds the item count and the 8-byte ids in the order they were added. The
             // owner 5001 and the capacity 10 are not sent, and an empty offer is just the count
             // 00 00.
             GameContainer offer(5001, 10);
             offer.Add(ItemWithId(35));
             offer.Add(ItemWithId(0x0102));
             return SendTradeOffer(offer);
           },
       .arrived = "310: 02 00 23 00 00 00 00 00 00 00 02 01 00 00 00 00 00 00"},
      {.name = "net_requests_401_create_game",
       .call =
           [] {
             // The title uses one byte per character (01 00 54) and the text two (01 00 4E 00),
             // though both lengths count characters. Map setting 7 and the seed close the body,
             // with the seed 0x01020304 reversed to 04 03 02 01. The values not set here are the
             // defaults of GameParams, so changing a default changes these bytes.
             GameParams params;
             params.title = "T";
             params.text = u"N";
             params.mapSettingId = 7;
             params.seed = 0x01020304;
             return SendCreateGame(params);
           },
       .arrived = "401: 00 00 00 00 00 00 00 00 00 00 01 02 3C 00 01 32 00 00 01 00 54 01 00 4E 00 00 FF FF "
                  "00 00 07 00 04 03 02 01"},
      {.name = "net_requests_404_join_game",
       .call = [] { return SendJoinGame(0x10, "pw"); },
       .arrived = "404: 10 00 00 00 00 00 00 00 02 00 70 77"},
      {.name = "net_requests_405_game_params",
       .call =
           [] {
             // Sends the same header as request 401, but stops before the map setting and the
             // seed. Id 42 shows as 2A in the first eight bytes and the options as 03 00 after
             // them.
             GameParamsHeader header;
             header.id = 42;
             header.options = 3;
             header.title = "T";
             header.text = u"N";
             return SendGameParams(header);
           },
       .arrived = "405: 2A 00 00 00 00 00 00 00 03 00 01 02 3C 00 01 32 00 00 01 00 54 01 00 4E 00 00 FF FF"},
      {.name = "net_requests_406_kick_player",
       .call = [] { return SendKickPlayer("Bravo2", true); },
       .arrived = "406: 06 00 42 72 61 76 6F 32 01"},
      {.name = "net_requests_407_move_slot",
       .call = [] { return SendMoveSlot(1, 2); },
       .arrived = "407: 01 02"},
      {.name = "net_requests_408_toggle_slot",
       .call = [] { return SendToggleSlot(3, true); },
       .arrived = "408: 03 01"},
      {.name = "net_requests_409_start_game", .call = [] { return SendStartGame(); }, .arrived = "409: "},
      {.name = "net_requests_501_leave_outside_battle",
       .call = [] { return SendLeaveGame(false); },
       .arrived = "501: 00"},
      {.name = "net_requests_501_refused_4999_ms_after_start",
       .call = [] { return SendLeaveGame(true); },
       .state = Running(4999)},
      {.name = "net_requests_501_leave_5000_ms_after_start",
       .call = [] { return SendLeaveGame(true); },
       .arrived = "501: 01",
       .state = Running(5000)},
      {.name = "net_requests_503_ready_state",
       .call = [] { return SendReadyState(2); },
       .arrived = "503: 02"},
      {.name = "net_requests_509_route_count_0",
       .call =
           [] {
             // The count decides, not the list: with 0 nothing is sent although a point is given.
             return SendMoveRoute(7001, {{3, 4}}, 0);
           }},
      {.name = "net_requests_509_route_one_step",
       .call =
           [] {
             // The two coordinates take one byte each here, 03 04, after the step count 01. Input
             // is locked and the flag cleared, but there is no wait for the server.
             return SendMoveRoute(7001, {{3, 4}}, 1);
           },
       .arrived = Hex({"509:", unit, "FF 01 03 04"}),
       .battleCalls = {"LockInput(1500)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_509_route_refused_without_points",
       .call =
           [] {
             // The same call as the accepted one; with 0 points of either kind the unit cannot pay
             // for a step.
             return SendMoveRoute(7001, {{3, 4}}, 1);
           },
       .state = Points(0)},
      {.name = "net_requests_509_route_refused_for_foreign_unit",
       .call =
           [] {
             // The signed-in player's units are 7001 to 7003, so 9999 belongs to someone else.
             return SendMoveRoute(9999, {{3, 4}}, 1);
           }},
      {.name = "net_requests_509_route_refused_for_unit_not_in_battle",
       .call =
           [] {
             // Unit 7002 does belong to the player, but SetUp puts only 7001 into the battle.
             return SendMoveRoute(7002, {{3, 4}}, 1);
           }},
      {.name = "net_requests_509_route_refused_for_count_256",
       .call =
           [] {
             // The body has a single byte for the count, in which 256 would turn into 0. The
             // points are set to 127, the highest an int8_t can hold.
             return SendMoveRoute(7001, {{3, 4}}, 256);
           },
       .state = Points(127)},
      {.name = "net_requests_509_route_refused_for_point_255",
       .call =
           [] {
             // 255 would still fit the byte. It is the value that the tutorial-finished request
             // sends for both coordinates under the same id 509, and a route must not contain it.
             return SendMoveRoute(7001, {{255, 4}}, 1);
           }},
      {.name = "net_requests_509_tutorial_finished",
       .call = [] { return SendTutorialFinished(); },
       .arrived = Hex({"509:", unit, "FF 01 FF FF"})},
      {.name = "net_requests_513_end_turn_closes_overlays",
       .call = [] { return SendEndTurn(); },
       .arrived = "513: ",
       .state = Turn(5001, true),
       .battleCalls = {"CloseOverlayScreens"},
       .switchFlagAfter = 0,
       .turnOwnerAfter = 0},
      {.name = "net_requests_513_end_turn_once",
       .call =
           [] {
             // The first call sends and sets the turn owner to 0, so the second finds no turn of
             // its own and answers false. One request has arrived all the same, which is why this
             // row needs an explicit answer.
             SendEndTurn();
             return SendEndTurn();
           },
       .arrived = "513: ",
       .state = Turn(5001, false),
       .switchFlagAfter = 0,
       .answer = false,
       .turnOwnerAfter = 0},
      {.name = "net_requests_513_refused_on_another_turn",
       .call = [] { return SendEndTurn(); },
       .state = Turn(9999, true)},
      {.name = "net_requests_513_refused_without_turn",
       .call = [] { return SendEndTurn(); },
       .state = Turn(0, true)},
      {.name = "net_requests_514_cell_action",
       .call =
           [] {
             // A cell takes two bytes per coordinate, 0A 00 0B 00, unlike the one-byte steps of a
             // route.
             return SendCellAction(7001, {10, 11});
           },
       .arrived = Hex({"514:", unit, "0A 00 0B 00"}),
       .battleCalls = {"LockInput(1000)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_514_refused_for_foreign_unit",
       .call =
           [] {
             return SendCellAction(9999, {10, 11});
           }},
      {.name = "net_requests_515_open_container",
       .call = [] { return SendOpenContainer(7001, 0x77); },
       .arrived = Hex({"515:", unit, "77 00 00 00 00 00 00 00"}),
       .state = Running(),
       .battleCalls = {"LockInput(7000)", "WaitForServer(7000)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_515_refused_outside_battle",
       .call = [] { return SendOpenContainer(7001, 0x77); }},
      {.name = "net_requests_516_change_stuff",
       .call = [] { return SendChangeStuff(7001, GameContainer(1, 2), GameContainer(3, 4)); },
       .arrived =
           Hex({"516:", unit, "01 00 00 00 00 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00 04 00 00 00"}),
       .state = Running(),
       .switchFlagAfter = 0},
      {.name = "net_requests_516_refused_for_foreign_unit",
       .call = [] { return SendChangeStuff(9999, GameContainer(1, 2), GameContainer(3, 4)); },
       .state = Running()},
      {.name = "net_requests_518_inventory_change",
       .call =
           [] {
             // Unit 9999 is accepted here, whereas request 516 refuses it. After the unit id come
             // the three slots with 8 bytes each and then the two containers, both empty and
             // therefore 12 bytes long.
             return SendInventoryChange(9999, {1, 2, 3}, GameContainer(1, 2), GameContainer(3, 4));
           },
       .arrived =
           "518: 0F 27 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 03 00 00 00 00 00 "
           "00 00 01 00 00 00 00 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00 04 00 00 00",
       .state = Running(),
       .switchFlagAfter = 0},
      {.name = "net_requests_518_refused_outside_battle",
       .call =
           [] {
             // The unit is the player's own, so the battle not running is the only reason left to
             // refuse.
             return SendInventoryChange(7001, {1, 2, 3}, GameContainer(1, 2), GameContainer(3, 4));
           }},
      {.name = "net_requests_519_switch_weapon",
       .call = [] { return SendSwitchWeapon(7001); },
       .arrived = Hex({"519:", unit}),
       .battleCalls = {"WaitForServer(1500)"}},
      {.name = "net_requests_519_refused_for_foreign_unit", .call = [] { return SendSwitchWeapon(9999); }},
      {.name = "net_requests_520_shoot_mode_7",
       .call =
           [] {
             // After the cell come the battle's weapon value, 0x1234 written as 34 12, and one
             // byte derived from the action mode: 7 gives 1, 12 gives 2, 16 gives 4, and mode 8 in
             // the last of these rows gives 0.
             return SendShoot(7001, {5, 6});
           },
       .arrived = Hex({"520:", unit, "05 00 06 00 34 12 01"}),
       .state = Mode(7),
       .battleCalls = {"LockInput(500)", "WaitForServer(1500)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_520_shoot_mode_12",
       .call =
           [] {
             return SendShoot(7001, {5, 6});
           },
       .arrived = Hex({"520:", unit, "05 00 06 00 34 12 02"}),
       .state = Mode(12),
       .battleCalls = {"LockInput(500)", "WaitForServer(1500)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_520_shoot_mode_16",
       .call =
           [] {
             return SendShoot(7001, {5, 6});
           },
       .arrived = Hex({"520:", unit, "05 00 06 00 34 12 04"}),
       .state = Mode(16),
       .battleCalls = {"LockInput(500)", "WaitForServer(1500)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_520_shoot_other_mode",
       .call =
           [] {
             // Mode 8 has no code of its own, yet the shot is still sent and has the same side
             // effects, with 0 as the last byte.
             return SendShoot(7001, {5, 6});
           },
       .arrived = Hex({"520:", unit, "05 00 06 00 34 12 00"}),
       .state = Mode(8),
       .battleCalls = {"LockInput(500)", "WaitForServer(1500)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_520_refused_for_foreign_unit",
       .call =
           [] {
             // Mode 7 is accepted for unit 7001 above, so the refusal comes from the unit.
             return SendShoot(9999, {5, 6});
           },
       .state = Mode(7)},
      {.name = "net_requests_521_use_optic",
       .call =
           [] {
             // Carries the cell and the weapon value like a shot, but no mode byte, and it neither
             // locks input nor waits for the server.
             return SendUseOptic(7001, {5, 6});
           },
       .arrived = Hex({"521:", unit, "05 00 06 00 34 12"}),
       .switchFlagAfter = 0},
      {.name = "net_requests_522_use_item",
       .call = [] { return SendUseItem(7001, 0x22, 0x33); },
       .arrived = Hex({"522:", unit, "22 00 00 00 00 00 00 00 33 00 00 00 00 00 00 00"}),
       .battleCalls = {"WaitForServer(1500)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_523_use_bonus",
       .call = [] { return SendUseBonus(7001, 1); },
       .arrived = Hex({"523:", unit, "01 00 00 00"}),
       .battleCalls = {"WaitForServer(1500)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_524_plant_trap",
       .call = [] { return SendPlantTrap(7001, 0x44); },
       .arrived = Hex({"524:", unit, "44 00 00 00 00 00 00 00"}),
       .battleCalls = {"WaitForServer(1500)"},
       .switchFlagAfter = 0},
      {.name = "net_requests_524_refused_for_foreign_unit", .call = [] { return SendPlantTrap(9999, 0x44); }},
      {.name = "net_requests_526_map_mark",
       .call =
           [] {
             // Needs a running battle but no unit. The mark is counted locally, and the
             // weapon-switch flag keeps its value.
             return SendMapMark({7, 8});
           },
       .arrived = "526: 07 00 08 00",
       .state = Running(),
       .mapMarksAfter = 1},
      {.name = "net_requests_526_refused_outside_battle",
       .call =
           [] {
             return SendMapMark({7, 8});
           }},
      {.name = "net_requests_527_use_clan_bonus",
       .call =
           [] {
             // The bonus number takes a single byte, followed by two 8-byte ids and the cell. The
             // foreign unit 9999 is accepted, and no running battle is needed.
             return SendUseClanBonus(5, 9999, 0x66, {1, 2});
           },
       .arrived = "527: 05 0F 27 00 00 00 00 00 00 66 00 00 00 00 00 00 00 01 00 02 00",
       .battleCalls = {"WaitForServer(1500)"},
       .switchFlagAfter = 0},
  };
}

// gtest accepts only letters, digits and underscores here and demands that names be unique, so a
// repeated row name stops the whole test program at start.
std::string RowName(const testing::TestParamInfo<RequestRow>& info) { return info.param.name; }

// Gives each row a signed-in player with storage 5001 and units from 7001 upwards, and a battle in
// which only unit 7001 takes part. Apply then adds what the row asks for, so values set in SetUp
// but not in Apply are the same for the whole table.
class Requests : public RequestFixture, public testing::WithParamInterface<RequestRow> {
 protected:
  void SetUp() override {
    // Overriding SetUp replaces the base version, so the base has to be called by hand before its
    // members are used.
    RequestFixture::SetUp();
    SignIn();
    GameClient& client = GameClient::Instance();
    client.SetStorage(MakeIntrusive<GameContainer>(5001, 100));
    for (int32_t index = 0; index < GameClient::kTeamSize; ++index) {
      client.SetTeamUnit(index, MakeIntrusive<Unit>(7001 + index, 5001));
      client.SetUnitContainer(index, MakeIntrusive<GameContainer>(7001 + index, 20));
    }
    auto unit = MakeIntrusive<GameUnit>();
    // This is a second Unit object with the same id as the first team unit, so the match between
    // team and battle is by id and not by pointer.
    unit->SetUnit(MakeIntrusive<Unit>(7001, 5001));
    battleUnit_ = unit;
    battle_->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{unit});
    // The two bytes differ, so the expected 34 12 also proves the byte order.
    battle_->weaponValue = 0x1234;
    battle_->weaponSwitchFlag = 1;
  }

  void Apply(const BattleState& state) {
    const auto now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
    battle_->running = state.running;
    // The start is reckoned back from the timer's present value, so a row states an age such as
    // 4999 ms and does not depend on when the test runs.
    battle_->startTime = now - state.startAgoMs;
    battle_->turnOwner = state.turnOwner;
    battle_->overlayFlag = state.overlay;
    battle_->actionMode = state.actionMode;
    // With the move points at 0 the row's number is all the unit has, and Points(0) really means
    // none.
    battleUnit_->GetState().moveActionPoints = 0;
    battleUnit_->GetState().commonActionPoints = state.actionPoints;
  }

  // Kept beside the manager so that Apply can set the unit's points without looking it up.
  IntrusivePtr<GameUnit> battleUnit_;
};

TEST_P(Requests, SendOrRefuse) {
  const RequestRow& row = GetParam();
  if (row.arrange != nullptr) row.arrange();
  Apply(row.state);
  // Whatever the arranging step made the screens and the battle record is dropped, so the lists
  // hold the request's own calls.
  screens_->calls.clear();
  battle_->calls.clear();
  // Rows with screen calls show where the send comes among them.
  if (!row.screenCalls.empty()) OutgoingObserver::Set(std::make_shared<SendCallRecorder>(screens_->calls));
  // Taken directly before the call, so requests from signing in or arranging stay out of the
  // comparison.
  const size_t mark = Mark();

  const bool sent = !row.arrived.empty();
  // Unless the row says otherwise, the answer must match whether a request is expected to arrive.
  EXPECT_EQ(row.call(), row.answer.value_or(sent));
  EXPECT_EQ(screens_->calls, row.screenCalls);
  // The observer is shared by the whole process. It is removed before the marker request can be
  // recorded as well, and before the next row runs.
  OutgoingObserver::Set(nullptr);

  std::vector<std::string> expected;
  // The marker is a request 103 with a body of its own and must come last. A refused row therefore
  // expects the marker alone, and an unwanted request would show up in front of it.
  if (sent) expected.push_back(row.arrived);
  expected.push_back(std::string("103: ") + kMarkerBodyHex);
  EXPECT_EQ(RequestsUpToMarker(mark), expected);
  EXPECT_EQ(battle_->calls, row.battleCalls);
  EXPECT_EQ(battle_->weaponSwitchFlag, row.switchFlagAfter);
  EXPECT_EQ(battle_->turnOwner, row.turnOwnerAfter < 0 ? row.state.turnOwner : row.turnOwnerAfter);
  // Ending the turn also takes down the overlay flag. A refusal keeps it: the row with turn owner
  // 9999 starts with true and must end with true.
  EXPECT_EQ(battle_->overlayFlag, row.turnOwnerAfter == 0 ? false : row.state.overlay);
  EXPECT_EQ(battle_->mapMarkCount, row.mapMarksAfter);
  if (row.verify != nullptr) row.verify();
}

// A row can be run alone under a name such as
// ById/Requests.SendOrRefuse/net_requests_112_open_shop.
INSTANTIATE_TEST_SUITE_P(ById, Requests, testing::ValuesIn(Rows()), RowName);

// Without a connection a builder answers false, logs the send's failure and keeps its side effects.
class OfflineRequests : public RequestFixture {};

TEST_F(OfflineRequests, FailTheSendButKeepTheirSideEffects) {
  // Nobody signs in here, so the player and his unit ids are set by hand; without them unit 7001
  // would count as foreign and be refused before the send.
  auto player = MakeIntrusive<Player>(0, "Alpha1");
  player->id = kOwnPlayerId;
  player->unitIds = {7001, 7002, 7003};
  GameClient::Instance().SetPlayer(player);
  auto unit = MakeIntrusive<GameUnit>();
  unit->SetUnit(MakeIntrusive<Unit>(7001, 5001));
  unit->GetState().commonActionPoints = 5;
  battle_->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{unit});
  battle_->running = true;
  battle_->turnOwner = kOwnPlayerId;
  battle_->overlayFlag = true;
  battle_->weaponSwitchFlag = 1;

  EXPECT_FALSE(SendMoveRoute(7001, {{3, 4}}, 1));
  // Works only because the turn owner above is the player; the call then clears both the turn and
  // the overlay flag.
  EXPECT_FALSE(SendEndTurn());
  EXPECT_FALSE(SendMapMark({7, 8}));
  EXPECT_FALSE(SendOpenContainer(7001, 0x77));

  // The route gives the first entry, ending the turn the second and opening the container the last
  // two. The map mark leaves no call, only its count.
  EXPECT_EQ(battle_->calls,
            (Calls{"LockInput(1500)", "CloseOverlayScreens", "LockInput(7000)", "WaitForServer(7000)"}));
  EXPECT_EQ(battle_->weaponSwitchFlag, 0);
  EXPECT_EQ(battle_->turnOwner, 0);
  EXPECT_FALSE(battle_->overlayFlag);
  EXPECT_EQ(battle_->mapMarkCount, 1);
  // Four lines for four calls show that each got past its own checks and failed at the send.
  EXPECT_EQ(log_->CountLines("Cannot send data: game is not connected to server"), 4);
}

class EnterLocationRequest : public RequestFixture {};

// The table uses a fixed machine id for request 103; this test uses the real one of the computer
// it runs on, so the expected bytes have to be computed.
TEST_F(EnterLocationRequest, CarriesThePlayerAndTheMachine) {
  SignIn();
  const auto machine = static_cast<int64_t>(MachineId());
  GameClient::Instance().SetMachineId(machine);
  const size_t mark = Mark();
  log_->lines.clear();

  ASSERT_TRUE(SendEnterLocation(0x1122334455667788));

  // The request arrives by way of tasks, so these are pumped until something shows up; comparing
  // at once could find an empty list.
  ASSERT_TRUE(PumpTasksUntil([&] { return !GameRequestsSince(mark).empty(); }));
  std::array<uint8_t, 8> machineBytes{};
  // Splits the id low byte first, the order in which the location 0x1122334455667788 also appears,
  // from 88 to 11.
  for (size_t i = 0; i < machineBytes.size(); ++i)
    machineBytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(machine) >> (8 * i));
  EXPECT_EQ(GameRequestsSince(mark),
            (std::vector<std::string>{"103: 88 77 66 55 44 33 22 11 " +
                                      testpeer::ToHex(machineBytes.data(), machineBytes.size()) + " 00"}));
  // The body has 17 bytes, 8 for the location, 8 for the machine and 1 at the end; the logged size
  // is two more.
  EXPECT_TRUE(log_->HasLine(" --> command: 103, size: 19"));
}

}  // namespace qlx::test::request_table
