/*
 * Runs the battle screen: it wires the layout's controls to handlers, keeps the mini map, clocks,
 * banners and chat line current, and turns pointer and key input into calls on commands_. The
 * constructor loads the layout, finds the controls and then attaches the chat, which needs the
 * controls found before. Update handles what changes with time, HandleInput what changes with
 * input; both stop after the base class's part when no battle runs. Previous input states live in
 * the session's screenMemory, so each pass can compare itself with the last.
 */
#include "client/battle/GameScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionCommands.h"
#include "client/battle/GameMenuScreen.h"
#include "client/battle/MarkManager.h"
#include "client/battle/VisualMap.h"
#include "client/gui/MusicSwitcher.h"
#include "client/net/GameClient.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/net/chat/SendSay.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/input/CheckKeyPress.h"
#include "engine/gui/input/InputHistory.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/InputBlockAreas.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

// Whether the point lies within the box around the shown controls (their hit areas), gaps included.
bool InClusterOf(const std::vector<const GUIComponent*>& controls, Vector2f point) {
  // Tells the first usable control from later ones. The first one sets the box outright; merging
  // it with the initial zeros would stretch the box to the screen's centre.
  bool any = false;
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  for (const GUIComponent* control : controls) {
    // Hidden or sizeless controls are left out, so the box shrinks when a control is hidden. With
    // none left, any stays false and no point is inside.
    if (control == nullptr || !control->IsVisibleInTree() || control->GetWidth() == 0 ||
        control->GetHeight() == 0)
      continue;
    const Vector3f at = control->GetWorldPosition();
    const float cx = at.x + static_cast<float>(control->GetCenterX());
    const float cy = at.y + static_cast<float>(control->GetCenterY());
    const float hw = static_cast<float>(control->GetWidth()) / 2.0f;
    const float hh = static_cast<float>(control->GetHeight()) / 2.0f;
    left = any ? std::min(left, cx - hw) : cx - hw;
    top = any ? std::min(top, cy - hh) : cy - hh;
    right = any ? std::max(right, cx + hw) : cx + hw;
    bottom = any ? std::max(bottom, cy + hh) : cy + hh;
    any = true;
  }
  return any && left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

constexpr int64_t kMinimapStepMs = 20;
constexpr int64_t kTurnStepMs = 1000;
constexpr int64_t kRestStepMs = 900;
constexpr int64_t kUnitRefreshMs = 500;
constexpr float kMinimapSide = 120.0f;
constexpr float kMinimapInset = 100.0f;
constexpr uint32_t kViewRectColor = 0xFFBBBBBBu;
constexpr int64_t kRestHiddenFromMs = 3600000;
constexpr int32_t kCountdownFrom = 15;
constexpr int32_t kBeepFrom = 5;
constexpr int64_t kCountdownLifeMs = 800;
constexpr const char* kBeepSound = "/sound/beep.ogg";
constexpr int64_t kBannerGrowMs = 300;
constexpr int64_t kBannerStandEndMs = 2700;
constexpr int64_t kBannerLifeMs = 3000;
constexpr uint32_t kBannerBoxColor = 0xAA000000u;
constexpr float kFeedStep = 14.0f;
constexpr int32_t kFeedLayer = 6;
constexpr int64_t kFeedFadeFromMs = 7000;
constexpr int64_t kFeedLifeMs = 8000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kClearWhite = 0x00FFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kPromptAllColor = 0xFFFFFFFFu;
constexpr uint32_t kPromptTeamColor = 0xFFFFFF00u;
constexpr uint32_t kChatEditColor = 0xFFFFFF22u;
// A key step lies above kScrollMax, so keys scroll at the capped speed, also when two are held for
// a diagonal.
constexpr float kScrollKeyStep = 30.0f;
constexpr float kScrollMin = 3.0f;
constexpr float kScrollMax = 20.0f;
constexpr float kScrollFactor = 7.0f;
constexpr float kFreeCornerWidth = 200.0f;
constexpr float kFreeCornerHeight = 100.0f;

int64_t SystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Gives null for a missing sender and for a control on some other screen; the handlers rely on
// this one test for both cases.
GameScreen* BattleScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<GameScreen*>(sender->GetScreen()) : nullptr;
}

bool IsBattleRunning() {
  const BattleSession* session = BattleSession::Peek();
  return session != nullptr && session->battleRunning;
}

bool ShownInTree(const IntrusivePtr<GUIComponent>& component) {
  return component && component->IsVisibleInTree();
}

void ShowComponent(const IntrusivePtr<GUIComponent>& component, bool show) {
  if (component) component->SetVisible(show);
}

IntrusivePtr<Keyframe> ColourAt(int64_t time, uint32_t colour) {
  auto keyframe = MakeIntrusive<Keyframe>(time);
  keyframe->SetColor(colour);
  return keyframe;
}

IntrusivePtr<Keyframe> ScaleAt(int64_t time, float scale) {
  auto keyframe = MakeIntrusive<Keyframe>(time);
  keyframe->SetUniformScale(scale);
  return keyframe;
}

// The key codes of the watched keys, in latch order.
const std::array<int32_t, GameScreenMemory::kLatchCount>& WatchedKeys() {
  // The order must agree with the index names of GameScreenMemory such as kTab, kE and k1, because
  // HandleInput uses one index for the key, its latch and its pressed flag. The list is static, so
  // the names are looked up on the first call and not on each pass.
  static const std::array<int32_t, GameScreenMemory::kLatchCount> keys = {kKeyTab,
                                                                          kKeyReturn,
                                                                          KeyCodeFromName("KEY_E"),
                                                                          KeyCodeFromName("KEY_GRAVE"),
                                                                          KeyCodeFromName("KEY_I"),
                                                                          KeyCodeFromName("KEY_Q"),
                                                                          KeyCodeFromName("KEY_1"),
                                                                          KeyCodeFromName("KEY_2"),
                                                                          KeyCodeFromName("KEY_3"),
                                                                          kKeyA,
                                                                          KeyCodeFromName("KEY_F"),
                                                                          kKeyEscape};
  return keys;
}

// Sends a key through the component's own click, so key and mouse end in the same handler and its
// checks.
void ClickFromKey(const IntrusivePtr<GUIComponent>& component) {
  if (component) component->FireClick(true);
}

}  // namespace

GameScreen::GameScreen(std::shared_ptr<BattleCommands> commands, const std::string& layout)
    : commands_(commands ? std::move(commands) : std::make_shared<BattleSessionCommands>()) {
  SetName(kName);
  const float w = ReferenceSize::Width();
  const float h = ReferenceSize::Height();
  // The middle of the mini map lies 100 units in from the left and top edges. On a 1000 × 600
  // reference size that is (-400, -200), as the origin is the screen's centre and y grows
  // downwards.
  minimapOrigin = Vector3f(kMinimapInset - w / 2.0f, kMinimapInset - h / 2.0f, -1.0f);
  // The pointer scrolls the map once it leaves this box. With a width of 1000 the limits are -470
  // and 470, which leaves a strip of 30 units at either side.
  scrollBox[0] = -0.47f * w;
  scrollBox[1] = 0.47f * w;
  scrollBox[2] = -0.47f * h;
  scrollBox[3] = 0.47f * h;
  if (!Load(layout)) LogLine(LogLevel::Error) << "GameScreen: cannot load " << layout;

  GameClient& client = GameClient::Instance();
  client.ClearAutoCombatFlag();
  MusicSwitcher& music = MusicSwitcher::Instance();
  music.ShowAreaBackground(0, -1, false);
  if (const IntrusivePtr<LocationArea>& area = client.GetCurrentArea()) {
    music.SwitchMusic(area->music);
  }
  SetCursor(0);
  Core::Instance().GetGameTimer()->Start(true);

  // Must come before AttachChat, which uses chatTabs, messageList and chatEdit, and before the
  // player list is styled below.
  FindComponents();
  AttachChat();

  if (hud.playerList) {
    hud.playerList->SetColor(0x00FFFFFFu);
    hud.playerList->CreateScrollBar(true);
    hud.playerList->SetSelectorColor(0x99FFFF99u);
  }

  messageFeed = MakeIntrusive<SceneNode>();
  messageFeed->SetPosition(Vector3f(10.0f - w / 2.0f, h / 2.0f - 140.0f, 0.0f), true);
  // The feed is registered in the node graph by itself and is not a child of the screen, which is
  // why the destructor has to expire it.
  NodeGraphRegistry::Get().Register(messageFeed.get(), true, true);
}

GameScreen::~GameScreen() {
  if (hud.minimapNode) hud.minimapNode->Expire(true);
  if (messageFeed) messageFeed->Expire(true);
  if (MusicSwitcher* music = MusicSwitcher::Peek()) music->SwitchMusic("/sound/menumusic.xml");
  if (GameClient* client = Singleton<GameClient>::Peek()) {
    MessageManager& chat = client->GetMessageManager();
    // Detaches the chat just when it still writes to this screen's list. If another panel was
    // attached in the meantime, that one is left alone.
    if (messageList && chat.GetLog().get() == messageList.get()) chat.AttachPanel(nullptr, nullptr, nullptr);
  }
}

void GameScreen::FindComponents() {
  const struct {
    const char* name;
    GUIComponent::Handler handler;
  } screenHandlers[] = {{"menubutton", &OnMenuButton},
                        {"closechatbutton", &OnCloseChat},
                        {"closeinputbutton", &OnCloseChat},
                        {"cancelbutton", &OnCancelButton},
                        {"bonuspanelclosebtn", &OnBonusPanelClose}};
  for (const auto& entry : screenHandlers) SetHandler(entry.name, kEventClick, entry.handler);

  // Each row looks a control up and stores it in a member. A null click handler means the control
  // is kept but gets no click handler here, and a control missing from the layout leaves its
  // member null, so later uses test for it.
  const struct {
    const char* name;
    IntrusivePtr<GUIComponent>* member;
    GUIComponent::Handler click;
  } kept[] = {{"flagbutton", &flagButton, &OnFlagButton},
              {"chatroot", &chatPanel, nullptr},
              {"chatbutton", &chatButton, &OnChatButton},
              {"debugmsg", &debugLabel, nullptr},
              {"gameresttimer", &restTimerLabel, nullptr},
              {"clanbonuspanel", &clanBonusPanel, nullptr},
              {"toolbar", &hud.toolbar, nullptr},
              {"value_ap", &hud.apIcons, nullptr},
              {"value_ap_counter", &hud.apCounter, nullptr},
              {"weaponslot1", &hud.weaponSlot1, &OnWeaponSlot},
              {"weaponslot2", &hud.weaponSlot2, nullptr},
              {"weaponslot2hint", &hud.weaponSlot2Hint, nullptr},
              {"secondweaponicon", &hud.secondWeaponIcon, nullptr},
              {"inputbox", &hud.inputBox, nullptr},
              {"cinema", &hud.cinema, nullptr},
              {"endbutton", &hud.endTurnButton, &OnEndTurnButton},
              {"nextunitbutton", &hud.nextUnitButton, &OnNextUnitButton},
              {"inventorybutton", &hud.inventoryButton, &OnInventoryButton},
              {"swapweaponbutton", &hud.swapWeaponButton, &OnSwapWeaponButton}};
  for (const auto& entry : kept) {
    *entry.member = GetComponent(entry.name);
    if (*entry.member && entry.click) (*entry.member)->SetHandler(kEventClick, entry.click);
  }

  if (flagButton) flagButton->SetVisible(BattleSession::Instance().gameParams.gameType != 0);
  if (chatPanel) {
    // Showing and hiding share one handler, because it just rebuilds the prompt from whether the
    // panel is visible at that time.
    chatPanel->SetHandler(kEventOnShow, &OnChatPanelShown);
    chatPanel->SetHandler(kEventOnHide, &OnChatPanelShown);
  }
  chatTabs = GetBaseObject("chattab");
  chatEdit = DynamicPointerCast<GUIEditBox>(GetBaseObject("editbox"));
  messageList = GetBaseObject("messagelist");
  ShowComponent(restTimerLabel, false);
  ShowComponent(clanBonusPanel, false);
  if (hud.toolbar) hud.CreateToolbar(hud.toolbar, &OnToolbarButton, &OnToolbarButtonHover);
  // Comes after CreateToolbar so that buttons made there get the leave handler too.
  for (const IntrusivePtr<GUIComponent>& button : hud.buttons) {
    if (button) button->SetHandler(kEventMouseOut, &OnToolbarButtonLeave);
  }
  // The hint starts invisible through its alpha while the component itself stays shown.
  if (hud.weaponSlot2Hint && hud.weaponSlot2Hint->GetNode()) hud.weaponSlot2Hint->GetNode()->SetAlpha(0);
  if (hud.swapWeaponButton) {
    hud.swapWeaponButton->SetHandler(kEventMouseIn, &OnSwapWeaponMouseIn);
    hud.swapWeaponButton->SetHandler(kEventMouseOut, &OnSwapWeaponMouseOut);
  }
  hud.playerList = DynamicPointerCast<GUIList>(GetBaseObject("playerlist"));
}

void GameScreen::AttachChat() {
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  // The message list is handed over as an edit box and the tabs as a tab control; if the layout
  // holds another kind of component, the cast gives null.
  chat.AttachPanel(DynamicPointerCast<GUITab>(chatTabs), DynamicPointerCast<GUIEditBox>(messageList),
                   chatEdit);
  chat.RefreshTabs();
  if (!chat.FindChannel(ChatChannelKeys[kChatBattleTeam]))
    chat.CreateChannel(ChatChannelKeys[kChatBattleTeam], true, false);
  // The room made the battle's channels beside the lobby's, whose tab it showed: the battle shows its own.
  IntrusivePtr<MsgChannelData> common = chat.FindChannel(ChatChannelKeys[kChatBattleAll]);
  if (common) {
    common->UpdateTab(true);
  } else {
    common = chat.CreateChannel(ChatChannelKeys[kChatBattleAll], true, true);
  }
  // The common channel exists by now, either found or newly created, so the chat can make it the
  // active one. The panel is hidden afterwards and the battle opens without it.
  chat.SetActiveChannel(common);
  ShowComponent(chatPanel, false);
}

void GameScreen::Update() {
  GUIScreen::Update();
  const int64_t now = SystemNow();
  // The base class has already been updated, so the controls go on living after the battle's end
  // while the mini map and the clocks stand still.
  if (!IsBattleRunning()) return;
  if (now >= lastMinimapTick + kMinimapStepMs) {
    lastMinimapTick = now;
    UpdateMinimap();
  }
  // Called on every pass; this clock and the rest clock each keep their own last tick and return
  // early until their step has passed.
  UpdateTurnTimer(now);
  UpdateRestTimer(now);
  KeepTextsInside();
}

void GameScreen::TakeMinimapNode(const IntrusivePtr<SceneNode>& node) {
  const CellPoint size = commands_->GetMapSize();
  // A map without cells has no scale.
  if (!node || hud.minimapNode || size.x <= 0 || size.y <= 0) return;
  const float w = ReferenceSize::Width();
  const float h = ReferenceSize::Height();
  hud.minimapNode = node;
  node->SetPosition(minimapOrigin, true);
  node->SetLayer(GetLayer(), true);
  // The map is turned by -45 degrees and so stands on a corner. MinimapPointToCell undoes this
  // turn and the scale below, so the three must change together.
  node->SetRotation(-std::numbers::pi_v<float> / 4.0f, true);
  // The longer side of the map fills 120 units: a 60 × 40 map gets a scale of 2, and its shorter
  // side takes up 80 units.
  node->SetUniformScale(kMinimapSide / static_cast<float>(std::max(size.x, size.y)));
  // Half the sides of the view frame, in cells, because the parent's scale turns cells into units.
  // A reference width of 1200 gives 20 × 1.414 + 1 = 29.28, halved to 14.64.
  const float a = (w / 60.0f * std::numbers::sqrt2_v<float> + 1.0f) * 0.5f;
  const float b = (h / 30.0f * std::numbers::sqrt2_v<float> + 1.0f) * 0.5f;
  hud.viewRect =
      SceneRepository::Instance().CreateRectOutline(Vector2f(-a, -b), Vector2f(a, b), kViewRectColor);
  if (hud.viewRect) {
    hud.viewRect->SetLayer(GetLayer(), true);
    // Turning by +45 degrees cancels the parent's turn, so the frame stays upright on the screen
    // while the map under it is slanted.
    hud.viewRect->SetRotation(std::numbers::pi_v<float> / 4.0f, true);
    node->AddChild(hud.viewRect);
  }
  NodeGraphRegistry::Get().Register(node.get(), true, true);
  // The players' marks made before hang their squares under it from now on.
  if (const IntrusivePtr<MarkManager>& marks = BattleSession::Instance().markManager)
    marks->AttachMiniMap(node);
}

void GameScreen::UpdateMinimap() {
  BattleSession& session = BattleSession::Instance();
  const CellPoint size = commands_->GetMapSize();
  // The node is fetched here and not in the constructor, since the visual map may not exist yet at
  // that time. The attempt repeats on each tick until it succeeds.
  if (!hud.minimapNode && session.visualMap) TakeMinimapNode(session.visualMap->GetMiniMapNode());
  if (!hud.minimapNode) return;
  // Reached once the mini map exists, so a change of the fog that comes earlier keeps its flag and
  // is drawn on the first tick after that.
  if (session.fogDirty) {
    session.fogDirty = false;
    // The old holder is expired and a new one built, so the fog nodes of the previous state do not
    // pile up under the mini map.
    if (hud.fogHolder) hud.fogHolder->Expire(true);
    hud.fogHolder = MakeIntrusive<SceneNode>();
    if (session.fogNode) {
      session.fogNode->SetPosition(Vector3f(0.0f, 0.0f, 1.0f), true);
      hud.fogHolder->AddChild(session.fogNode);
    }
    if (session.fogNode2) {
      // A smaller z lies nearer to the viewer: the second fog node covers the first, and the view
      // frame at -2 covers both.
      session.fogNode2->SetPosition(Vector3f(0.0f, 0.0f, 0.5f), true);
      hud.fogHolder->AddChild(session.fogNode2);
    }
    hud.fogHolder->SetLayer(GetLayer(), true);
    hud.minimapNode->AddChild(hud.fogHolder);
  }
  if (hud.viewRect) {
    BattleMapView& view = BattleMapView::Instance();
    const Vector2f c = view.ScreenToCell(view.GetViewOffset(), false);
    // Cells are counted from a corner but the mini map's origin is its middle, so half the size is
    // taken off before the sign is turned. On a 60 × 40 map, c = (40, 10) gives the position (-10,
    // 10).
    hud.viewRect->SetPosition(Vector3f(-(c.x - static_cast<float>(size.x) / 2.0f),
                                       -(c.y - static_cast<float>(size.y) / 2.0f), -2.0f),
                              true);
  }
}

void GameScreen::UpdateTurnTimer(int64_t now) {
  BattleSession& session = BattleSession::Instance();
  // Returns without touching lastTurnTick, so the time spent with no turn player or no line in the
  // list is charged on the next tick that passes.
  if (session.turnPlayerId == 0 || turnLineIndex < 0 || now < lastTurnTick + kTurnStepMs) return;
  // The first tick has no predecessor and counts as 0; otherwise the whole running time of the
  // system clock would be taken off the player's time.
  const int64_t elapsed = lastTurnTick == 0 ? 0 : now - lastTurnTick;
  // Set before the player is looked up, so seconds that pass while the entry is missing are not
  // taken off later in one go.
  lastTurnTick = now;
  if (!session.turnManager) return;
  const IntrusivePtr<PlayerItem> p = session.turnManager->FindPlayer(session.turnPlayerId);
  if (!p) return;
  const bool own = GameClient::Instance().IsOwnPlayer(session.turnPlayerId);
  // Computed in 64 bits with the elapsed time capped, so a long pause gives a negative number
  // instead of wrapping round.
  const int64_t left = static_cast<int64_t>(p->timeLeft) - std::min<int64_t>(elapsed, INT32_MAX);
  std::u16string prefix;
  // Reaching exactly 0 is not overdue yet. From the next tick on, left is negative each time, so
  // the time stays at 0, the line gets its coloured mark and open overlays are closed again on
  // every tick of the player's own turn.
  if (left < 0) {
    prefix = u"#{!0xFFFF4400}? ";
    p->timeLeft = 0;
    if (own) session.CloseOverlayScreens();
  } else {
    p->timeLeft = static_cast<int32_t>(left);
  }
  const int32_t s = p->timeLeft / 1000;
  if (static_cast<size_t>(turnLineIndex) < playerLines.size()) {
    // playerLines keeps the text without the clock, so the time is put before a clean line each
    // second rather than added to the last one. For 75400 ms the line starts with 01:15.
    const std::u16string text = prefix + FormatText(u"%02d:%02d ", {s / 60, s % 60}, 20) +
                                playerLines[static_cast<size_t>(turnLineIndex)];
    if (hud.playerList) hud.playerList->SetLineText(turnLineIndex, text);
  }
  int32_t& lastShown = session.screenMemory.lastCountdown;
  // The last number is remembered in the session, so the same second is not shown twice. Just the
  // own turn counts down on the screen, from 15 to 0.
  if (s <= kCountdownFrom && s != lastShown && own) {
    lastShown = s;
    ShowCountdown(s);
  }
}

void GameScreen::ShowCountdown(int32_t seconds) {
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(FormatText(u"%d", {seconds}), node, 2, 0xFFFF3333u, -1, kBlack);
  node->SetUniformScale(2.0f);
  node->SetAlignedPosition(Vector2f(0.0f, -230.0f), 0, 0, true);
  // The timer is set before Now is read for t0, so the keyframes lie on the same clock that plays
  // them.
  node->SetTimer(Core::Instance().GetSystemTimer(), true, true);
  node->SetLifetime(kCountdownLifeMs);
  PlaceOverControls(*node);
  node->SetAlpha(0);
  const int64_t t0 = node->Now();
  // The number starts clear, is full after 100 ms, stands until 600 ms and has faded at 800 ms.
  // That is shorter than the one-second step, so two numbers do not overlap.
  node->AddKeyframe(ColourAt(t0 + 100, kWhite));
  node->AddKeyframe(ColourAt(t0 + 600, kWhite));
  node->AddKeyframe(ColourAt(t0 + kCountdownLifeMs, kClearWhite));
  NodeGraphRegistry::Get().Register(node.get(), true, true);
  if (seconds <= kBeepFrom) SoundPlayerRegistry::Get().play(kBeepSound);
}

void GameScreen::UpdateRestTimer(int64_t now) {
  if (now < lastRestTick + kRestStepMs) return;
  // As with the turn clock, the first tick takes nothing off, because there is no earlier time to
  // measure from.
  const int64_t elapsed = lastRestTick == 0 ? 0 : now - lastRestTick;
  // Taking off at most what is left stops the rest time at 0 instead of letting it go negative.
  if (restTimeMs > 0) restTimeMs -= std::min(elapsed, restTimeMs);
  lastRestTick = now;
  if (!restTimerLabel) return;
  // The label is hidden at 0 and at an hour or more, so the minutes shown have two digits at most.
  if (restTimeMs > 0 && restTimeMs < kRestHiddenFromMs) {
    const int32_t s = static_cast<int32_t>(restTimeMs / 1000);
    // The font number goes up as time runs out: 0 from 30 minutes, 1 from 10 minutes and 2 below
    // that. With 1234500 ms left the label reads 20:34 in font 1.
    restTimerLabel->SetCaptionFont(s < 600 ? 2 : (s < 1800 ? 1 : 0));
    restTimerLabel->SetCaptionText(FormatText(u"#[!0x66000000]%02d:%02d", {s / 60, s % 60}, 50));
    restTimerLabel->SetVisible(true);
  } else {
    restTimerLabel->SetVisible(false);
  }
}

void GameScreen::ShowBanner(const std::u16string& text, int32_t delayMs) {
  if (text.empty()) return;
  // A new banner replaces the one still shown: two on each other read as neither.
  if (banner && banner->IsAlive()) banner->Expire(true);
  banner = nullptr;
  auto root = MakeIntrusive<SceneNode>();
  // Needed before Now below, so that t0 is a time of the system timer that also plays the
  // keyframes.
  root->SetTimer(Core::Instance().GetSystemTimer(), true, true);
  const int64_t t0 = root->Now();
  auto textNode = MakeIntrusive<SceneNode>();
  BuildRichText(text, textNode, 2, kWhite, -1, kBlack);
  textNode->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, 0, true);
  root->AddChild(textNode);
  Vector2f min;
  Vector2f max;
  // Measured before the box is attached, because the box takes its size from the text. The 20
  // units added to each side length leave 10 on every side through the anchor.
  textNode->GetBounds(min, max, false, false);
  auto box = MakeIntrusive<SceneNode>();
  VisualProperties looks(max.x - min.x + 20.0f, max.y - min.y + 20.0f, -1.0f, -1.0f);
  looks.anchorx = 10.0f;
  looks.anchory = 10.0f;
  looks.SetColor(kBannerBoxColor);
  box->SetVisualProperties(looks);
  // Slightly larger z puts the box behind the text it belongs to.
  box->SetPosition(Vector3f(0.0f, 0.0f, 0.01f), true);
  textNode->AddChild(box);
  const int64_t delay = delayMs;
  root->SetPosition(Vector3f(0.0f, 0.0f, 0.0f), true);
  PlaceOverControls(*root);
  root->SetTimer(Core::Instance().GetSystemTimer(), true, true);
  // The delay is part of the lifetime, otherwise a late banner would be cut off before it has
  // shrunk again.
  root->SetLifetime(delay + kBannerLifeMs);
  root->SetUniformScale(0.0f);
  // The scale stays 0 during the delay. With a delay of 500 ms the banner starts to grow at 500,
  // is full from 800 to 3200 and has shrunk to nothing at 3500, when its lifetime ends.
  root->AddKeyframe(ScaleAt(t0 + delay, 0.0f));
  root->AddKeyframe(ScaleAt(t0 + delay + kBannerGrowMs, 1.0f));
  root->AddKeyframe(ScaleAt(t0 + delay + kBannerStandEndMs, 1.0f));
  root->AddKeyframe(ScaleAt(t0 + delay + kBannerLifeMs, 0.0f));
  NodeGraphRegistry::Get().Register(root.get(), true, true);
  banner = root;
  bannerSize = Vector2f(max.x - min.x + 20.0f, max.y - min.y + 20.0f);
}

void GameScreen::ShowGameMessage(const std::u16string& text) {
  // While the chat panel is open the text is dropped, not stored, so it does not turn up after the
  // panel closes.
  if (text.empty() || ShownInTree(chatPanel) || !messageFeed) return;
  auto line = MakeIntrusive<SceneNode>();
  BuildRichText(u"#[!0x66000000]" + text, line, 0, 0xFFFEFEBAu, -1, kBlack);
  const int64_t t0 = line->Now();
  // Each line is placed 14 units below the previous one and the feed then moves up by 14, so a new
  // line appears at the same spot on the screen and pushes the older ones up. For the fourth
  // message the feed stands 42 units higher and the line lies at 42.
  line->SetPosition(Vector3f(0.0f, kFeedStep * static_cast<float>(messageCount), 0.0f), true);
  line->SetLifetime(kFeedLifeMs);
  line->AddKeyframe(ColourAt(t0 + kFeedFadeFromMs, kWhite));
  line->AddKeyframe(ColourAt(t0 + kFeedLifeMs, kClearWhite));
  messageFeed->AddChild(line);
  // Set again after each message, so that the line just added takes the feed's layer too.
  messageFeed->SetLayer(kFeedLayer, true);
  const Vector3f at = *messageFeed->GetPosition();
  messageFeed->SetPosition(Vector3f(at.x, at.y - kFeedStep, at.z), true);
  // The count and the feed's position must change together. ToggleChat removes the lines but
  // leaves both as they are, so the next line still lands in the right place.
  ++messageCount;
}

void GameScreen::SetTurnState(bool ownTurn) {
  if (hud.endTurnButton) hud.endTurnButton->SetEnabled(ownTurn);
  if (hud.cinema) hud.cinema->SetEnabled(!ownTurn);
}

CellPoint GameScreen::MinimapPointToCell(Vector2f point) const {
  const CellPoint size = commands_->GetMapSize();
  const float w = size.x;
  const float h = size.y;
  const float dx = point.x - minimapOrigin.x;
  const float dy = point.y - minimapOrigin.y;
  // Undoes the turn and the scale of the mini map in one factor: the turn would divide by the root
  // of 2, but a and b are divided by 2, so the root is multiplied back in here. On a 60 × 60 map s
  // is about 0.707, and a point 20 units right of the origin gives a = b = 10 and the cell (37,
  // 37).
  const float s = std::numbers::sqrt2_v<float> * std::max(w, h) / kMinimapSide;
  float a = (dx - dy) / 2.0f;
  float b = (dx + dy) / 2.0f;
  // Negative offsets move one unit further out before scaling. With s = 0.707 and a width of 60, a
  // = -10 becomes -11 and gives column 22.
  if (a < 0.0f) a -= 1.0f;
  if (b < 0.0f) b -= 1.0f;
  const auto cell = [](float v) {
    // A float outside the range of int16_t must not be cast, so it is clamped first. A value that
    // is not finite becomes -1, which is off the map.
    const float clamped = std::clamp(v, -32768.0f, 32767.0f);
    return std::isfinite(v) ? static_cast<int16_t>(clamped) : int16_t(-1);
  };
  return CellPoint(cell(a * s + w / 2.0f), cell(b * s + h / 2.0f));
}

bool GameScreen::IsPointerOverPanels() const {
  const float w = ReferenceSize::Width();
  const float h = ReferenceSize::Height();
  const Vector2f p = pointerPosition;
  // The lower left corner, 200 units wide and 100 high, counts as a panel whether or not a control
  // lies there.
  if (p.x >= -w / 2.0f && p.x <= kFreeCornerWidth - w / 2.0f && p.y >= h / 2.0f - kFreeCornerHeight &&
      p.y <= h / 2.0f)
    return true;
  if (IsPointOverComponent(Vector2i(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)))) return true;
  // The weapon cluster in the lower right, the gaps between its controls included: what lies behind them is
  // no cell to point at.
  if (InClusterOf(
          {hud.weaponSlot1.get(), hud.weaponSlot2.get(), hud.swapWeaponButton.get(), hud.endTurnButton.get()},
          p))
    return true;
  return !IsOutsideInputBlockAreas(*this, p);
}

bool GameScreen::IsInputBoxShown() const { return ShownInTree(hud.inputBox); }

void GameScreen::HandleInput() {
  // The base class handles its input first, so controls may already have reacted to this pass when
  // the map and the keys are looked at.
  GUIScreen::ProcessInput();
  const int64_t now = SystemNow();
  const PointerSample& sample = Sample();
  BattleSession* session = BattleSession::Peek();
  if (session == nullptr || !session->battleRunning) return;
  GameScreenMemory& memory = session->screenMemory;
  InputManager& input = InputManager::Instance();

  // Steps 2 and 3: the pointer, the buttons and the keys against the previous pass.
  pointerPosition = Vector2f(static_cast<float>(sample.mouseX), static_cast<float>(sample.mouseY));
  // Movements of half a unit or less count as rest, so hover calls and the mini map cell are not
  // renewed for them.
  const bool moved = (pointerPosition - memory.lastPointer).Length() > 0.5f;
  memory.lastPointer = pointerPosition;
  // Clicks on the map act when the button is let go: held in the last pass and not in this one.
  // The memory is overwritten a few lines below, so these comparisons have to stay above that.
  const bool leftReleased = !sample.left && memory.left;
  const bool rightReleased = !sample.right && memory.right;
  const bool middle = input.IsMouseButtonDown();
  const bool middleChanged = middle != memory.middle;
  const bool ctrlPressed = sample.ctrl && !memory.ctrl;
  const bool ctrlReleased = !sample.ctrl && memory.ctrl;
  memory.left = sample.left;
  memory.right = sample.right;
  memory.middle = middle;
  memory.ctrl = sample.ctrl;
  const bool keyboard = HoldsKeyboard();
  std::array<bool, GameScreenMemory::kLatchCount> pressed{};
  for (size_t i = 0; i < pressed.size(); ++i) {
    // CheckKeyPress stands before the keyboard test so that it sees the latch on every pass, even
    // when another screen holds the keyboard. The other way round, a latch could go stale and
    // report an old press later.
    pressed[i] = CheckKeyPress(WatchedKeys()[i], memory.latches[i]) && keyboard;
  }
  // Taken once, before the keys act. A Return that opens the input box in this pass does not
  // change which branch of the key handling runs.
  const bool boxShown = IsInputBoxShown();

  // Step 4: the cell under the pointer and the mini map.
  BattleMapView& view = BattleMapView::Instance();
  const CellPoint cell = view.ScreenToCellPoint(pointerPosition, true);
  const bool cellChanged = cell != memory.lastCell;
  memory.lastCell = cell;
  if (moved) minimapCell = MinimapPointToCell(pointerPosition);
  const CellPoint size = commands_->GetMapSize();
  // The comparison is strict on purpose of the cast: a float just below 0 is cut to 0, so allowing
  // 0 would count points outside the map. Row 0 and column 0 are left out with them.
  const bool overMinimap =
      minimapCell.x > 0 && minimapCell.x < size.x && minimapCell.y > 0 && minimapCell.y < size.y;

  // Steps 5 to 7: scrolling.
  Vector2f scroll(0.0f, 0.0f);
  const bool left = keyboard && input.IsKeyDown(kKeyLeft);
  const bool right = keyboard && input.IsKeyDown(kKeyRight);
  const bool up = keyboard && input.IsKeyDown(kKeyUp);
  const bool down = keyboard && input.IsKeyDown(kKeyDown);
  // The sources of scrolling exclude each other: arrow keys go first, then the mini map, then the
  // screen's edge. While the input box is shown the arrows belong to the text.
  if (!boxShown && (left || right || up || down)) {
    scroll.x = left ? -kScrollKeyStep : (right ? kScrollKeyStep : 0.0f);
    scroll.y = up ? -kScrollKeyStep : (down ? kScrollKeyStep : 0.0f);
  } else if (overMinimap) {
    // Tests the held button and not its release, so dragging over the mini map moves the view
    // along. CenterOnCell takes the view offset, which is the negative of the screen position to
    // be centred.
    if (sample.left) view.CenterOnCell(view.CellToScreen(minimapCell, false) * -1.0f, true);
  } else {
    const float x = pointerPosition.x;
    const float y = pointerPosition.y;
    const bool outside = x < scrollBox[0] || x > scrollBox[1] || y < scrollBox[2] || y > scrollBox[3];
    if (outside && !IsPointOverComponent(Vector2i(sample.mouseX, sample.mouseY))) {
      // The speed grows with the distance past the box. With a limit of 470, a pointer at 490
      // gives 20, which the factor 7 turns into 140 units in this pass.
      scroll.x = x < scrollBox[0] ? x - scrollBox[0] : (x > scrollBox[1] ? x - scrollBox[1] : 0.0f);
      scroll.y = y < scrollBox[2] ? y - scrollBox[2] : (y > scrollBox[3] ? y - scrollBox[3] : 0.0f);
    }
  }
  // Lengths up to 3 are ignored, so touching the edge does not make the map creep. Longer ones
  // keep their direction and are cut to 20.
  if (scroll.Length() > kScrollMin) {
    if (scroll.Length() > kScrollMax) scroll.SetLength(kScrollMax);
    view.CenterOnCell(view.GetViewOffset() - scroll * kScrollFactor, true);
  }

  // Steps 8 to 10: the cursor hint, the hover and the cell clicks.
  if (ctrlPressed || ctrlReleased) commands_->UpdateCursorHint();
  const bool overPanels = overMinimap || IsPointerOverPanels();
  // A pointer at rest on a control (laid out under it, or left there as a screen above closed) leaves the
  // map's cell too: no hint and no route of a cell behind the controls.
  const bool restsOnPanels = overPanels && session->hoverCell.x >= 0;
  if (cellChanged || moved || middleChanged || restsOnPanels) {
    if (!overPanels) {
      commands_->OnCellHover(cell, middleChanged);
    } else {
      // The cell (-1, -1) tells the commands that the pointer is on no cell, so the last hover
      // does not linger while the pointer is on a panel.
      commands_->OnCellHover(CellPoint(-1, -1), false);
    }
  }
  // One call serves both buttons, and its second argument says whether it was the left one. If
  // both are let go in the same pass, it counts as a left click.
  if ((leftReleased || rightReleased) && !overPanels) commands_->OnCellAction(cell, leftReleased, false);

  // Step 11: the keys.
  using M = GameScreenMemory;
  if (pressed[M::kTab] && !sample.shift && !sample.ctrl) commands_->SelectNextUnit(true, false);
  // Works with the input box open or closed, because OnChatButton sends the line in one case and
  // opens the box in the other.
  if (pressed[M::kReturn]) ClickFromKey(chatButton);
  // Letters and digits act as commands just while no text is being typed; otherwise a word in the
  // chat would end the turn or swap the weapon.
  if (!boxShown) {
    if (pressed[M::kE]) ClickFromKey(hud.endTurnButton);
    if (pressed[M::kGrave]) ToggleChat();
    if (pressed[M::kI]) ClickFromKey(hud.inventoryButton);
    if (pressed[M::kQ]) ClickFromKey(hud.swapWeaponButton);
    for (int32_t i = 0; i < 3; ++i) {
      // Relies on the latches of the keys 1, 2 and 3 following each other, with key 1 standing for
      // team slot 0.
      if (!pressed[M::k1 + static_cast<size_t>(i)]) continue;
      // An empty team slot selects nothing.
      const IntrusivePtr<Unit> unit = GameClient::Instance().GetTeamUnit(i);
      if (unit && unit->unitId != 0) commands_->SelectUnit(unit->unitId, false);
    }
    if (pressed[M::kA]) commands_->EnterThrowMode();
    if (pressed[M::kF]) ClickFromKey(flagButton);
  } else if (pressed[M::kGrave] && chatEdit) {
    std::u16string text = chatEdit->GetText(false, false);
    // Lower-cases Latin and Cyrillic letters by their fixed distance in Unicode. U+0401 plus 0x50
    // gives U+0451, so both cases of that letter pass the test below.
    std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) {
      if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
      if (c >= u'\u0410' && c <= u'\u042F') return static_cast<char16_t>(c + 0x20);
      if (c >= u'\u0400' && c <= u'\u040F') return static_cast<char16_t>(c + 0x50);
      return c;
    });
    // The key that opened the chat may have typed its own character into the box, as a grave
    // accent or as U+0451 on a Russian layout. With nothing else typed the key closes the chat;
    // with more text it is an ordinary character.
    if (text.empty() || text == u"`" || text == u"\u0451") {
      CloseChatInput();
      chatEdit->SetText(u"");
    }
  }

  // Step 12: the overloaded weapon blinks.
  if (hud.weaponOverloaded && now >= memory.lastUnitRefresh + kUnitRefreshMs) {
    // Setting the current unit again every 500 ms is what drives the blinking. Without a unit
    // manager it is set to null.
    memory.lastUnitRefresh = now;
    SetCurrentUnit(session->unitManager ? session->unitManager->FindActiveUnit(session->selectedUnitId)
                                        : nullptr);
  }

  // Step 13.
  if (cellChanged && debugLabel) {
    debugLabel->SetCaptionText(FormatText(u"%d | %d", {int32_t(cell.x), int32_t(cell.y)}));
  }
}

// Leaves the typed text alone; the callers empty the edit box themselves.
void GameScreen::CloseChatInput() {
  ShowComponent(chatPanel, false);
  ShowComponent(hud.inputBox, false);
}

void GameScreen::ToggleChat() {
  // The panel flips between shown and hidden, but the input box is shown in both cases, so hiding
  // the panel this way still leaves a line to type in.
  if (chatPanel) chatPanel->SetVisible(!chatPanel->IsVisible());
  if (messageFeed) messageFeed->RemoveAllChildren();
  ShowComponent(hud.inputBox, true);
  sayToAll = true;
  if (chatEdit) SetEditFocus(chatEdit.get());
  // Comes after the panel, the box and sayToAll have changed, since the prompt is built from all
  // three.
  RefreshPrompt();
}

void GameScreen::RefreshPrompt() {
  if (!hud.inputBox) return;
  hud.inputBox->SetCaptionColor(sayToAll ? kPromptAllColor : kPromptTeamColor, false);
  // With the panel open the prompt text is emptied, while the caption colour set above still
  // follows sayToAll.
  if (ShownInTree(chatPanel)) {
    hud.inputBox->SetCaptionText(u"");
  } else {
    hud.inputBox->SetCaptionText(
        Localize(sayToAll ? u"$hierarchy.Screen.Game.saytoall" : u"$hierarchy.Screen.Game.saytofriend"));
  }
}

void GameScreen::SendTypedLine() {
  const std::u16string line = chatEdit ? chatEdit->GetText(false, true) : std::u16string();
  std::string key;
  std::u16string message;
  const bool panelShown = ShownInTree(chatPanel);
  MessageManager::ParseInput(line, key, message, panelShown);
  // An address typed in the line wins. Without one, and with the panel closed, the line goes to
  // everyone, unless the box was opened for the team or Ctrl is held now. With the panel open the
  // empty key is passed on.
  if (key.empty() && !panelShown) {
    key = std::string(ChatChannelKeys[sayToAll && !Sample().ctrl ? kChatBattleAll : kChatBattleTeam]);
  }
  bool handled = false;
  // When sending fails, the box and its text stay, so the player can try again. An empty message
  // skips the sending and goes on to close the box.
  if (!message.empty() && !SendSay(key, message, handled, true)) return;
  if (!panelShown) ShowComponent(hud.inputBox, false);
  // Lines that SendSay reports as handled are kept out of the input history.
  if (!handled) InputHistory::Instance().Add(line);
  if (chatEdit) chatEdit->SetText(u"");
}

void GameScreen::OpenInputBox() {
  // Ctrl at the moment of opening chooses the team. The choice is stored because it decides both
  // the prompt now and the channel when the line is sent.
  sayToAll = !Sample().ctrl;
  ShowComponent(hud.inputBox, true);
  RefreshPrompt();
  if (!chatEdit) return;
  chatEdit->SetText(u"");
  chatEdit->SetTextColor(kChatEditColor);
  SetEditFocus(chatEdit.get());
}

void GameScreen::CancelChain() {
  // One call closes one thing: the bonus panel, else the input box, else the chat panel. Several
  // presses are needed when several are open.
  if (ShownInTree(clanBonusPanel)) {
    clanBonusPanel->SetVisible(false);
  } else if (IsInputBoxShown()) {
    hud.inputBox->SetVisible(false);
  } else if (ShownInTree(chatPanel)) {
    chatPanel->SetVisible(false);
  }
  // The battle menu opens here once it exists.
}

void GameScreen::OnChatButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = BattleScreenOf(sender);
  // Shift blocks both opening and sending, also when the click comes from the Return key.
  if (screen == nullptr || screen->Sample().shift) return;
  if (screen->IsInputBoxShown()) {
    screen->SendTypedLine();
  } else {
    screen->OpenInputBox();
  }
}

void GameScreen::OnChatPanelShown(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (GameScreen* screen = BattleScreenOf(sender)) screen->RefreshPrompt();
}

void GameScreen::OnCloseChat(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = BattleScreenOf(sender);
  if (screen == nullptr) return;
  screen->CloseChatInput();
  // Closing drops the line being typed.
  if (screen->chatEdit) screen->chatEdit->SetText(u"");
}

void GameScreen::OnBonusPanelClose(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (GameScreen* screen = BattleScreenOf(sender)) ShowComponent(screen->clanBonusPanel, false);
}

void GameScreen::OnCancelButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (GameScreen* screen = BattleScreenOf(sender)) screen->CancelChain();
}

void GameScreen::OnMenuButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  // Opens without asking for a running battle; the menu copes with a missing session itself.
  GUIManager::Instance().PushScreen(MakeIntrusive<GameMenuScreen>(), 0, true);
}

void GameScreen::OnEndTurnButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (BattleScreenOf(sender) == nullptr || !IsBattleRunning()) return;
  ShowQuestionPopup(Localize(u"$hierarchy.Screen.Game.endturnpopup"), kName, &OnEndTurnConfirmed);
}

void GameScreen::OnEndTurnConfirmed(const IntrusivePtr<GUIScreen>&) {
  // Asked again here because the battle may have ended while the question was open.
  if (IsBattleRunning()) SendEndTurn();
}

void GameScreen::OnFlagButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = BattleScreenOf(sender);
  // commands_ is not null, as the constructor replaces a null argument, so the handlers test just
  // the screen and the battle.
  if (screen != nullptr && IsBattleRunning()) screen->commands_->OnFlagAction();
}

void GameScreen::OnNextUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = BattleScreenOf(sender);
  if (screen != nullptr && IsBattleRunning()) screen->commands_->SelectNextUnit(true, false);
}

void GameScreen::OnInventoryButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = BattleScreenOf(sender);
  if (screen != nullptr && IsBattleRunning()) {
    // The unit is the one selected at the time of the click; the running battle tested above means
    // a session exists.
    screen->commands_->OpenUnitInventory(BattleSession::Instance().selectedUnitId);
  }
}

void GameScreen::OnSwapWeaponButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = BattleScreenOf(sender);
  if (screen != nullptr && IsBattleRunning()) screen->commands_->SwitchWeapon();
}

void GameScreen::OnWeaponSlot(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = BattleScreenOf(sender);
  // Clicking the first weapon slot does the same as the A key, but is not blocked by an open input
  // box.
  if (screen != nullptr && IsBattleRunning()) screen->commands_->EnterThrowMode();
}

}  // namespace qlx
