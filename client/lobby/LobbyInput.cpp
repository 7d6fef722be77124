/*
 * Runs the lobby's work for one input pass: it samples mouse and keys, reacts to changes against
 * the previous sample, then starts timed effects and tips and handles the world map. Samples, tab
 * records and most timers live in the LobbyInputHook singleton, while one-time hints are
 * remembered in the user settings. Sampling has to come first, since the later steps compare the
 * current and previous values. The first pass only records the tabs and checks the welcome, so
 * effects and tab hints begin with the second.
 */
#include "client/lobby/LobbyInput.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/lobby/LobbyInputHook.h"
#include "client/lobby/LobbyInputRules.h"
#include "client/lobby/LobbyPopups.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/requests/AccountRequests.h"
#include "client/settings/UserConfig.h"
#include "client/social/globalmap/GlobalMapManager.h"
#include "client/social/globalmap/GlobalMapView.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "game/model/Player.h"
#include "game/model/ServerTime.h"

namespace qlx {

namespace {

constexpr int32_t kDragCursor = 2;
// This tab's number, as LobbyTabHelpOf receives it; the hint's own flag index is a different
// number, 7.
constexpr int32_t kLobbyHelpTabClan = 5;
constexpr size_t kLobbyWelcomeFlag = 0;
constexpr size_t kLobbyGameMinutesStat = 8;
constexpr int32_t kLobbyInputPopupFont = 1;

int64_t LobbyInputNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// An effect node of the file on the layer at the world position, started at once.
void StartLobbyEffect(const char* file, int32_t layer, const Vector3f& at) {
  const IntrusivePtr<SceneNode> effect = SceneRepository::Instance().CreateNode(file, 0);
  if (!effect) {
    LogLine(LogLevel::Warning) << "LobbyInput: no node " << file;
    return;
  }
  effect->SetLayer(layer, true);
  effect->SetPosition(at, true);
  // Layer, position and start are set before the node is registered, so it does not enter the
  // scene at a default place.
  effect->SetStartDelay(0, false);
  NodeGraphRegistry::Get().Register(effect.get(), true, true);
}

int16_t LobbyMouseAxis(int32_t value) {
  // Clamps before narrowing: 40000 becomes 32767, whereas a bare cast would wrap it to -25536.
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

void PostLobbySystemMessage(const std::u16string& key) {
  MessageList::Instance().Push(MakeIntrusive<MSGData>(std::string(), "$sd", Localize(key),
                                                      static_cast<int64_t>(GetFileTimeNow(true))));
}

}  // namespace

GlobalMapClick GlobalMapClickOf(const LocationArea* area, const IntrusivePtr<Player>& player,
                                int16_t currentArea, int64_t serverNow) {
  // A click on no area, or on the area the player is already in, is ignored without a message.
  if (!area || !player || static_cast<int16_t>(area->id) == currentArea) return GlobalMapClick::kNothing;
  const bool moderator = (player->flags & GlobalMapView::kModeratorFlags) != 0;
  // Both level limits are inclusive. Moderators skip this range but still have to pass CanEnter
  // below.
  const bool inRange =
      player->level >= area->MinLevel() && player->level <= static_cast<int16_t>(area->requiredLevelMax);
  if (!area->CanEnter(player) || !(moderator || inRange)) return GlobalMapClick::kCannotEnter;
  // Checked after the entry rules, so a player who may not enter hears that and not the waiting
  // time. A start exactly kOutpostEnterSeconds away already lets players in.
  if (!moderator && area->blockpost &&
      area->blockpost->SecondsUntilStart(serverNow) > GlobalMapView::kOutpostEnterSeconds)
    return GlobalMapClick::kOutpostClosed;
  return GlobalMapClick::kEnter;
}

// The number beside each key is an index into the settings' screenDescriptions, where 0 belongs to
// the welcome. Tabs without a hint return an empty value, whose null key ShowTabHelp tests.
LobbyTabHelp LobbyTabHelpOf(int32_t tab) {
  switch (tab) {
    case kLobbyTabGameList:
      return {u"$hierarchy.hintpopup.tab_gamelist", 4};
    case kLobbyTabNewGame:
      return {u"$hierarchy.hintpopup.tab_newgame", 5};
    case kLobbyTabUnits:
      return {u"$hierarchy.hintpopup.tab_units", 6};
    case kLobbyHelpTabClan:
      return {u"$hierarchy.hintpopup.tab_clan", 7};
    case kLobbyTabRatings:
      return {u"$hierarchy.hintpopup.tab_rank", 8};
    case kLobbyTabLocation:
      return {u"$hierarchy.hintpopup.tab_location", 9};
    default:
      return {};
  }
}

void LobbyInput::ProcessInput() {
  const int64_t now = LobbyInputNow();
  Sample();
  LobbyInputHook& hook = LobbyInputHook::Instance();
  // Reads and clears the flag in one step, so this branch runs once until something sets
  // firstInput again.
  if (std::exchange(hook.firstInput, false)) {
    CheckWelcome();
    RecordTabs(false);
  } else {
    RecordTabs(true);
    ShowTabHelp();
  }
  // Compares two samples, which lets a held key be told apart from a new press; a new press acts
  // as a click on the say button.
  if (ReturnPressed(hook.key, hook.previousKey)) {
    if (const IntrusivePtr<GUIComponent> say = screen_.GetRoot()->FindComponent("saybutton", true))
      say->FireClick(true);
  }
  screen_.Refresh(false);
  screen_.UpdateRandomGamePanel(false);
  ShowStar(now);
  ShowGameTip(now);
  FlashMarket(now);
  ProcessGlobalMap();
}

void LobbyInput::OnActivate() {}

void LobbyInput::Sample() {
  const PointerSample& sample = screen_.Sample();
  LobbyInputHook& hook = LobbyInputHook::Instance();
  // Each old value is saved before the new one overwrites it. Swapping the order would make both
  // equal, and no click, drag or key press would be noticed.
  hook.previousMouse = hook.mouse;
  hook.mouse = CellPoint(LobbyMouseAxis(sample.mouseX), LobbyMouseAxis(sample.mouseY));
  hook.previousLeft = hook.left;
  hook.left = sample.left;
  hook.previousKey = hook.key;
  hook.key = sample.key;
}

void LobbyInput::CheckWelcome() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  bool& shown = UserConfig::Instance().GetSettings().screenDescriptions[kLobbyWelcomeFlag];
  // The stored flag is overwritten, so the statistic alone decides: 0 minutes or no player shows
  // the welcome, 1 minute or more does not.
  shown = player && player->statistics[kLobbyGameMinutesStat] > 0;
  if (shown) return;
  shown = true;
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInfo);
  popup->SetMessage(Localize(u"$hierarchy.gamehint.welcome"), kLobbyInputPopupFont, 0);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

void LobbyInput::RecordTabs(bool effects) {
  LobbyInputHook& hook = LobbyInputHook::Instance();
  for (int32_t tab = 0; tab < kLobbyTabCount; ++tab) {
    const IntrusivePtr<GUIComponent> button = screen_.GetTabButton(tab);
    const bool visible = button && button->IsVisible();
    bool& recorded = hook.tabVisible[static_cast<size_t>(tab)];
    // Acts on changes only. A tab that disappears is recorded too, so its next appearance gets the
    // effect again.
    if (visible == recorded) continue;
    recorded = visible;
    if (effects && visible)
      StartLobbyEffect(kSheetAppears, kEffectLayer,
                       button->GetWorldPosition() + Vector3f(0.0f, 0.0f, -10.0f));
  }
}

void LobbyInput::ShowTabHelp() {
  const LobbyTabHelp help = LobbyTabHelpOf(LobbyState::Instance().GetCurrentTab());
  if (help.key == nullptr) return;
  // A reference into the settings, so setting it below keeps this tab's hint from opening on later
  // passes.
  bool& shown = UserConfig::Instance().GetSettings().screenDescriptions[static_cast<size_t>(help.flag)];
  if (shown) return;
  shown = true;
  screen_.GetPopups().OpenTabHint(Localize(help.key));
}

void LobbyInput::ShowStar(int64_t now) {
  LobbyAttentionMarker& marker = screen_.GetAttentionMarker();
  if (!StarDue(marker.size, marker.tab, LobbyState::Instance().GetCurrentTab(), now, marker.time)) return;
  // Starts the gap to the next star, even if the effect's node cannot be created.
  marker.time = now;
  const Vector2i at =
      StarPoint(Vector2i(static_cast<int32_t>(marker.position.x), static_cast<int32_t>(marker.position.y)),
                marker.size);
  StartLobbyEffect(kStar, screen_.GetLayer(),
                   Vector3f(static_cast<float>(at.x), static_cast<float>(at.y), -100.0f));
}

void LobbyInput::ShowGameTip(int64_t now) {
  LobbyInputHook& hook = LobbyInputHook::Instance();
  const GameTipChoice tip = ChooseGameTip(now, hook.lastGameTip, Localize(u"$hierarchy.gametip.count"));
  if (!tip.due) return;
  hook.lastGameTip = now;
  MessageList& queue = MessageList::Instance();
  // A due tip with rule 0 posts no rule, yet the trade warning below still goes out. Rule 7 would
  // use the key ending in rule7.
  if (tip.rule > 0) {
    const std::u16string key = u"#{warning16}$hierarchy.gametip.rule" + WidenString(std::to_string(tip.rule));
    queue.Push(MakeIntrusive<MSGData>(std::string(), "$sd", Localize(key), 0));
  }
  if (GameClient::Instance().GetMessageManager().FindChannel("$t"))
    queue.Push(MakeIntrusive<MSGData>(std::string(), "$t", Localize(u"$hierarchy.msg.tradewarn"), 0));
}

void LobbyInput::FlashMarket(int64_t now) {
  LobbyInputHook& hook = LobbyInputHook::Instance();
  const IntrusivePtr<GUIComponent> button = screen_.GetRoot()->FindComponent("marketbutton", true);
  const IntrusivePtr<MarketPage>& page = GameClient::Instance().GetMarketPage();
  // A null button is passed as not visible. MarketFlashDue must refuse in that case, because the
  // button is used without a check from here on.
  if (!MarketFlashDue(now, hook.lastMarketFlash, button && button->IsVisible(), page && page->FindFirstWon()))
    return;
  // Stamped before the node test, so a button without a node also waits out the gap instead of
  // trying on every pass.
  hook.lastMarketFlash = now;
  const IntrusivePtr<KeyframeNode>& parent = button->GetNode();
  if (!parent) return;
  auto flash = MakeIntrusive<SceneNode>();
  // Takes the parent's timer before Now() is read below, so the fade is reckoned on the same clock
  // as the button.
  flash->SetTimer(parent->GetTimer(), true, true);
  flash->SetVisualProperties(VisualProperties(button->GetWidth(), button->GetHeight(), -1.0f, -1.0f));
  flash->SetColor(kFlashColour);
  flash->SetLayer(parent->GetLayer(), true);
  flash->SetPositionXYZ(0.0f, 0.0f, -0.1f);
  flash->SetLifetime(kFlashMs);
  // The keyframe lies kFlashMs ahead, equal to the lifetime, so the colour reaches kFlashFaded
  // just as the flash ends.
  auto fade = MakeIntrusive<Keyframe>(flash->Now() + kFlashMs);
  fade->SetColor(kFlashFaded);
  flash->AddKeyframe(fade);
  parent->AddChild(flash);
}

void LobbyInput::ProcessGlobalMap() {
  LobbyInputHook& hook = LobbyInputHook::Instance();
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<GlobalMapManager>& map = screen_.GetGlobalMap();
  if (client.IsBusy() || LobbyState::Instance().GetCurrentTab() != kLobbyTabLocation || !map) return;
  const CellPoint mouse = hook.mouse;
  // True for the single pass in which the button goes up.
  const bool released = hook.previousLeft && !hook.left;
  if (map->IsPointInView(mouse)) {
    if (hook.left) {
      // The button must have been down in the previous sample too, so pointer travel before the
      // press does not shift the map.
      if (hook.previousLeft && mouse != hook.previousMouse) {
        const Vector2f move = MapDragMove(mouse.x - hook.previousMouse.x, mouse.y - hook.previousMouse.y);
        // Following is turned off before the centre moves, so that it does not work against the
        // drag.
        map->SetFollow(false);
        const Vector2f centre = map->GetViewCenter();
        map->SetViewCenter(Vector2f(centre.x + move.x, centre.y + move.y));
        screen_.SetCursor(kDragCursor);
        // A drag disarms the click, so letting go after moving the map does not send the player to
        // the area under the pointer.
        hook.mapClickArmed = false;
      }
    } else if (released && hook.mapClickArmed) {
      const CellPoint cell = map->ScreenToCell(mouse);
      const IntrusivePtr<LocationArea> area = LocationManager::Instance().FindByPosition(cell.x, cell.y);
      const IntrusivePtr<Player>& player = client.GetPlayer();
      switch (GlobalMapClickOf(area.get(), player, player ? player->area : 0, ServerNow())) {
        case GlobalMapClick::kEnter:
          // kEnter is returned only for a non-null area, so area->id needs no test of its own.
          SendChangeArea(static_cast<int16_t>(area->id));
          break;
        case GlobalMapClick::kOutpostClosed:
          PostLobbySystemMessage(u"$hierarchy.blockpost.entererror");
          break;
        case GlobalMapClick::kCannotEnter:
          PostLobbySystemMessage(u"$hierarchy.msg.cant_enter_location");
          break;
        case GlobalMapClick::kNothing:
          break;
      }
    } else {
      // The hover cell follows the pointer only while the button is up and no click is being
      // handled.
      map->SetHoverCell(map->ScreenToCell(mouse));
    }
  }
  // Outside the view test, so a drag that ends beyond the map still restores the cursor and arms
  // the next click. It must follow the click test above, which would otherwise take the end of a
  // drag for a click.
  if (released) {
    hook.mapClickArmed = true;
    screen_.SetCursor(0);
  }
  map->Update();
}

}  // namespace qlx
