/*
 * Turns a received start body into a running battle. Start parses the whole body first, and on a
 * parse failure or an unknown map setting AbortStart resets the session and shows a popup. After
 * that it fills the session's members in dependency order: times and parameters, screen, script,
 * map, log, units, map objects, then sound, birds and pets. SetUpUnits and PostStartMessages read
 * members that Start has already set, so they can't be moved earlier. The random generator is
 * seeded from the body before the map is generated.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/battle/BattleHintFlags.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BirdCounts.h"
#include "client/battle/BirdManager.h"
#include "client/battle/GameScreen.h"
#include "client/battle/MarkManager.h"
#include "client/battle/SoundSurround.h"
#include "client/battle/SoundSurroundStore.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPet.h"
#include "client/battle/VisualPetManager.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/handlers/HandlerSupport.h"
#include "client/settings/UserConfig.h"
#include "client/settings/UserConfigSettings.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/files/Paths.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/LogTargetDebug.h"
#include "engine/core/log/LogTargetFile.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapDynamicObjectManager.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"
#include "game/battle/TeamColors.h"
#include "game/battle/TrapManager.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDataStorage.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

// Masks for the battle's options word. The two kPlayerFlag constants below belong to a different
// field, Player::flags, so the two groups must not be mixed.
constexpr uint16_t kFlagTournament = 0x0004;
constexpr uint16_t kFlagFame = 0x0010;
constexpr uint16_t kFlagAttack = 0x0020;
constexpr uint16_t kFlagMayLeave = 0x0200;
constexpr uint16_t kFlagNoClanFeatures = 0x0100;
constexpr uint16_t kPlayerFlagMale = 0x8000;
constexpr int32_t kSpectatorStatus = 3;
// Own player flag: every player's pet comes along.
constexpr uint16_t kPlayerFlagPets = 0x0080;
constexpr uint16_t kPetFaceId = 9000;
constexpr int8_t kTutorialGame = 0;
constexpr int32_t kSelectLayer = 4;
// Compared with the elapsed milliseconds sent in the start body: 29999 still qualifies for the
// leave offer, 30000 does not.
constexpr int64_t kLeaveOfferWindowMs = 30000;
constexpr uint32_t kEnemyShadow = 0xFF900000u;
constexpr uint32_t kPlainShadow = 0xFF000000u;
constexpr uint32_t kUnknownTeamShadow = 0xFFFFFFFFu;
constexpr int32_t kEnemyRelation = 2;
constexpr int32_t kAllyRelation = 1;
// Relation 0 marks an own unit. SwitchWeapon tests for the same value as a literal 0, so changing
// it here alone would block weapon switching.
constexpr int32_t kStartOwnRelation = 0;
constexpr int32_t kAllMoney = 0;
constexpr int32_t kExperienceStat = 0;
constexpr const char* kSelectNodeFile = "/-object/select.xml";
constexpr const char* kStartSound = "/sound/combatstarted.ogg";

// Battle start times use this system clock, while the toolbar's packet hold uses the game timer.
// Values from the two must not be compared.
int64_t StartSystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// An index without an entry in the colour table yields the fallback, so callers need no range
// check.
uint32_t TeamColourOr(int32_t index, uint32_t fallback) { return TeamColors::Find(index).value_or(fallback); }

// Without a loaded configuration marks are shown.
bool ShowAllMarks() {
  UserConfig* config = UserConfig::Peek();
  return config == nullptr || config->GetSettings().showMarkFlag;
}

// A missing player, a clan id of 0 or absent clan data counts as having no features, so clanless
// players never get the notice about disabled features.
bool OwnClanHasActiveFeatures() {
  const GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const IntrusivePtr<ClanData>& clan = client.GetClanData();
  if (!player || player->clanId == 0 || !clan) return false;
  std::vector<int16_t> active;
  clan->features.CollectActive(2, active);
  clan->features.CollectActive(1, active);
  return !active.empty();
}

}  // namespace

// Start calls this for failures after battleRunning is set, so the session is reset before the
// client is unpaused and the popup appears. The setting id is 0 when there was no body to read it
// from.
void BattleSession::AbortStart(const std::string& reason, uint16_t settingId) {
  LogLine(LogLevel::Error) << "BattleSession::Start: " << reason;
  Reset();
  GameClient::Instance().SetPaused(false);
  ScreenPortRegistry::Get().ShowMessagePopup(
      Utf8ToWide("Battle start failed.\nSetting id: " + std::to_string(settingId)), true, true);
}

void BattleSession::OpenBattleLog(int64_t gameId, int32_t seed, uint32_t checksum) {
  const std::u16string& storage = Core::Instance().GetStorageFolder();
  const std::u16string current = JoinPath(storage, u"game.txt");
  const std::u16string old = JoinPath(storage, u"game_old.txt");
  // The old file goes first so that its name is free for the rename. The rename in turn must
  // precede the new file target, which reuses the name game.txt. One earlier battle's log is kept
  // this way.
  DeleteFileByName(old);
  RenameFile(current, old);
  auto log = std::make_shared<Log>();
  log->AddTarget(MakeSharedLogTargetFile(current, true));
  log->AddTarget(MakeSharedLogTargetDebug());
  LogHolder& holder = LogHolder::Instance();
  // The new log is swapped in under the holder's lock, fully equipped with its targets. The GameID
  // line below is written after the swap, so it opens this battle's log.
  holder.Lock();
  holder.SetLog(log);
  holder.Unlock();
  LogLine(LogLevel::Info) << "GameID: " << gameId << ", seed: " << seed << ", crc: " << checksum;
}

// Works in three steps: containers and the own team, then the free-for-all test, then relations
// and looks. The last step needs the results of the first two. It expects turnManager,
// clanStorage, isSpectator and ownTeam to be set. Run it once per unit list, because clan perk
// stats are added to the unit's stats and a second run would add them again.
void BattleSession::SetUpUnits(const std::vector<IntrusivePtr<GameUnit>>& units) {
  GameClient& client = GameClient::Instance();
  for (const IntrusivePtr<GameUnit>& unit : units) {
    if (!client.IsOwnUnit(unit->GetUnitId())) {
      // Units of other players get an empty container of their own, so code that asks for a
      // container finds one for every unit.
      unit->SetContainer(MakeIntrusive<GameContainer>());
      continue;
    }
    // Start passes the team of the own player's entry, or 0 when there is none. In the latter case
    // the first own unit in the list decides it.
    if (ownTeam == 0) ownTeam = unit->GetTeam();
    const int32_t slot = client.FindTeamUnit(unit->GetUnitId());
    // An own unit without a slot in the client's team has nothing to share, so it gets a private
    // container.
    if (slot < 0) {
      unit->SetContainer(MakeIntrusive<GameContainer>());
      continue;
    }
    // The slot's container is shared, so the battle's item changes show in both.
    IntrusivePtr<GameContainer> container = client.GetUnitContainer(slot);
    // A slot without a container receives a new one that is also stored in the client, which keeps
    // the sharing intact.
    if (!container) {
      container = MakeIntrusive<GameContainer>();
      client.SetUnitContainer(slot, container);
    }
    unit->SetContainer(container);
    // The slot now refers to the unit record read from the start body, the same one the battle
    // unit holds.
    client.SetTeamUnit(slot, unit->GetUnit());
  }

  std::set<int8_t> teams;
  freeForAll = true;
  for (const IntrusivePtr<PlayerItem>& item : turnManager->GetPlayers()) {
    // Inserting a team twice fails, which proves two players are allied. Teams 1, 2, 3 leave
    // freeForAll true; teams 1, 2, 1 clear it at the third player.
    if (!teams.insert(item->team).second) {
      freeForAll = false;
      break;
    }
  }

  for (const IntrusivePtr<GameUnit>& unit : units) {
    if (clanStorage) {
      if (const IntrusivePtr<ClanData> clan = clanStorage->FindById(int16_t(unit->GetClanId())))
        unit->GetStats().Add(clan->perkStats);
    }
    // Own units are tested first because they also share ownTeam and would otherwise be classed as
    // allies.
    const int32_t relation = client.IsOwnUnit(unit->GetUnitId()) ? kStartOwnRelation
                             : unit->GetTeam() == ownTeam        ? kAllyRelation
                                                                 : kEnemyRelation;
    unit->SetRelation(relation);
    const IntrusivePtr<PlayerItem> owner = turnManager->FindPlayerOfUnit(unit->GetUnitId());
    // A unit without an owning player keeps its perks and relation, but gets no placement,
    // colours, name or tutorial call.
    if (!owner) continue;
    const bool male = owner->player && (owner->player->flags & kPlayerFlagMale) != 0;
    unit->SetFlag(male ? 1 : 0);
    unit->MoveTo(CellPoint(-1, -1), -1);
    unit->ChangeHitPoints(0);
    auto* visual = dynamic_cast<VisualUnit*>(unit->GetVisual().get());
    if (visual == nullptr) continue;
    if (relation != kStartOwnRelation) visual->SetTeamColor(TeamColourOr(owner->colour, kUnknownTeamShadow));
    uint32_t shadow = relation == kEnemyRelation ? kEnemyShadow : kPlainShadow;
    // A spectator has no enemies, so shadows tell sides apart instead. In a free-for-all each
    // player's colour is used; with real teams the team number itself is the colour index, giving
    // allies the same shadow.
    if (isSpectator) shadow = TeamColourOr(freeForAll ? owner->colour : owner->team, kUnknownTeamShadow);
    visual->SetShadowColor(shadow);
    visual->SetText(owner->player ? Utf8ToWide(owner->player->GetNick()) : std::u16string());
    OnTutorialEquip(unit);
  }
}

void BattleSession::PostStartMessages() {
  const uint16_t flags = gameParams.options;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  const bool ownBattle = player && player->GetNick() == gameParams.title;
  if ((flags & kFlagTournament) != 0) PostSystemMessage("$sd", u"$hierarchy.tournament.battle_valid_hint");
  if ((flags & kFlagFame) != 0) PostSystemMessage("$sd", u"$hierarchy.fame.battlefame");
  // Options 0x0020 alone give this notice. Options 0x0220 also carry the may-leave bit, so the
  // notice is dropped and Start considers the leave offer instead. The player whose nick equals
  // the battle title sees neither.
  if ((flags & kFlagAttack) != 0 && (flags & kFlagMayLeave) == 0 && !isSpectator && !ownBattle)
    PostSystemMessage("$sd", u"$hierarchy.attack.cannotevade");
  if (!clanFeaturesAllowed && OwnClanHasActiveFeatures())
    PostSystemMessage("$sd", u"$hierarchy.ClanFeatures.disabled");
}

// Returns true once the battle is fully built, false after an abort. Everything is read from the
// body in a fixed order: parameters, clans, turn data, units, hot item ids, checksum, elapsed
// time. Moving any read shifts all that follow.
bool BattleSession::Start() {
  Reset();
  GameClient& client = GameClient::Instance();
  Core& core = Core::Instance();
  client.CloseActivities(0);
  if (!core.IsActive()) client.SetWindowAttention(true);
  // The handler looks the session up when it fires rather than capturing this, so it stays valid
  // after the session is gone. With no session it answers true.
  core.SetQuitHandler([] {
    BattleSession* session = BattleSession::Peek();
    return session == nullptr || session->OnExitRequest();
  });
  battleRunning = true;

  const IntrusivePtr<MemoryFile> body = startBody;
  // The body is consumed once. A second call without a new body ends in the abort below. Reset
  // above has to leave startBody alone for this to work.
  startBody = nullptr;
  if (!body) {
    AbortStart("no start body", 0);
    return false;
  }
  GameParams params;
  const bool paramsRead = params.Read(body);
  clanStorage = MakeIntrusive<ClanDataStorage>();
  const bool clansRead = paramsRead && clanStorage->Read(body);
  // After a failed read a default turn manager is still created, so the player lookup below has an
  // object to call.
  turnManager = clansRead ? MakeIntrusive<GameTurnManager>(body) : MakeIntrusive<GameTurnManager>();
  markManager = MakeIntrusive<MarkManager>(ShowAllMarks());
  const IntrusivePtr<Player>& ownPlayer = client.GetPlayer();
  const IntrusivePtr<PlayerItem> ownItem = ownPlayer ? turnManager->FindPlayer(ownPlayer->id) : nullptr;
  isSpectator = ownItem && ownItem->status == kSpectatorStatus;

  BaseFile& stream = *body;
  std::vector<IntrusivePtr<GameUnit>> units;
  uint16_t unitCount = 0;
  if (clansRead) stream >> unitCount;
  // The error test ends the loop early on a truncated body, whatever count was announced. A failed
  // unit marks the stream itself, so the common check further down catches it.
  for (uint16_t i = 0; i < unitCount && !stream.HasReadError(); ++i) {
    auto unit = MakeIntrusive<GameUnit>();
    if (!unit->Read(body)) {
      stream.SetReadError();
      break;
    }
    units.push_back(unit);
  }
  hotItemIds.clear();
  uint16_t hotCount = 0;
  stream >> hotCount;
  for (uint16_t i = 0; i < hotCount && !stream.HasReadError(); ++i) {
    int64_t id = 0;
    stream >> id;
    if (!stream.HasReadError()) hotItemIds.insert(id);
  }
  uint32_t checksum = 0;
  int64_t elapsed = 0;
  stream >> checksum >> elapsed;
  // A start in the future would hold the leave offer open.
  elapsed = std::max<int64_t>(elapsed, 0);

  // All read failures meet here, before the screen, map or log exists. The battle members below
  // are filled from a completely read body.
  if (!paramsRead || !clansRead || stream.HasReadError()) {
    AbortStart("truncated start body", params.mapSettingId);
    return false;
  }
  const IntrusivePtr<MapSetting> setting = MapDataRepository::Instance().FindMapSetting(params.mapSettingId);
  if (!setting) {
    AbortStart("unknown map setting", params.mapSettingId);
    return false;
  }

  startReceivedTime = StartSystemNow();
  // Moves the start back to when the battle really began: received at 100000 with 12000 elapsed
  // gives 88000.
  battleStartTime = startReceivedTime - elapsed;
  mapCrc = checksum;
  gameParams = params;
  clanFeaturesAllowed = (params.options & kFlagNoClanFeatures) == 0;

  gameScreen = MakeIntrusive<GameScreen>();
  GUIManager::Instance().PushScreen(gameScreen, 0, true);

  if (setting->scriptElement) {
    script = MakeIntrusive<GameScript>(setting->scriptElement.get());
    // Tutorial triggers are hooked up for this game type alone; other battles run their script
    // without the callback. Like the quit handler, it looks up the session at firing time.
    if (params.gameType == kTutorialGame) {
      script->SetCallback([](GameScript& fired, const std::string& name) {
        if (BattleSession* session = BattleSession::Peek()) session->RegisterTutorialTriggers(fired, name);
      });
    }
  }

  SeededRandom random;
  // Seeding must come before Generate, which draws on this generator to build the map and fill
  // objects.
  random.Seed(static_cast<uint32_t>(params.seed));
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  IntrusivePtr<Map> map = setting->Generate(random, objects, params.options);
  // If generation yields nothing, a plain map of the setting's size stands in, so the visual map
  // and object manager get a valid pointer.
  if (!map) map = MakeIntrusive<Map>(setting->width, setting->height);
  visualMap = MakeIntrusive<VisualMap>(map);

  OpenBattleLog(params.id, params.seed, checksum);

  trapManager = MakeIntrusive<TrapManager>();
  unitManager = MakeIntrusive<GameUnitManager>(units);
  ownTeam = ownItem ? ownItem->team : int8_t{0};
  SetUpUnits(units);

  const bool noExperience = ownPlayer && ownPlayer->statistics[kExperienceStat] == 0;
  // Hints are on for a player whose experience statistic is 0, in any game type, and for everyone
  // playing a tutorial, but not for its spectators.
  const bool hinted = noExperience || (params.gameType == kTutorialGame && !isSpectator);
  BattleHintFlags& hints = BattleHintFlags::Instance();
  hints.containerHintEnabled = hinted;
  hints.enemyHintEnabled = hinted;

  // Comes after SetUpUnits because that call may still change ownTeam from 0.
  mapObjectManager = MakeIntrusive<MapDynamicObjectManager>(ownTeam, map, objects);
  if (gameScreen) gameScreen->UpdatePlayerList();

  selectNode = SceneRepository::Instance().CreateNode(kSelectNodeFile, 0);
  if (selectNode) {
    selectNode->SetLayer(kSelectLayer, true);
    if (const IntrusivePtr<SceneNode>& root = BattleMapView::Instance().GetRoot()) root->AddChild(selectNode);
  }

  SetActionMode(0, 0);
  RebuildFog(true);

  if (!isSpectator) SoundPlayerRegistry::Get().play(kStartSound);
  soundSurround = SoundSurroundStore::Instance().Get(*setting);
  if (soundSurround) soundSurround->Reset();
  birdManager = MakeIntrusive<BirdManager>();
  const CellPoint viewSize(BattleMapView::Instance().GetWidth(), BattleMapView::Instance().GetHeight());
  const int32_t birdsPerKind =
      BirdCounts(viewSize.x, viewSize.y, static_cast<int32_t>(setting->enabledBirds.size()));
  for (const int32_t kind : setting->enabledBirds) birdManager->Spawn(kind, birdsPerKind);
  petManager = MakeIntrusive<VisualPetManager>();
  if (ownPlayer && (ownPlayer->flags & kPlayerFlagPets) != 0) {
    for (const IntrusivePtr<PlayerItem>& item : turnManager->GetPlayers()) {
      // Spectators are listed among the players but bring no pet.
      if (!item || !item->player || item->status == kSpectatorStatus) continue;
      petManager->Add(MakeIntrusive<VisualPet>(item->player->id, kPetFaceId));
    }
  }

  PostStartMessages();

  const bool ownBattle = ownPlayer && ownPlayer->GetNick() == params.title;
  // Leaving must be affordable: either attackValue1 is above 0 or the player's money covers
  // attack_tax2.
  const bool canPay = ownPlayer && (ownPlayer->attackValue1 > 0 ||
                                    ownPlayer->GetMoney(kAllMoney) >= GameSettings::Instance().attack_tax2);
  leavePopupPending = (params.options & kFlagAttack) != 0 && (params.options & kFlagMayLeave) != 0 &&
                      !isSpectator && elapsed < kLeaveOfferWindowMs && !ownBattle && canPay;
  return true;
}

}  // namespace qlx
