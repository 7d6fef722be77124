/*
 * Shows the pre-game room and turns clicks into server requests. UpdateGameType is the path for a
 * new state: it feeds room_, places the slots and refreshes settings, slots and battle conditions
 * in that order, as each step reads what the earlier ones left. Settings edited by the host are
 * applied locally at once and sent by Update after a quiet delay, taken from the header in
 * BattlePortRegistry. Slot moves, toggles and kicks are only requested from the server. If the
 * layout fails to load, most methods do nothing and Update leaves the game.
 */
#include "client/lobby/PreGameScreen.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "client/gui/MusicSwitcher.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/lobby/LobbyTables.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/ChatRequests.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/net/chat/SendSay.h"
#include "client/net/requests/GameRoomRequests.h"
#include "client/settings/UserConfig.h"
#include "client/settings/UserConfigSettings.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/ComponentTypeFromName.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/PointerSample.h"
#include "engine/gui/input/InputHistory.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Ability.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

constexpr int32_t kRoomSlotWidth = 190;
constexpr int32_t kRoomSlotHeight = 22;
// The team titles over the slot column, light on the room's dark ground.
constexpr uint32_t kRoomTitleColour = 0xFFE6E6E6u;
constexpr int32_t kRoomSmallButton = 28;
// The info and kick buttons start 30 pixels apart and are 28 wide, which leaves 2 pixels between
// them. Changing one offset or the button size affects this gap.
constexpr int32_t kRoomInfoOffset = 201;
constexpr int32_t kRoomKickOffset = 231;
constexpr int32_t kRoomGameTypeSide = 92;
constexpr int32_t kRoomTeamCountSide = 58;
// 58 pixels of tile plus a gap of 8.
constexpr int32_t kRoomTeamCountStep = 66;
constexpr int32_t kRoomIgnoreList = 2;
constexpr uint16_t kRoomTournamentArtifacts = 0x0100;
constexpr const char* kRoomSmallCreate = "/-gui/component/btn-small-create.xml";
constexpr const char* kRoomSmallMouseIn = "/-gui/component/btn-small-mousein.xml";
constexpr const char* kRoomSlotLook = "/-gui/component/playerslot.xml";
constexpr const char* kRoomSlotEmptyLook = "/-gui/component/playerslot-empty.xml";
constexpr const char* kRoomGameTypeIn = "/-gui/component/gametype-mousein.xml";
constexpr const char* kRoomGameTypeOut = "/-gui/component/gametype-mouseout.xml";
constexpr const char* kRoomTeamCountIn = "/-gui/component/teamcount-mousein.xml";
constexpr const char* kRoomTeamCountOut = "/-gui/component/teamcount-mouseout.xml";
constexpr const char* kRoomClickSound = "/sound/mouseclick.ogg";
constexpr uint32_t kRoomGameTypeCaptionColor = 0xFFFFFFFFu;
constexpr uint32_t kRoomGameTypeShadowColor = 0xFF000000u;
// The middle of a game type's name below the middle of its tile: clear of the tile and its frame.
constexpr float kRoomGameTypeCaptionDrop = 40.0f;
// The order has to match the four indices below: FindControls fills signs_ in this order and the
// rest of the code reads it through those indices.
constexpr std::string_view kRoomSignNames[4] = {"sign_clanwar", "sign_extraexp", "sign_suspicious",
                                                "sign_tournament"};
constexpr size_t kRoomSignClanWar = 0;
constexpr size_t kRoomSignExtraExp = 1;
constexpr size_t kRoomSignSuspicious = 2;
constexpr size_t kRoomSignTournament = 3;

int64_t RoomNowMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Gives null for a missing sender or one that sits on another kind of screen, in which case the
// handlers below do nothing.
PreGameScreen* RoomOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<PreGameScreen*>(sender->GetScreen()) : nullptr;
}

// The tag is range-checked as a 64-bit value before it is narrowed, so a large tag cannot wrap
// round to a valid slot. Anything outside the slots becomes -1, which the slot methods treat as no
// slot.
int32_t RoomSlotTag(const IntrusivePtr<GUIComponent>& sender) {
  const int64_t tag = sender ? sender->GetTag() : -1;
  return tag >= 0 && tag < PreGamePlayerSlots::kSlots ? static_cast<int32_t>(tag) : -1;
}

// Clones the whole tree so that components do not share nodes; BuildSlots makes one empty-slot
// node and gives a copy to each of the panels. The result is null if the root is not a
// KeyframeNode.
IntrusivePtr<KeyframeNode> RoomLookOf(const IntrusivePtr<SceneNode>& node) {
  return node ? IntrusivePtr<KeyframeNode>(DynamicPointerCast<KeyframeNode>(node->CloneTree(true))) : nullptr;
}

IntrusivePtr<EventData> RoomLookData(const std::string& path) {
  return MakeIntrusive<EventData>(std::string(), RoomLookOf(SceneRepository::Instance().CreateNode(path, 0)));
}

void RoomShow(const IntrusivePtr<GUIComponent>& component, bool shown) {
  if (component) component->SetVisible(shown);
}

void RoomEnable(const IntrusivePtr<GUIComponent>& component, bool enabled) {
  if (component) component->SetEnabled(enabled);
}

void RoomShowChild(const IntrusivePtr<GUIComponent>& component, const std::string& name, bool shown) {
  if (!component) return;
  if (const IntrusivePtr<GUIComponent> child = component->FindComponent(name, true)) child->SetVisible(shown);
}

// Puts the marker at the component's place, a little nearer the viewer.
void RoomPlaceMarker(const IntrusivePtr<GUIComponent>& marker, const IntrusivePtr<GUIComponent>& at) {
  if (!marker) return;
  // Hides the marker when nothing is selected, since it would otherwise stay on the previous
  // choice.
  marker->SetVisible(static_cast<bool>(at));
  if (!at) return;
  const Vector3f position = at->GetPosition();
  marker->SetPosition(position.x, position.y, position.z + 0.1f);
}

// Looks the flag up by its key, so the position may change in kIgnoreFlagKeys without touching
// this code. Without a match the index is 0.
size_t RoomIgnoreGameJoinIndex() {
  for (size_t i = 0; i < kIgnoreFlagKeys.size(); ++i) {
    if (std::strcmp(kIgnoreFlagKeys[i], "ignore_gamejoin") == 0) return i;
  }
  return 0;
}

// Handlers.
void OnPreGameSlotPressed(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // The press and release handlers share the slot tag set in BuildSlots, so one pair of functions
  // serves all slot panels.
  if (PreGameScreen* room = RoomOf(sender)) room->OnSlotPressed(RoomSlotTag(sender));
}
void OnPreGameSlotReleased(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnSlotReleased(RoomSlotTag(sender));
}
void OnPreGameSlotRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnSlotRightClick(RoomSlotTag(sender));
}
void OnPreGameKick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnKick(RoomSlotTag(sender));
}
void OnPreGameInfo(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnInfo(RoomSlotTag(sender));
}
void OnPreGameBan(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnBan();
}
void OnPreGameSay(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnSay();
}
void OnPreGameReady(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnReady();
}
void OnPreGameStart(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnStart();
}
void OnPreGameQuit(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnQuit();
}
void OnPreGameEquip(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->OnEquip();
}
void OnPreGameGameType(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // The sender can be dereferenced here because RoomOf gives null for a null sender. The same
  // holds for the other setting handlers below.
  if (PreGameScreen* room = RoomOf(sender)) room->EditGameType(sender->GetTag());
}
void OnPreGameTeamCount(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->EditTeamCount(sender->GetTag());
}
void OnPreGameTurnTime(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->EditTurnTime(sender->GetTag());
}
void OnPreGameLevel(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->EditLevel(sender->GetTag());
}
void OnPreGameBalance(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (PreGameScreen* room = RoomOf(sender)) room->EditBalance(sender->GetTag());
}

}  // namespace

// When the layout cannot be loaded the constructor stops before any control is looked up. The
// object still exists as a screen, and its first Update sends the leave request.
PreGameScreen::PreGameScreen(const GameParamsHeader& header, const PreGamePlayerSlots& slots,
                             const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Error) << "PreGameScreen: cannot load " << layout << "; leaving the game";
    return;
  }
  // The battle channels the chat makes are named after this game.
  BattlePortRegistry::Get().SetGameHeader(header);
  Build();
  // Comes after Build because it fills the panels, buttons and signs that Build has stored in the
  // members.
  UpdateGameType(header, slots);
}

PreGameScreen::~PreGameScreen() {
  // The node graph was given a raw pointer, so the visual has to be unregistered before this
  // screen lets go of it.
  if (dragVisual_) NodeGraphRegistry::Get().Unregister(dragVisual_.get(), true, true, false);
  // At exit the managers may be gone before the screen.
  MusicSwitcher* music = MusicSwitcher::Peek();
  // The menu music returns only if no battle is running; when the room gives way to a battle the
  // current music is left alone.
  if (music != nullptr && !BattlePortRegistry::Get().IsRunning()) music->SwitchMusic("/sound/menumusic.xml");
  if (GameClient* client = Singleton<GameClient>::Peek()) {
    MessageManager& chat = client->GetMessageManager();
    // Detaches the chat only if its log is still this screen's list. Another screen may have
    // attached its own panel by now, and clearing that would cut off its chat.
    if (messageList_ && chat.GetLog() == messageList_) chat.AttachPanel(nullptr, nullptr, nullptr);
  }
}

// A missing component is logged and returned as null, not treated as fatal, so users of the stored
// members have to test them.
IntrusivePtr<GUIComponent> PreGameScreen::Find(const std::string& name) const {
  IntrusivePtr<GUIComponent> component = GetComponent(name);
  if (!component) LogLine(LogLevel::Warning) << "PreGameScreen: component not found: " << name;
  return component;
}

void PreGameScreen::Build() {
  GameClient& client = GameClient::Instance();
  // The lobby's wish for a random battle ends here; the server knows it already.
  client.ClearAutoCombatFlag();
  MusicSwitcher::Instance().SwitchMusic("/sound/combatmusic.xml");
  FindControls();
  BuildSlots();
  BuildSettingButtons();
  AttachChat();
}

// Looks the controls up by name, binds the click handlers and stores the pointers. The tags of
// these buttons are not set here, although the turn time, level and balance handlers pass them on
// as the direction or choice.
void PreGameScreen::FindControls() {
  const struct {
    const char* name;
    GUIComponent::Handler handler;
    IntrusivePtr<GUIComponent>* member;
  } controls[] = {
      {"saybutton", &OnPreGameSay, &sayButton_},
      {"readybutton", &OnPreGameReady, &readyButton_},
      {"startbutton", &OnPreGameStart, &startButton_},
      {"quitbutton", &OnPreGameQuit, nullptr},
      {"equipbtn", &OnPreGameEquip, &equipButton_},
      {"banbutton", &OnPreGameBan, &banButton_},
      {"timedecbtn", &OnPreGameTurnTime, &rangeButtons_[0]},
      {"timeaddbtn", &OnPreGameTurnTime, &rangeButtons_[1]},
      {"levelmindecbtn", &OnPreGameLevel, &rangeButtons_[2]},
      {"levelminaddbtn", &OnPreGameLevel, &rangeButtons_[3]},
      {"levelmaxdecbtn", &OnPreGameLevel, &rangeButtons_[4]},
      {"levelmaxaddbtn", &OnPreGameLevel, &rangeButtons_[5]},
      {"balancemanualbtn", &OnPreGameBalance, &balanceButtons_[0]},
      {"balanceautobtn", &OnPreGameBalance, &balanceButtons_[1]},
  };
  for (const auto& control : controls) {
    IntrusivePtr<GUIComponent> component = Find(control.name);
    if (component) component->SetHandler(kEventClick, control.handler);
    // A null member marks a control that needs only its handler, such as the quit button. A
    // control that was not found stores null.
    if (control.member) *control.member = component;
  }
  balanceTitle_ = Find("balancetitle");
  unitsBackground_ = Find("bg_units");
  warning_ = Find("overloadedmsg");
  notReadyMessage_ = Find("notreadymsg");
  turnTimeValue_ = Find("turntimevalue");
  levelValue_ = Find("levelvalue");
  gameName_ = Find("gamename");
  for (size_t i = 0; i < signs_.size(); ++i) signs_[i] = Find(std::string(kRoomSignNames[i]));
}

// Creates the panels once; UpdateGameType later moves and shows them and ApplySlotLook changes
// their look. Without the column the arrays stay empty, which those methods test for.
void PreGameScreen::BuildSlots() {
  const IntrusivePtr<GUIComponent> column = Find("slotpanel");
  if (!column) return;
  SceneRepository& repository = SceneRepository::Instance();
  const IntrusivePtr<SceneNode> empty = repository.CreateNode(kRoomSlotEmptyLook, 0);
  const IntrusivePtr<SceneNode> small = repository.CreateNode(kRoomSmallCreate, 0);
  for (int32_t slot = 0; slot < PreGamePlayerSlots::kSlots; ++slot) {
    auto panel = MakeIntrusive<GUIComponent>(column.get(), RoomLookOf(empty), kComponentTypeButton);
    panel->SetName("slot" + std::to_string(slot));
    panel->SetWidth(kRoomSlotWidth);
    panel->SetHeight(kRoomSlotHeight);
    panel->SetTag(slot);
    panel->SetHandler(kEventRightClick, &OnPreGameSlotRightClick);
    // Press and release are handled apart instead of as one click, so that a player can be
    // dragged: the press picks up and a release over another slot drops there.
    panel->SetHandler(kEventMouseLeftPressed, &OnPreGameSlotPressed);
    panel->SetHandler(kEventMouseLeftReleased, &OnPreGameSlotReleased);

    auto title = MakeIntrusive<GUIComponent>(panel.get(), nullptr, 0);
    title->SetName("teamtitle");
    // Lies in the gap that PreGameRoom::Apply leaves above the first slot of a team. Both use
    // kTeamGap, so they change together.
    title->SetPosition(0.0f, -static_cast<float>(PreGameRoom::kTeamGap), -1.0f);
    title->SetWidth(0);
    title->SetCaptionColor(kRoomTitleColour, false);
    title->SetVisible(false);

    const struct {
      const char* name;
      const char16_t* caption;
      const char16_t* hint;
      int32_t x;
      GUIComponent::Handler handler;
      std::array<IntrusivePtr<GUIComponent>, 10>* member;
    } buttons[] = {
        {"infobtn", u"#{btn_info}", u"$hierarchy.playerinfo", kRoomInfoOffset, &OnPreGameInfo, &infoButtons_},
        {"kickbtn", u"#{btn_cancel}", u"$hierarchy.Screen.PreGame.kick", kRoomKickOffset, &OnPreGameKick,
         &kickButtons_},
    };
    for (const auto& made : buttons) {
      auto button = MakeIntrusive<GUIComponent>(panel.get(), RoomLookOf(small), kComponentTypeButton);
      button->SetName(made.name);
      button->SetWidth(kRoomSmallButton);
      button->SetHeight(kRoomSmallButton);
      button->SetPosition(static_cast<float>(made.x), 0.0f, -1.0f);
      // The button carries its slot number too, since its handler reads the slot from the sender
      // and not from the parent panel.
      button->SetTag(slot);
      button->SetCaption(made.caption);
      button->SetHint(made.hint);
      button->SetEventData(kEventMouseIn, RoomLookData(kRoomSmallMouseIn));
      button->SetEventData(kEventMouseOut, RoomLookData(kRoomSmallCreate));
      button->SetHandler(kEventClick, made.handler);
      // Stays hidden until ApplySlotLook finds a player the button applies to.
      button->SetVisible(false);
      (*made.member)[static_cast<size_t>(slot)] = button;
    }
    // Any slot can become the first of a team when the team count changes, so every slot owns a
    // title and UpdateSlots shows the ones needed.
    teamTitles_[static_cast<size_t>(slot)] = title;
    slotPanels_[static_cast<size_t>(slot)] = panel;
  }
}

// Makes the game type and team count tiles. Game types depend on what the current area offers,
// while all team count tiles are created and UpdateSettingControls decides which to show.
void PreGameScreen::BuildSettingButtons() {
  SceneRepository& repository = SceneRepository::Instance();
  const IntrusivePtr<LocationArea>& area = GameClient::Instance().GetCurrentArea();
  if (const IntrusivePtr<GUIComponent> panel = Find("gametypepanel")) {
    std::set<int64_t> types;
    if (area) area->CollectGameTypes(types);
    int32_t placed = 0;
    for (int32_t type = 1; type < static_cast<int32_t>(gameTypeButtons_.size()); ++type) {
      // A type the area does not offer leaves its entry in gameTypeButtons_ null, so loops over
      // that array have to skip empty entries.
      if (types.count(type) == 0) continue;
      const IntrusivePtr<SceneNode> picture =
          repository.CreateNode("/-object/status/gametype" + std::to_string(type) + ".xml", 0);
      auto button = MakeIntrusive<GUIComponent>(panel.get(), RoomLookOf(picture), kComponentTypeButton);
      button->SetName("gametypebtn" + std::to_string(type));
      button->SetWidth(kRoomGameTypeSide);
      button->SetHeight(kRoomGameTypeSide);
      // Counts the tiles placed, not the type number, so there are no holes in the row: if only
      // types 1 and 3 are offered they lie at x 0 and 100.
      button->SetPosition(static_cast<float>(placed++ * (kRoomGameTypeSide + 8)), 0.0f, -1.0f);
      button->SetTag(type);
      std::u16string caption;
      GameParamsHeader::GameTypeText(caption, type);
      button->SetCaption(caption);
      // Light on a black shadow, under the tile and its selection frame on the room's dark ground: a
      // tile's colour (the survival's light gold) would not carry a light name.
      button->SetCaptionColor(kRoomGameTypeCaptionColor, false);
      CaptionStyle captionStyle = button->GetCaptionStyle();
      captionStyle.offset.y = -kRoomGameTypeCaptionDrop;
      button->SetCaptionStyle(captionStyle);
      button->SetCaptionShadow(0, kRoomGameTypeShadowColor, true);
      button->SetHint(u"$hierarchy.Screen.NewGame.GameTypeHint");
      button->SetEventData(kEventMouseIn, RoomLookData(kRoomGameTypeIn));
      button->SetEventData(kEventMouseOut, RoomLookData(kRoomGameTypeOut));
      button->SetHandler(kEventClick, &OnPreGameGameType);
      gameTypeButtons_[static_cast<size_t>(type)] = button;
    }
  }
  if (const IntrusivePtr<GUIComponent> panel = Find("teamcountpanel")) {
    for (int32_t i = 0; i < static_cast<int32_t>(teamCountButtons_.size()); ++i) {
      const IntrusivePtr<SceneNode> picture =
          repository.CreateNode("/-object/status/teamcount" + std::to_string(i + 1) + ".xml", 0);
      auto button = MakeIntrusive<GUIComponent>(panel.get(), RoomLookOf(picture), kComponentTypeButton);
      button->SetName("teamcountbtn" + std::to_string(i));
      button->SetWidth(kRoomTeamCountSide);
      button->SetHeight(kRoomTeamCountSide);
      button->SetPosition(static_cast<float>(i * kRoomTeamCountStep), 0.0f, -1.0f);
      button->SetEventData(kEventMouseIn, RoomLookData(kRoomTeamCountIn));
      button->SetEventData(kEventMouseOut, RoomLookData(kRoomTeamCountOut));
      button->SetHandler(kEventClick, &OnPreGameTeamCount);
      button->SetCaptionColor(kRoomGameTypeCaptionColor, false);
      button->SetCaptionShadow(0, kRoomGameTypeShadowColor, true);
      // Gets no tag yet, because the value of the first tile depends on the area's maximum;
      // UpdateSettingControls sets the tag and then shows the tile if the area allows it.
      button->SetVisible(false);
      teamCountButtons_[static_cast<size_t>(i)] = button;
    }
  }
}

// Hands this screen's tabs, list and input to the shared MessageManager and opens the two battle
// channels. A control that is missing or of another type becomes null through the cast.
void PreGameScreen::AttachChat() {
  inputBox_ = IntrusivePtr<GUIEditBox>(dynamic_cast<GUIEditBox*>(GetBaseObject("inputbox").get()));
  messageList_ = IntrusivePtr<GUIEditBox>(dynamic_cast<GUIEditBox*>(GetBaseObject("messagelist").get()));
  chatTabs_ = IntrusivePtr<GUITab>(dynamic_cast<GUITab*>(GetBaseObject("chattab").get()));
  PlaceChat();
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  chat.AttachPanel(chatTabs_, messageList_, inputBox_);
  // Battle channels from before are removed first, so that the ones created below are made afresh
  // for the game header set in the constructor.
  chat.RemoveChannels(ChatChannelKeys[kChatBattleTeam]);
  chat.RemoveChannels(ChatChannelKeys[kChatBattleAll]);
  // The lobby channel's tab is the one shown; lines typed without a prefix go to the battle-common one.
  if (const IntrusivePtr<MsgChannelData> lobby = chat.FindChannel(ChatChannelKeys[kChatLocation])) {
    lobby->SetHidden(false);
    lobby->UpdateTab(true);
  }
  chat.RefreshTabs();
  chat.CreateChannel(ChatChannelKeys[kChatBattleTeam], true, false);
  // The common battle channel is made the active one, not the team channel created just before it.
  chat.SetActiveChannel(chat.CreateChannel(ChatChannelKeys[kChatBattleAll], true, false));
}

// Computes the chat's place from the reference window size. The depth of the objects and the
// height of the input box are kept from the layout file; only place and width change there.
void PreGameScreen::PlaceChat() {
  const PreGameChatLayout layout = PreGameChatLayout::For(ReferenceSize::Get());
  const auto place = [](GUIBaseObject& object, const Vector2f& centre) {
    object.SetPosition(centre.x, centre.y, object.GetRootNodePosition().z);
  };
  if (chatTabs_) {
    chatTabs_->SetWidth(layout.tabsWidth);
    place(*chatTabs_, layout.tabs);
  }
  if (messageList_) {
    messageList_->SetSize(layout.messagesSize.x, layout.messagesSize.y);
    place(*messageList_, layout.messages);
  }
  if (inputBox_) {
    inputBox_->SetSize(layout.inputWidth, inputBox_->GetHeight());
    place(*inputBox_, layout.input);
  }
  // Moves the holder named saybutton_at, not the button itself. GetComponent is used instead of
  // Find, so a layout without the holder causes no warning.
  if (const IntrusivePtr<GUIComponent> say = GetComponent("saybutton_at")) {
    say->SetPosition(layout.say.x, layout.say.y, say->GetPosition().z);
  }
}

// Takes a state from outside, or an edited copy from ApplySettingsChange, and brings the whole
// screen in line with it. A missing area counts as a maximum of 0 players, which hides all slots.
void PreGameScreen::UpdateGameType(const GameParamsHeader& header, const PreGamePlayerSlots& slots) {
  if (!IsLoaded()) return;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<LocationArea>& area = client.GetCurrentArea();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const int8_t areaMax = area ? area->maxPlayersInGame : 0;
  if (area && areaMax <= 0) LogLine(LogLevel::Warning) << "PreGameScreen: the area allows no players";
  // Apply has to stay the first operand: it stores the new state and must run even when nothing is
  // being dragged. It returns true if the picked player is gone, and then the picture at the
  // pointer goes too.
  if (room_.Apply(header, slots, areaMax, player ? player->nick : std::string()) && dragVisual_) {
    NodeGraphRegistry::Get().Unregister(dragVisual_.get(), true, true, false);
    dragVisual_ = nullptr;
  }
  BattlePortRegistry::Get().SetGameHeader(room_.Header());
  for (int32_t slot = 0; slot < PreGamePlayerSlots::kSlots; ++slot) {
    const IntrusivePtr<GUIComponent>& panel = slotPanels_[static_cast<size_t>(slot)];
    if (!panel) continue;
    // Only the visibility and position are used here. They come from Apply alone, so they are
    // already right although Refresh has not yet run for this state.
    const PreGameSlotLook look = room_.LookOfSlot(slot);
    panel->SetVisible(look.shown);
    panel->SetPosition(0.0f, static_cast<float>(look.y), -1.0f);
  }
  UpdateSettingControls();
  // Runs the room's Refresh, so it has to precede ShowBattleConditions, which reads the player
  // count and the opponent's slot from it.
  UpdateSlots();
  ShowBattleConditions();
}

// Only the host can press the tiles, and the tile already in force is disabled, so a click always
// asks for a change. A marker is moved onto that tile.
void PreGameScreen::UpdateSettingControls() {
  const IntrusivePtr<LocationArea>& area = GameClient::Instance().GetCurrentArea();
  const int8_t areaMax = area ? area->maxPlayersInGame : 0;
  const int8_t areaTeams = area ? area->maxTeamsInGame : 0;
  const bool host = room_.IsHost();
  const GameParamsHeader& header = room_.Header();
  IntrusivePtr<GUIComponent> current;
  for (const auto& button : gameTypeButtons_) {
    if (!button) continue;
    const bool isCurrent = button->GetTag() == header.gameType;
    button->SetEnabled(host && !isCurrent);
    if (isCurrent) current = button;
  }
  RoomPlaceMarker(GetComponent("gametypeswitch"), current);
  // Cleared before reuse; otherwise the team count marker would land on the game type tile if no
  // team count matches.
  current = nullptr;
  for (int32_t i = 0; i < static_cast<int32_t>(teamCountButtons_.size()); ++i) {
    const IntrusivePtr<GUIComponent>& button = teamCountButtons_[static_cast<size_t>(i)];
    if (!button) continue;
    // With a maximum of 8 players and 4 teams the visible tiles carry 8, 2, 3 and 4. The click
    // handler passes this tag on as the new team count.
    const int8_t value = PreGameTeamCountValue(i, areaMax);
    button->SetTag(value);
    std::u16string hint;
    GameParamsHeader::TeamCountText(hint, value, areaMax);
    button->SetHintText(hint);
    // The first tile is one player a team: its picture says so, where the area's maximum would read as
    // that many teams.
    button->SetCaptionText(i == 0 ? std::u16string() : WidenString(std::to_string(value)));
    const bool shown = i < areaTeams;
    button->SetVisible(shown);
    // A hidden tile is not taken as current, so the marker cannot be placed on something the area
    // does not offer.
    const bool isCurrent = shown && value == header.teamCount;
    button->SetEnabled(host && !isCurrent);
    if (isCurrent) current = button;
  }
  RoomPlaceMarker(GetComponent("teamcountselector"), current);
}

// Recomputes the room's figures and redraws whatever depends on them. It runs after a new state
// and after each change of the pick, but does not move the panels.
void PreGameScreen::UpdateSlots() {
  if (!IsLoaded()) return;
  GameClient& client = GameClient::Instance();
  const UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  // If the player has this option off, the callback below answers false for everyone and nobody is
  // listed for a kick.
  const bool ignoreJoins = settings.ignoreFlags[RoomIgnoreGameJoinIndex()];
  std::string opponent;
  if (client.IsTournamentActive()) {
    const IntrusivePtr<Tournament>& tournament = client.GetTournament();
    if (tournament && tournament->standing.opponent) opponent = tournament->standing.opponent->nick;
  }
  const PreGameRefreshResult refresh = room_.Refresh(
      [&client, ignoreJoins](const std::string& nick) {
        return ignoreJoins && client.IsInPlayerList(kRoomIgnoreList, nick);
      },
      opponent);
  for (const std::string& nick : refresh.ignoredToKick) SendKickPlayer(nick, true);
  if (refresh.joined) {
    SoundPlayerRegistry::Get().play("/sound/enter_combat.ogg");
    // Asks for attention only when the window is not in front, where the sound and the new name
    // could be missed.
    if (!Core::Instance().IsActive()) client.SetWindowAttention(true);
  }
  // Team titles.
  for (const auto& title : teamTitles_) RoomShow(title, false);
  if (!room_.OneSlotPerTeam()) {
    for (int32_t team = 1; team <= PreGamePlayerSlots::kSlots; ++team) {
      const PreGameTeamEntry& entry = room_.Teams()[static_cast<size_t>(team)];
      if (entry.firstSlot < 0) continue;
      const IntrusivePtr<GUIComponent>& title = teamTitles_[static_cast<size_t>(entry.firstSlot)];
      if (!title) continue;
      std::u16string text = FormatText(Localize(u"$hierarchy.Screen.PreGame.teamnumber"), {team});
      // The level sum is added only if it is not zero and auto balance is off; otherwise the title
      // is just the team number.
      if (entry.levelSum != 0 && !room_.IsAutoBalance()) {
        text += FormatText(Localize(u"$hierarchy.Screen.PreGame.teamlevel"), {entry.levelSum});
      }
      title->SetCaptionText(text);
      title->SetVisible(true);
    }
  }
  RoomShow(signs_[kRoomSignSuspicious], refresh.suspicious);
  for (int32_t slot = 0; slot < PreGamePlayerSlots::kSlots; ++slot) ApplySlotLook(slot);

  const PreGameButtonStates buttons = room_.Buttons();
  // Buttons fills in one group and leaves the other at its defaults, so only the matching group is
  // written to the controls.
  if (!room_.IsHost() || room_.IsAutoBalance()) {
    RoomEnable(readyButton_, buttons.readyEnabled);
    RoomEnable(equipButton_, buttons.equipEnabled);
    if (readyButton_) readyButton_->SetCaptionText(buttons.readyCaption);
    RoomShowChild(readyButton_, "readyhint", buttons.readyHint);
  } else {
    RoomEnable(startButton_, buttons.startEnabled);
    RoomShowChild(startButton_, "starthint", buttons.startHint);
  }
  if (notReadyMessage_) notReadyMessage_->SetCaptionText(buttons.notReadyText);
  RoomShow(banButton_, buttons.banShown);
}

// Applies one slot's look to its panel. UpdateSlots calls it after Refresh, because ready colours,
// kick buttons and the host's own slot depend on the refreshed figures.
void PreGameScreen::ApplySlotLook(int32_t slot) {
  const IntrusivePtr<GUIComponent>& panel = slotPanels_[static_cast<size_t>(slot)];
  if (!panel) return;
  const PreGameSlotLook look = room_.LookOfSlot(slot);
  panel->SetEnabled(look.enabled);
  panel->SetCursor(look.cursor ? 1 : 0);
  panel->SetEventData(kEventCreate, RoomLookData(look.restVisual));
  panel->SetEventData(kEventMouseOut, RoomLookData(look.restVisual));
  // Without a hover look the rest look is set for this event as well. Leaving it out would keep
  // the hover picture from the slot's previous state.
  panel->SetEventData(kEventMouseIn, look.hoverVisual.empty() ? RoomLookData(look.restVisual)
                                                              : RoomLookData(look.hoverVisual));
  // Shows the new look at once, without waiting for the pointer to enter or leave the panel.
  panel->ApplyEventData(*RoomLookData(look.restVisual));
  panel->SetHint(look.hintKey);
  if (look.taken) {
    // Not null here: taken is set only for slots of kind kTaken, and these have a tag.
    const IntrusivePtr<PlayerTag> player = room_.PlayerAt(slot);
    std::u16string line;
    const int32_t iconMode = GameClient::Instance().IsFriend(player->nick) == 1 ? 1 : 0;
    player->BuildNickMarkup(line, 0, 150.0f, 0, iconMode);
    panel->SetCaptionColor(look.colour, false);
    panel->SetCaptionShadow(look.shadow ? 1 : 0, 0xFF000000u, false);
    panel->SetCaptionText(line);
  } else {
    panel->SetCaptionColor(look.colour, false);
    panel->SetCaptionShadow(1, 0xFF000000u, false);
    // Passes a text key, unlike the finished nick line above. A free slot has an empty key, which
    // clears the nick of a player who has left.
    panel->SetCaption(look.captionKey);
  }
  RoomShow(infoButtons_[static_cast<size_t>(slot)], look.infoShown);
  RoomShow(kickButtons_[static_cast<size_t>(slot)], look.kickShown);
}

// Collects what the rules need from the client, has JudgePreGameRoom decide, and shows the result.
// It also writes the corrected turn time and balance back into the room's header, so it does more
// than draw. It relies on an earlier Refresh.
void PreGameScreen::ShowBattleConditions() {
  if (!IsLoaded()) return;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const IntrusivePtr<LocationArea>& area = client.GetCurrentArea();
  PreGameConditionInput input;
  input.overloaded = client.FindOverloadedUnit() >= 0;
  input.areaMaxPlayers = area ? area->maxPlayersInGame : 0;
  if (player) {
    input.ownClan = player->clanId;
    // Limits the level before narrowing it to a byte: 300 becomes 255 and a negative level 0,
    // where a plain cast would wrap.
    input.ownLevel = static_cast<uint8_t>(std::clamp<int16_t>(player->level, 0, 255));
    input.extraExpAbility = player->abilities.GetValue(AbilityKindFromName("extraexp")) > 0;
  }
  const IntrusivePtr<Tournament>& tournament = client.GetTournament();
  // True only if a tournament object exists, so the block below can dereference it.
  input.tournamentMatch = room_.TournamentOpponentSlot() >= 0 && tournament;
  if (input.tournamentMatch) {
    const uint16_t areaId = tournament->settings.areaId;
    input.inTournamentArea = area && area->id == areaId;
    if (const IntrusivePtr<LocationArea> place =
            LocationManager::Instance().Find(static_cast<int16_t>(areaId), false)) {
      input.tournamentAreaTitle = place->GetTitle();
    }
    input.artifactsAllowed = (tournament->settings.state & kRoomTournamentArtifacts) != 0;
  }
  const IntrusivePtr<ClanBattleTagBlock>& clanBattles = client.GetClanBattleTags();
  // The pointer is captured by value, so the list stays alive as long as the callback does.
  // Without a list no clan counts as listed.
  input.inClanBattleList = [clanBattles](int16_t clan) {
    return clanBattles && static_cast<bool>(clanBattles->FindByClan(clan));
  };
  // Sums over the three units; one without a container adds nothing. The artifact fee also depends
  // on the number of players, so the sum can change when someone joins.
  for (int32_t unit = 0; unit < 3; ++unit) {
    const IntrusivePtr<GameContainer> container = client.GetUnitContainer(unit);
    if (!container) continue;
    input.equipmentFactor += container->GetEquipmentFactor();
    input.artifactFee += container->GetArtifactFee(room_.PlayerCount());
    input.artifactCount += container->CountArtifacts();
  }
  conditions_ = JudgePreGameRoom(room_, input);
  const bool host = room_.IsHost();

  const IntrusivePtr<GUIComponent>& tournamentSign = signs_[kRoomSignTournament];
  RoomShow(tournamentSign, conditions_.tournamentShown);
  if (tournamentSign && conditions_.tournamentShown) {
    tournamentSign->SetCaptionText(conditions_.tournamentCaption);
    tournamentSign->SetHintText(conditions_.tournamentHint);
  }
  const IntrusivePtr<GUIComponent>& fameSign = signs_[kRoomSignClanWar];
  RoomShow(fameSign, conditions_.fameShown);
  if (fameSign && conditions_.fameShown) {
    fameSign->SetCaptionText(conditions_.fameCaption);
    fameSign->SetHintText(conditions_.fameHint);
  }
  const IntrusivePtr<GUIComponent>& extraSign = signs_[kRoomSignExtraExp];
  RoomShow(extraSign, conditions_.extraShown);
  if (extraSign) extraSign->SetHintText(conditions_.extraHint);

  RoomShow(startButton_, conditions_.startShown);
  RoomShow(readyButton_, conditions_.readyShown);
  RoomShow(warning_, !conditions_.warning.empty());
  if (warning_) warning_->SetCaptionText(conditions_.warning);

  // A reference to the room's own header, so the changes below are seen by IsAutoBalance and by
  // the registry call at the end.
  GameParamsHeader& header = room_.Header();
  header.turnTime = conditions_.turnTime;
  // Same order as rangeButtons_ in FindControls. Guests do not see these buttons at all.
  const bool enabled[6] = {conditions_.timeDecEnabled,     conditions_.timeAddEnabled,
                           conditions_.levelMinDecEnabled, conditions_.levelMinAddEnabled,
                           conditions_.levelMaxDecEnabled, conditions_.levelMaxAddEnabled};
  for (size_t i = 0; i < rangeButtons_.size(); ++i) {
    RoomShow(rangeButtons_[i], host);
    RoomEnable(rangeButtons_[i], enabled[i]);
  }
  if (turnTimeValue_) turnTimeValue_->SetCaptionText(conditions_.turnTimeText);
  if (levelValue_) levelValue_->SetCaptionText(conditions_.levelText);
  if (gameName_) gameName_->SetCaptionText(StripAllMarkup(header.text));

  RoomShow(balanceTitle_, conditions_.balanceShown);
  // Has to come before the selector is placed, since that reads the auto balance bit, and before
  // the header is published below.
  if (conditions_.clearAutoBalance) EditPreGameBalance(header, false);
  RoomEnable(balanceButtons_[0], conditions_.manualEnabled);
  RoomEnable(balanceButtons_[1], conditions_.autoEnabled);
  const IntrusivePtr<GUIComponent> selector =
      balanceTitle_ ? balanceTitle_->FindComponent("balanceselector", true) : nullptr;
  RoomPlaceMarker(selector, balanceButtons_[room_.IsAutoBalance() ? 1 : 0]);
  // Published last, with turn time and balance corrected. Update sends exactly this copy to the
  // server when a settings change is due.
  BattlePortRegistry::Get().SetGameHeader(header);
}

// Turns the room's verdict into a request or a change of the pick. Moves and toggles are not
// carried out locally; the slots change when a new state reaches UpdateGameType.
void PreGameScreen::OnSlotClick(int32_t slot) {
  if (!IsLoaded()) return;
  const PreGameSlotClick click = room_.OnSlotClick(slot);
  switch (click.kind) {
    case PreGameSlotClick::kMove:
      SendMoveSlot(static_cast<uint8_t>(click.from), static_cast<uint8_t>(click.to));
      // The room has already dropped its pick, but the picture at the pointer still has to go and
      // the slots have to be redrawn.
      SetPickedSlot(-1);
      break;
    case PreGameSlotClick::kDrop:
      SetPickedSlot(-1);
      break;
    case PreGameSlotClick::kPick:
      // The room has taken the pick; the visual follows.
      room_.SetPicked(-1);
      SetPickedSlot(click.to);
      break;
    case PreGameSlotClick::kToggle:
      SendToggleSlot(static_cast<uint8_t>(click.to), click.open);
      break;
    case PreGameSlotClick::kNothing:
      break;
  }
}

// Keeps the pick in the room and the picture at the pointer together. An old picture is removed
// first, then a new one is made if the slot holds a player; -1 or an empty slot just ends the
// drag.
void PreGameScreen::SetPickedSlot(int32_t slot) {
  if (!IsLoaded()) return;
  if (dragVisual_) {
    NodeGraphRegistry::Get().Unregister(dragVisual_.get(), true, true, false);
    dragVisual_ = nullptr;
    SoundPlayerRegistry::Get().play("/sound/stuffput.ogg");
  }
  room_.SetPicked(slot);
  if (const IntrusivePtr<PlayerTag> player = room_.PlayerAt(room_.Picked())) {
    dragVisual_ = SceneRepository::Instance().CreateNode(kRoomSlotLook, 0);
    if (dragVisual_) {
      std::u16string line;
      player->BuildNickMarkup(line, 0, 150.0f, 0, 0);
      auto text = MakeIntrusive<SceneNode>();
      BuildRichText(line, text, 0, 0xFFFFFFFFu, -1, 0xFF000000u);
      dragVisual_->AddChild(text);
      // One layer above the screen, so the dragged name is drawn over the slots.
      dragVisual_->SetLayer(GetLayer() + 1, true);
      // Placed at the pointer before it is registered, as ProcessInput moves it only on its next
      // pass.
      dragVisual_->SetPosition(
          Vector3f(static_cast<float>(Sample().mouseX), static_cast<float>(Sample().mouseY), -1.0f), true);
      NodeGraphRegistry::Get().Register(dragVisual_.get(), true, true);
    }
    SoundPlayerRegistry::Get().play("/sound/stuffget.ogg");
  }
  if (banButton_) {
    const bool own = room_.Picked() == room_.HostSlot();
    banButton_->SetEnabled(!own);
    RoomShowChild(banButton_, "hint", !own);
    if (own) banButton_->SetHint(u"$hierarchy.Screen.PreGame.banplayer");
  }
  // The picked colour, the hints and the hover looks depend on the pick, so the slots are redrawn
  // even if no new state came in.
  UpdateSlots();
}

void PreGameScreen::DropPickedPlayer() { SetPickedSlot(-1); }

void PreGameScreen::OnSlotPressed(int32_t slot) {
  if (!IsLoaded()) return;
  if (slot < 0 || !room_.IsHost()) return;
  // Remembered for the release, which would otherwise not know whether the pointer has moved to
  // another slot.
  pressedSlot_ = slot;
  OnSlotClick(slot);
}

void PreGameScreen::OnSlotReleased(int32_t slot) {
  // Pressing on a player in slot 2 picks them up; releasing over 5 is a second click and moves
  // them there. Releasing over 2 keeps the pick, so the move can also be done with two clicks.
  // Guests never get a pressed slot, so the release does nothing for them.
  if (slot >= 0 && pressedSlot_ >= 0 && slot != pressedSlot_) OnSlotClick(slot);
  pressedSlot_ = -1;
}

void PreGameScreen::OnSlotRightClick(int32_t slot) {
  if (!IsLoaded()) return;
  // With a player picked, the right button belongs to the drop in ProcessInput and must not also
  // toggle a slot or insert a nick.
  if (slot < 0 || room_.Picked() >= 0) return;
  if (const IntrusivePtr<PlayerTag> player = room_.PlayerAt(slot)) {
    SoundPlayerRegistry::Get().play(kRoomClickSound);
    // A nick that carries markup would turn into a live link in the next line.
    if (inputBox_ && IsValidNick(player->nick)) inputBox_->InsertText(WidenString(player->nick + " "), 0);
    return;
  }
  // Inserting a nick above is open to guests; opening and closing slots is not.
  if (!room_.IsHost()) return;
  SoundPlayerRegistry::Get().play(kRoomClickSound);
  const PreGameSlotClick click = room_.OnEmptySlotToggle(slot);
  if (click.kind == PreGameSlotClick::kToggle) SendToggleSlot(static_cast<uint8_t>(slot), click.open);
}

void PreGameScreen::OnKick(int32_t slot) {
  if (!IsLoaded()) return;
  if (!room_.IsHost()) return;
  if (const IntrusivePtr<PlayerTag> player = room_.PlayerAt(slot)) SendKickPlayer(player->nick, false);
}

void PreGameScreen::OnInfo(int32_t slot) {
  // Unlike the kick, this works for guests too. A slot without a player gives an empty pointer and
  // sends nothing.
  if (const IntrusivePtr<PlayerTag> player = room_.PlayerAt(slot)) RequestWhois(player->nick);
}

void PreGameScreen::OnBan() {
  if (!IsLoaded()) return;
  if (!room_.IsHost()) return;
  // Acts on the picked player, so it does nothing without a pick. The request goes out before the
  // pick is cleared, and the local pointer keeps the player's tag alive meanwhile.
  if (const IntrusivePtr<PlayerTag> player = room_.PlayerAt(room_.Picked())) {
    SendKickPlayer(player->nick, true);
    SetPickedSlot(-1);
    SoundPlayerRegistry::Get().play("/sound/stuffdropped.ogg");
  }
}

void PreGameScreen::OnSay() {
  if (!inputBox_) return;
  const std::u16string line = inputBox_->GetText(false, true);
  std::string key;
  std::u16string text;
  MessageManager::ParseInput(line, key, text, true);
  bool blocked = false;
  // If the line was not sent it stays in the input box, so the player can change it and try again.
  if (!SendSay(key, text, blocked, true)) return;
  // A blocked line is removed from the box as well but does not enter the input history.
  if (!blocked) InputHistory::Instance().Add(line);
  inputBox_->SetText(u"");
}

void PreGameScreen::OnReady() {
  if (!IsLoaded()) return;
  if (room_.IsHost() && !room_.IsAutoBalance()) return;
  // Both buttons stay disabled until UpdateSlots sets them again from a new state, so a second
  // click cannot send the opposite request in between.
  RoomEnable(equipButton_, false);
  RoomEnable(readyButton_, false);
  // Toggles: a player who is ready sends 0, one who is not sends 2.
  SendReadyState(room_.OwnReady() ? 0 : 2);
}

void PreGameScreen::OnStart() {
  if (!IsLoaded()) return;
  if (!room_.IsHost()) return;
  RoomEnable(equipButton_, false);
  SendStartGame();
}

void PreGameScreen::OnQuit() { SendLeaveGame(false); }

void PreGameScreen::OnEquip() { PushUnitStorage(); }

void PreGameScreen::PushUnitStorage() {
  GUIManager::Instance().PushScreen(MakeIntrusive<UnitStorageScreen>(0), 0, true);
}

void PreGameScreen::EditGameType(int64_t type) {
  // The type is checked against 1..3 because it comes from a button's tag. The choice is also kept
  // in the user's settings.
  if (!room_.IsHost() || type < 1 || type > 3) return;
  room_.Header().gameType = static_cast<int32_t>(type);
  UserConfig::Instance().GetSettings().gameType = static_cast<int32_t>(type);
  ApplySettingsChange();
}

void PreGameScreen::EditTeamCount(int64_t count) {
  if (!room_.IsHost() || count < 1 || count > PreGamePlayerSlots::kSlots) return;
  room_.Header().teamCount = static_cast<int8_t>(count);
  ApplySettingsChange();
}

void PreGameScreen::EditTurnTime(int64_t tag) {
  if (!room_.IsHost()) return;
  EditPreGameTurnTime(room_.Header(), tag != 0);
  // Read back from the header after the edit, so the settings store the value the edit arrived at
  // and not the direction of the click.
  UserConfig::Instance().GetSettings().timeout = room_.Header().turnTime;
  ApplySettingsChange();
}

void PreGameScreen::EditLevel(int64_t tag) {
  if (!room_.IsHost()) return;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  EditPreGameLevel(room_.Header(), tag,
                   player ? static_cast<int8_t>(std::clamp<int16_t>(player->level, 0, 127)) : 0);
  UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  settings.levelMin = room_.Header().levelMin;
  settings.levelMax = room_.Header().levelMax;
  ApplySettingsChange();
}

void PreGameScreen::EditBalance(int64_t tag) {
  if (!room_.IsHost()) return;
  EditPreGameBalance(room_.Header(), tag != 0);
  ApplySettingsChange();
}

// The common end of the setting edits. The new values are shown at once, while the request waits
// for Update.
void PreGameScreen::ApplySettingsChange() {
  if (!IsLoaded()) return;
  // Guests agreed to the old settings, so their ready marks are cleared. This has to happen before
  // the slots are copied, or the old marks would be applied again.
  room_.ClearGuestsReady();
  // Copies, because UpdateGameType assigns to the very header and slots these accessors refer to.
  const GameParamsHeader header = room_.Header();
  const PreGamePlayerSlots slots = room_.Slots();
  UpdateGameType(header, slots);
  // Each further edit restarts the delay, so a row of quick clicks on a plus button ends in one
  // request with the final values.
  pendingSettingsTime_ = RoomNowMs();
}

// Lifts the pause set in SwitchToPreGameScreen. Update and ProcessInput both call it, as either
// may run first, and the flag makes it act once.
void PreGameScreen::ResumeClient() {
  if (resumed_) return;
  resumed_ = true;
  GameClient::Instance().SetPaused(false);
}

void PreGameScreen::LeaveWithoutLayout() {
  // Update comes here on every pass while the layout is missing, and the flag keeps the leave
  // request to one.
  if (left_) return;
  left_ = true;
  SendLeaveGame(false);
}

void PreGameScreen::Update() {
  GUIScreen::Update();
  ResumeClient();
  if (!IsLoaded()) {
    LeaveWithoutLayout();
    return;
  }
  // A time of 0 means nothing is waiting. It is reset before sending so that the next pass does
  // not send again.
  if (pendingSettingsTime_ != 0 && RoomNowMs() - pendingSettingsTime_ > kSettingsDelayMs) {
    pendingSettingsTime_ = 0;
    SendGameParams(BattlePortRegistry::Get().GetGameHeader());
  }
  GameClient::Instance().GetMessageManager().ProcessQueue();
}

void PreGameScreen::ProcessInput() {
  // The pass overwrites the previous button state; the release is read against the last frame's.
  const bool rightBefore = Sample().right;
  GUIScreen::ProcessInput();
  ResumeClient();
  if (!IsLoaded()) return;
  const PointerSample& sample = Sample();
  // Letting go of the right button ends a drag. Without a pick this merely redraws the slots.
  if (rightBefore && !sample.right) DropPickedPlayer();
  // Enter goes through the say button, so it takes the same path as a click on it.
  if (sample.key == kEnterKey && sayButton_) sayButton_->FireClick(true);
  if (dragVisual_) {
    dragVisual_->SetPosition(
        Vector3f(static_cast<float>(sample.mouseX), static_cast<float>(sample.mouseY), -1.0f), true);
  }
}

// The unit storage opens on top of this screen, and equipment changed there affects overload, fees
// and warnings, so these are judged again when the room comes back.
void PreGameScreen::OnActivate() {
  GUIScreen::OnActivate();
  ShowBattleConditions();
}

void SwitchToPreGameAction::perform() {
  GUIManager::Instance().PushScreen(MakeIntrusive<PreGameScreen>(header_, slots_), 0, true);
}

void SwitchToPreGameScreen(const GameParamsHeader& header, const PreGamePlayerSlots& slots) {
  BattlePortRegistry::Get().CloseOverlayScreens();
  // Pauses the client while the transition is on screen; the room lifts the pause on its first
  // pass.
  GameClient::Instance().SetPaused(true);
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  // The room is built when the transition performs the action, not here, so the header and slots
  // travel with the action until then.
  transition->SetAction(std::make_unique<SwitchToPreGameAction>(header, slots));
  GUIManager::Instance().PushScreen(transition, 0, true);
}

}  // namespace qlx
