/*
 * Shows the units of a team one at a time and lets skills and perks be edited before the result is
 * sent. Edits go straight into the shown unit's own StatManager, while baseRecord_ holds a copy
 * taken by SelectUnit; comparing the two finds changes, and copying back undoes them. Button
 * handlers ask a fresh PerkEditRules from MakeRules, alter the record and call BuildPanels to
 * redraw. Leaving a changed unit runs through ConfirmUnitChange, whose popup calls
 * CommitAndSwitchUnit to send and then close or switch, as g_pendingUnitIndex says. Admins can
 * open it on another player's card.
 */
#include "client/items/perks/UnitPercScreen.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "client/gui/ExpirienceGauge.h"
#include "client/items/HintScreen.h"
#include "client/items/ItemScreenConstants.h"
#include "client/items/UnitFacePicture.h"
#include "client/items/perks/PercAddScreen.h"
#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/PlayerCardData.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/settings/UserConfig.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/ComponentTypeFromName.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Experience.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/ModelTables.h"
#include "game/model/PercProto.h"
#include "game/model/Player.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {

constexpr int32_t kPercLabelKind = 2;
constexpr int32_t kPercStatsHelpFlag = 3;  // "screen_description_stats"
constexpr int32_t kPercRowFont = 0;
constexpr uint32_t kPercWhite = 0xFFFFFFFFu;
constexpr uint32_t kPercBlack = 0xFF000000u;
// Rich text prefix put before a perk's rank number in BuildFeatureGrid.
constexpr std::u16string_view kPercRankBand = u"#[!0xDD000000]";
constexpr float kPercParameterX = 80.0f;
constexpr float kPercSkillX = 35.0f;
constexpr float kPercRowZ = -2.0f;
constexpr const char* kPercEnabledLook = "/-gui/component/btn-small-create.xml";
constexpr const char* kPercDisabledLook = "/-gui/component/btn-small-disable.xml";
constexpr const char* kPercSwitchSound = "/sound/switchweapon.ogg";
constexpr const char* kPercFailedSound = "/sound/exchange_failed.ogg";
constexpr const char* kPercCompleteSound = "/sound/exchange_complete.ogg";
constexpr char16_t kPercNickSeparator[] = u":   ";

// Carries the requested slot from RequestUnit across the question popup to CommitAndSwitchUnit,
// which receives only the screen. A negative value means "close after sending", so OnOkButton
// resets it to −1 before asking. It is shared by every instance of the screen.
int32_t g_pendingUnitIndex = -1;

void PercPlay(const char* sound) { SoundPlayerRegistry::Get().play(sound); }

// Click handlers are static and get only the clicked component, so they find their screen through
// it. The result is null for a missing sender or one that sits on a different kind of screen, and
// the handlers then return.
UnitPercScreen* PercScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<UnitPercScreen*>(sender->GetScreen()) : nullptr;
}

// Each use gets its own deep clone, because BuildSkillRows loads the two looks once and gives them
// to many buttons. The result is null if the prototype is missing or its root is not a
// KeyframeNode.
IntrusivePtr<KeyframeNode> PercLookOf(const IntrusivePtr<SceneNode>& node) {
  return node ? IntrusivePtr<KeyframeNode>(DynamicPointerCast<KeyframeNode>(node->CloneTree(true))) : nullptr;
}

IntrusivePtr<EventData> PercLookData(const IntrusivePtr<SceneNode>& prototype) {
  return MakeIntrusive<EventData>(std::string(), PercLookOf(prototype));
}

// The tag of a skill button, or −1 outside 0..11.
int32_t PercSkillTag(const IntrusivePtr<GUIComponent>& sender) {
  // The range check matters because callers use the result directly as an index into
  // StatManager::skills. A tag of 12 or a null sender gives −1, which the callers reject.
  const int64_t tag = sender ? sender->GetTag() : -1;
  return tag >= 0 && tag < static_cast<int64_t>(SkillNames.size()) ? static_cast<int32_t>(tag) : -1;
}

// Tests the logged-in player, not the shown one, so the answer stays the same when another
// player's card is open. Without a player the result is false.
bool PercIsAdmin() {
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  return own && (own->flags & UnitPercScreen::kAdminFlag) != 0;
}

void PercShow(const IntrusivePtr<GUIComponent>& component, bool shown) {
  if (component) component->SetVisible(shown);
}

}  // namespace

// The card is read only here: its player and units are taken over and the pointer itself is not
// kept. No containers are filled for a card, so containers_ stays empty and MakeRules reports −1
// container items.
UnitPercScreen::UnitPercScreen(int32_t unitIndex, const PlayerCardData* other, const std::string& layout) {
  SetName(kName);
  if (other == nullptr) {
    ReloadPlayer();
  } else {
    player_ = other->player;
    units_ = other->units;
  }
  foreign_ = other != nullptr;
  isAdmin_ = PercIsAdmin();
  // On failure the constructor stops before any widget is looked up, and Update later pops the
  // screen because IsLoaded is false. Methods that may run in between check IsLoaded themselves.
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "UnitPercScreen::UnitPercScreen: cannot load " << layout;
    SetName(kName);
    return;
  }
  // Set again after Load so that the name is kName whatever the layout contains; FindOpen and the
  // question popups look the screen up by it.
  SetName(kName);
  // Has to exist before SelectUnit at the end of the constructor, which copies the chosen unit's
  // record into it.
  baseRecord_ = MakeIntrusive<StatManager>(StatManager::kUnitOwner);

  // For another player the nick goes in front, giving "nick:   title". Its markup is stripped
  // first, so colour tags in a nick cannot restyle the title.
  if (const IntrusivePtr<GUIComponent> title = GetComponent("title")) {
    std::u16string text = FormatText(Localize(u"$hierarchy.Screen.Perc.TitleUnit"), {int32_t{Level()}});
    if (foreign_ && player_)
      text = StripAllMarkup(Utf8ToWide(player_->GetNick())) + kPercNickSeparator + text;
    title->SetCaptionText(text);
  }

  gauge_ = MakeIntrusive<ExpirienceGauge>(GetRoot());
  gauge_->SetPosition(185.0f, -205.0f, -20.0f);
  gauge_->SetTickEffects(false);
  if (player_) {
    const GameSettings& settings = GameSettings::Instance();
    const int32_t experience = player_->statistics[0];
    // The gauge derives its level from the experience points instead of using player_->level. Its
    // two bounds are the thresholds of that level and the next: if the points give level 7, it
    // runs from the experience for 7 to the experience for 8.
    const int16_t level =
        LevelFromExperience(experience, settings.e_base, settings.e_factor, Player::kMaxLevel);
    gauge_->SetExperience(
        experience, ExperienceForLevel(level, settings.e_base, settings.e_factor),
        ExperienceForLevel(static_cast<int16_t>(level + 1), settings.e_base, settings.e_factor), level);
  }

  unitSelector_ = GetComponent("unitselector");
  dropSkillsButton_ = GetComponent("resetstats");
  if (dropSkillsButton_) dropSkillsButton_->SetHandler(kEventClick, &UnitPercScreen::OnDropSkillsButton);

  // Rows start hidden and stay null if the layout has no stat panel; ApplyRows skips null rows and
  // decides which of the others appear.
  if (const IntrusivePtr<GUIComponent> panel = GetComponent("statpanel")) {
    for (size_t i = 0; i < statRows_.size(); ++i) {
      statRows_[i] = CreateStatRow(std::string(UnitParameterNames[i]), panel, kPercRowFont);
      statRows_[i]->SetVisible(false);
    }
  }
  BuildSkillRows();

  if (const IntrusivePtr<GUIComponent> owner = GetComponent("featurelisttitle")) {
    featureGrid_ = MakeIntrusive<GUIGrid>(*owner, 3, 4, 66.0f, 66.0f);
    featureGrid_->SetName("featuregrid");
    featureGrid_->SetPosition(-15.0f, 176.0f, -2.0f);
    featureGrid_->SetColor(0);
    featureGrid_->SetCellSpacing(0, 0);
    featureGrid_->SetSelectorColor(kPercWhite);
    featureGrid_->SetMultiSelect(true);
    // The grid is created in code, so it is told its screen explicitly; OnFeatureSelect reaches
    // the screen through grid->GetScreen() and would do nothing without this.
    featureGrid_->SetScreen(this);
    featureGrid_->SetHandler(kEventChange, &UnitPercScreen::OnFeatureSelect);
  }

  // Each of these components is optional. Later code tests the pointer before use, so a layout may
  // leave one out and lose only that element.
  closeButton_ = GetComponent("closebutton");
  okButton_ = GetComponent("okbutton");
  perkInfoPanel_ = GetComponent("percinfopanel");
  addPerkButton_ = GetComponent("addperkbutton");
  delPerkButton_ = GetComponent("delperkbutton");
  freeSkillBackValue_ = GetComponent("freeskillbackvalue");
  freePerkBackValue_ = GetComponent("freeperkbackvalue");
  freeSkillValue_ = GetComponent("freeskillvalue");
  freeFeatureValue_ = GetComponent("freefeaturevalue");
  if (closeButton_) closeButton_->SetHandler(kEventClick, &UnitPercScreen::OnCloseButton);
  if (okButton_) okButton_->SetHandler(kEventClick, &UnitPercScreen::OnOkButton);
  if (addPerkButton_) addPerkButton_->SetHandler(kEventClick, &UnitPercScreen::OnAddPerkButton);
  if (delPerkButton_) delPerkButton_->SetHandler(kEventClick, &UnitPercScreen::OnDelPerkButton);
  SetHandler("nextunitbutton", kEventClick, &UnitPercScreen::OnNextUnitButton);

  // Faces come first because SelectUnit places the selector on the position of a face. SelectUnit
  // comes last because it draws the panels and needs the rows, the grid and the buttons fetched
  // above.
  BuildFaces();
  SelectUnit(unitIndex);
}

// Refreshes the player card when the screen goes away, whichever way it was closed.
UnitPercScreen::~UnitPercScreen() { ScreenPortRegistry::Get().UpdatePlayerCard(); }

// Builds one row per skill with a value, a name label, a markup label and two buttons. The rows
// are made once and hidden; ApplyRows later fills in the numbers, hints, button states and
// positions.
void UnitPercScreen::BuildSkillRows() {
  const IntrusivePtr<GUIComponent> panel = GetComponent("skillpanel");
  if (!panel) return;
  SceneRepository& repository = SceneRepository::Instance();
  const IntrusivePtr<SceneNode> enabledLook = repository.CreateNode(kPercEnabledLook, 0);
  const IntrusivePtr<SceneNode> disabledLook = repository.CreateNode(kPercDisabledLook, 0);
  if (!enabledLook || !disabledLook)
    LogLine(LogLevel::Warning) << "UnitPercScreen::BuildSkillRows: missing button looks";
  const std::u16string addHint = Localize(u"$hierarchy.Screen.Perc.AddSkill");
  for (size_t i = 0; i < skillRows_.size(); ++i) {
    const std::string name(SkillNames[i]);
    const IntrusivePtr<GUIComponent> row = CreateStatRow("skill_" + name, panel, kPercRowFont);
    skillRows_[i] = row;
    auto label = MakeIntrusive<GUIComponent>(row.get(), nullptr, kPercLabelKind);
    label->SetCursor(0);
    label->SetCaptionText(u"#{s_" + Utf8ToWide(name) + u"}");
    label->SetPosition(-150.0f, 0.0f, -0.1f);

    // Describes the two buttons of a row, so that both are built by the same loop and differ only
    // in name, caption, size, place and handler.
    struct ButtonMade {
      const char* name;
      const char16_t* caption;
      int32_t size;
      float x;
      GUIComponent::Handler handler;
    };
    // The names "incbtn" and "decbtn" are the keys by which ApplyRows finds the buttons again;
    // change them in both places.
    const ButtonMade buttons[] = {
        {"incbtn", u"#{btn_inc}", 24, 45.0f, &UnitPercScreen::OnIncSkill},
        {"decbtn", u"#{btn_dec}", 25, 75.0f, &UnitPercScreen::OnDecSkill},
    };
    for (const ButtonMade& made : buttons) {
      auto button = MakeIntrusive<GUIComponent>(row.get(), PercLookOf(enabledLook), kComponentTypeButton);
      button->SetName(made.name);
      // The button carries a separate look for each state, attached to its enable and disable
      // events, so ApplyRows only has to call SetEnabled to change between them.
      button->SetEventData(kEventOnEnable, PercLookData(enabledLook));
      button->SetEventData(kEventOnDisable, PercLookData(disabledLook));
      if (made.handler == &UnitPercScreen::OnIncSkill) button->SetHintText(addHint);
      button->SetCaptionText(made.caption);
      button->SetWidth(made.size);
      button->SetHeight(made.size);
      button->SetPosition(made.x, 0.0f, -0.1f);
      // The tag is the skill's index. PercSkillTag reads it back in the handlers, so it must match
      // the order of SkillNames and StatManager::skills.
      button->SetTag(static_cast<int64_t>(i));
      button->SetForceHint(true);
      button->SetHandler(kEventClick, made.handler);
      // Holding the mouse button runs the same handler as a click, so a held button passes through
      // the same rule check for each point it changes.
      button->SetHandler(kEventMouseLeftHold, made.handler);
    }
    row->SetVisible(false);
  }
}

// Attaches a portrait to each face component whose slot has a unit. The click handler is set even
// for an empty slot; RequestUnit then refuses the click because GetUnit returns null.
void UnitPercScreen::BuildFaces() {
  const uint8_t faceKind = player_ && (player_->flags & Player::kFlagMale) != 0 ? 1 : 0;
  for (size_t slot = 0; slot < faces_.size(); ++slot) {
    const IntrusivePtr<GUIComponent> face = GetComponent("face" + std::to_string(slot));
    faces_[slot] = face;
    if (!face) continue;
    face->SetHandler(kEventClick, &UnitPercScreen::OnFaceClick);
    const IntrusivePtr<Unit>& unit = units_[slot];
    if (!unit) continue;
    face->SetHintText(StripAllMarkup(Utf8ToWide(unit->name)));
    UnitOutfit::LayerIds layers{};
    for (size_t layer = 0; layer < layers.size(); ++layer)
      layers[layer] = unit->outfit.GetVisibleElement(static_cast<int32_t>(layer));
    if (!face->GetNode()) continue;
    // A composer is made only when the visible outfit layers form a dressed face. Otherwise, or
    // when the registry returns null, the neutral figure below is used instead.
    IntrusivePtr<UnitFaceComposer> composer =
        IsUnitFaceDressed(layers) ? UnitFaceComposerRegistry::Get().Create(layers, faceKind) : nullptr;
    auto output = MakeIntrusive<SceneNode>();
    output->SetPositionXYZ(0.0f, 25.0f, -1.0f);
    face->GetNode()->AddChild(output);
    // One layer above the face's own node. It is set after AddChild and before the portrait is
    // filled in.
    output->SetLayer(face->GetNode()->GetLayer() + 1, true);
    if (!composer) {
      AddNeutralUnitFigure(output);
      continue;
    }
    composer->SetOutputNode(output);
    UnitEquipmentSummary summary;
    CollectUnitStuff(summary, unit->slotStuffIds, containers_[slot]);
    composer->SetFace(summary);
    composer->Update(1);
    // Kept in a member so the composer outlives this function along with the portrait it draws.
    faceComposers_[slot] = composer;
  }
}

// Pushes the stats help over the screen the first time input is processed. The flag lives in the
// user settings and is set before the push, so later calls return early and the hint appears once,
// not on every frame.
void UnitPercScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (!IsLoaded() || closing_) return;
  bool& shown = UserConfig::Instance().GetSettings().screenDescriptions[kPercStatsHelpFlag];
  if (shown) return;
  shown = true;
  GUIManager::Instance().PushScreen(MakeIntrusive<HintScreen>(Localize(u"$hierarchy.hintpopup.stats")), 0,
                                    true);
}

// A screen whose layout failed to load cannot be used, so its first update removes it instead of
// running the base update.
void UnitPercScreen::Update() {
  if (!IsLoaded()) {
    CloseFromUpdate();
    return;
  }
  GUIScreen::Update();
}

// closing_ makes a second call do nothing, so the screen is popped once even if Update runs again,
// and ProcessInput stops offering the help hint.
void UnitPercScreen::CloseFromUpdate() {
  if (closing_) return;
  closing_ = true;
  // Holds a reference for the length of the call, since PopScreen may release the manager's own
  // and this object would otherwise be destroyed while its method is running.
  const IntrusivePtr<GUIScreen> held(this);
  GUIManager::Instance().PopScreen(held);
}

// Fetches the own player, units and containers from the client again. It does not touch
// baseRecord_ or the panels, so Reload follows it with SelectUnit to take a new snapshot and
// redraw.
void UnitPercScreen::ReloadPlayer() {
  GameClient& client = GameClient::Instance();
  player_ = client.GetPlayer();
  for (int32_t slot = 0; slot < GameClient::kTeamSize; ++slot) {
    units_[static_cast<size_t>(slot)] = client.GetTeamUnit(slot);
    containers_[static_cast<size_t>(slot)] = client.GetUnitContainer(slot);
  }
}

// Falls back to level 1 when no player is set, so the stat and rule calculations still get a
// usable level.
int16_t UnitPercScreen::Level() const { return player_ ? player_->level : int16_t{1}; }

// Slots outside 0..2 give null. The special values of currentUnit_, such as −1 before the first
// selection, can therefore be passed in without a check.
IntrusivePtr<Unit> UnitPercScreen::GetUnit(int32_t slot) const {
  return slot >= 0 && slot < 3 ? units_[static_cast<size_t>(slot)] : nullptr;
}

// Returns the live record that is being edited, not a copy. The pointer is owned by the unit in
// units_, so do not keep it across ReloadPlayer, which may replace that unit.
StatManager* UnitPercScreen::ShownRecord() const {
  const IntrusivePtr<Unit> unit = GetUnit(currentUnit_);
  return unit ? unit->stats.get() : nullptr;
}

IntrusivePtr<GameContainer> UnitPercScreen::ShownContainer() const {
  return currentUnit_ >= 0 && currentUnit_ < 3 ? containers_[static_cast<size_t>(currentUnit_)] : nullptr;
}

std::vector<uint16_t> UnitPercScreen::ImplantItemPerks() const {
  // The item prototypes carry no granted perk yet, so no container offers implants.
  return {};
}

// Collects the current state into a rules object that answers what may be edited and what the
// panels show. Make a new one after each edit, as the handlers do, so that counts and permissions
// follow the changed record.
PerkEditRules UnitPercScreen::MakeRules() const {
  PerkEditContext context;
  context.edited = ShownRecord();
  context.base = baseRecord_.get();
  context.level = Level();
  const IntrusivePtr<GameContainer> container = ShownContainer();
  // −1 stands for "no container", which is different from an empty container with 0 items.
  context.containerItems = container ? container->GetCount() : -1;
  context.implantItemPerks = ImplantItemPerks();
  if (player_) {
    context.backSkill = player_->abilities.GetValue(kBackSkillAbility);
    context.backPerk = player_->abilities.GetValue(kBackPerkAbility);
    context.dropSkills = player_->abilities.GetValue(kDropSkillsAbility);
  }
  context.admin = isAdmin_;
  context.foreign = foreign_;
  return PerkEditRules(std::move(context));
}

// Makes a slot the shown one, takes the snapshot that later edits are compared with, and redraws.
// It does not ask about unsaved edits; RequestUnit does that first. An index outside 0..2, such as
// the −1 given by OpenOwn, lets ChoosePerkUnit pick from the level and the three records.
void UnitPercScreen::SelectUnit(int32_t index) {
  if (!IsLoaded()) return;
  // Selecting the shown unit again must not take a new snapshot, since that would turn unsent
  // edits into the base. Reload changes currentUnit_ beforehand to get past this line.
  if (index == currentUnit_ && index >= 0) return;
  if (currentUnit_ >= 0 && index != currentUnit_) PercPlay(kPercSwitchSound);
  if (index < 0 || index >= 3) {
    std::array<const StatManager*, 3> records{};
    for (size_t slot = 0; slot < units_.size(); ++slot)
      records[slot] = units_[slot] ? units_[slot]->stats.get() : nullptr;
    // The result is used below as an index into faces_, so it has to be a slot from 0 to 2.
    index = ChoosePerkUnit(Level(), records);
  }
  // While a valid slot is shown, an empty one cannot replace it. With no valid slot yet, the empty
  // one is accepted and the screen goes on without a record.
  if (!GetUnit(index) && currentUnit_ >= 0 && currentUnit_ < 3) return;
  currentUnit_ = index;
  if (unitSelector_ && faces_[static_cast<size_t>(index)])
    unitSelector_->SetPositionV(faces_[static_cast<size_t>(index)]->GetPosition() +
                                Vector3f(0.0f, 0.0f, 2.0f));
  // Copies by value, so edits to the unit leave the snapshot alone. A slot without a record gets a
  // new record, so nothing from the previously shown unit remains in the base.
  const StatManager* record = ShownRecord();
  if (record) {
    baseRecord_->CopyFrom(*record);
  } else {
    baseRecord_ = MakeIntrusive<StatManager>(StatManager::kUnitOwner);
  }
  // The base stats are computed once per selection; ApplyRows compares freshly computed stats with
  // them after each edit.
  ComputeUnitStats(*baseRecord_, baseStats_, Level());
  ApplyDropSkillsButton();
  BuildPanels();
}

// Without a record a default PerkButtonState is applied in place of an answer from the rules.
void UnitPercScreen::ApplyDropSkillsButton() {
  if (!dropSkillsButton_) return;
  const PerkButtonState state = ShownRecord() ? MakeRules().DropSkillsButton() : PerkButtonState{};
  dropSkillsButton_->SetVisible(state.visible);
  dropSkillsButton_->SetEnabled(state.enabled);
  dropSkillsButton_->SetHintText(state.hint);
}

// Entry point for switches asked for by the player. An unchanged unit is left at once; a changed
// one first raises the confirmation popup, and the switch happens in CommitAndSwitchUnit. True
// therefore means the request was accepted, not that the unit has already changed.
bool UnitPercScreen::RequestUnit(int32_t index) {
  // A missing unit of another player's card cannot be shown.
  if (index == currentUnit_ || !GetUnit(index)) return false;
  if (!HasChanges()) {
    SelectUnit(index);
  } else {
    g_pendingUnitIndex = index;
    ConfirmUnitChange();
  }
  return true;
}

bool UnitPercScreen::HasChanges() const {
  const StatManager* record = ShownRecord();
  return record && baseRecord_ && PerkRecordsDiffer(*record, *baseRecord_);
}

// Copies the snapshot back into the live record. The early return keeps the sound and the redraw
// for cases where something is really undone.
void UnitPercScreen::RevertChanges() {
  StatManager* record = ShownRecord();
  if (!record || !HasChanges()) return;
  PercPlay(kPercFailedSound);
  record->CopyFrom(*baseRecord_);
  BuildPanels();
}

// Sends the edited record if the rules allow it and returns true only once the request went out.
// On success baseRecord_ still holds the old state; the caller then closes the screen or selects
// another unit, which takes a new snapshot.
bool UnitPercScreen::SendStats() {
  StatManager* record = ShownRecord();
  if (!record) return false;
  const PerkEditRules rules = MakeRules();
  switch (rules.CheckSendStats()) {
    case PerkSendCheck::kNothing:
      return false;
    case PerkSendCheck::kRevert:
      RevertChanges();
      return false;
    case PerkSendCheck::kSend:
      break;
  }
  const PerkEditCounters counters = rules.GetCounters();
  PercPlay(kPercCompleteSound);
  auto message = MakeIntrusive<DataGram>(kUnitDataCommand);
  // The body is the slot as one byte, the player id as 64 bits and then the record. Id 0 stands
  // for the own player; a card sends its player's id. The order and widths are the message format.
  message->Body() << static_cast<uint8_t>(currentUnit_) << (foreign_ && player_ ? player_->id : int64_t{0});
  record->Write(IntrusivePtr<BaseFile>(message->body.get()));
  if (!GameClient::Instance().Send(message)) {
    // An unsent edit must not become the next base record.
    LogLine(LogLevel::Warning) << "UnitPercScreen::SendStats: request 110 not sent; the edits are reverted";
    record->CopyFrom(*baseRecord_);
    BuildPanels();
    return false;
  }
  // Points taken back use up the matching abilities, so the local player is adjusted without
  // waiting for a reply. Three skill points removed, for example, adds −3 to kBackSkillAbility,
  // which MakeRules reads next time.
  if (player_) {
    player_->AddAbility(static_cast<uint8_t>(kBackPerkAbility), static_cast<int16_t>(-counters.perksRemoved));
    player_->AddAbility(static_cast<uint8_t>(kBackSkillAbility),
                        static_cast<int16_t>(-counters.skillPointsRemoved));
  }
  return true;
}

// Asks before sending and lists what will be spent. It reads counters_ from the last BuildPanels,
// which is up to date because the edit handlers finish with that call.
void UnitPercScreen::ConfirmUnitChange() {
  std::u16string text = Localize(u"$hierarchy.Screen.Perc.ChangeUnitQuery");
  const struct {
    const char16_t* key;
    int16_t value;
  } lines[] = {
      {u"$hierarchy.Screen.Perc.skillscore x ", counters_.skillPointsAdded},
      {u"$hierarchy.Screen.Perc.perkscore x ", counters_.perksAdded},
      {u"$hierarchy.Screen.Perc.backskillscore x ", counters_.skillPointsRemoved},
      {u"$hierarchy.Screen.Perc.backperkscore x ", counters_.perksRemoved},
  };
  for (const auto& line : lines) {
    // Counters at zero are left out. Two skill points added and one perk removed give two lines,
    // ending in 2 and 1.
    if (line.value != 0) text += Localize(line.key) + Utf8ToWide(std::to_string(line.value));
  }
  ShowQuestionPopup(text, kName, &UnitPercScreen::CommitAndSwitchUnit);
}

// Popup callback that sends the edits and then acts on g_pendingUnitIndex: negative closes the
// screen, a slot from 0 to 2 is shown next. The result of SendStats is not awaited or tested, so
// closing or switching goes ahead even when nothing was sent.
void UnitPercScreen::CommitAndSwitchUnit(const IntrusivePtr<GUIScreen>& screen) {
  auto* perks = dynamic_cast<UnitPercScreen*>(screen.get());
  if (perks == nullptr) return;
  // Keeps the screen alive until the function ends, since Close may drop the last other reference.
  const IntrusivePtr<UnitPercScreen> held(perks);
  if (held->currentUnit_ >= 0) {
    held->SendStats();
    PercPlay(kPercSwitchSound);
  }
  if (g_pendingUnitIndex < 0) {
    held->Close(nullptr);
  } else {
    held->SelectUnit(g_pendingUnitIndex);
  }
}

// Builds a value row with a child label showing the localized name. The name is also part of the
// text key: "skill_x" looks up "$hierarchy.Stat.skill_x". The font applies to the label only, and
// the row is parented to the panel, so the caller just stores the reference.
IntrusivePtr<GUIComponent> UnitPercScreen::CreateStatRow(const std::string& name,
                                                         const IntrusivePtr<GUIComponent>& panel,
                                                         int32_t font) {
  auto row = MakeIntrusive<GUIComponent>(panel.get(), nullptr, kPercLabelKind);
  row->SetName(name);
  row->SetCaptionColor(kPercWhite, false);
  row->SetCaptionShadow(0, kPercBlack, false);
  CaptionStyle style = row->GetCaptionStyle();
  style.horizontalAlign = 1;
  row->SetCaptionStyle(style);
  // Placeholder text; ApplyRows writes the real value before it shows the row.
  row->SetCaptionText(u"123%");
  row->SetWidth(120);
  row->SetHeight(10);
  row->SetCenter(-50, 0);
  row->SetCursor(0);
  auto label = MakeIntrusive<GUIComponent>(row.get(), nullptr, kPercLabelKind);
  CaptionStyle labelStyle = label->GetCaptionStyle();
  labelStyle.horizontalAlign = 2;
  labelStyle.fontSlot = font;
  label->SetCaptionStyle(labelStyle);
  label->SetCaptionColor(kPercWhite, false);
  label->SetCaptionShadow(0, kPercBlack, false);
  label->SetCursor(0);
  label->SetCaptionText(Localize(u"$hierarchy.Stat." + Utf8ToWide(name)) + u":");
  label->SetPosition(-5.0f, 0.0f, -0.1f);
  return row;
}

// Redraws everything that depends on the edited record and refreshes counters_. Call it after each
// change to the record. Without a record it returns early and leaves the panels as they were.
void UnitPercScreen::BuildPanels() {
  if (!IsLoaded()) return;
  const StatManager* record = ShownRecord();
  if (!record) return;
  const PerkEditRules rules = MakeRules();
  counters_ = rules.GetCounters();
  // An empty optional hides its component. A value of 0 is still a value and is shown as "0".
  struct BackValue {
    const IntrusivePtr<GUIComponent>& component;
    std::optional<int32_t> value;
  } const backValues[] = {{freeSkillBackValue_, rules.SkillBackValue()},
                          {freePerkBackValue_, rules.PerkBackValue()}};
  for (const BackValue& back : backValues) {
    if (!back.component) continue;
    back.component->SetVisible(back.value.has_value());
    if (back.value) back.component->SetCaptionText(Utf8ToWide(std::to_string(*back.value)));
  }
  if (freeSkillValue_) freeSkillValue_->SetCaptionText(rules.FreeSkillText());
  if (freeFeatureValue_) freeFeatureValue_->SetCaptionText(rules.FreeFeatureText());
  ApplyRows(rules);

  std::vector<StatManager::PerkGroup> features;
  record->CollectPerkGroups(features);
  BuildFeatureGrid(features);

  PercShow(addPerkButton_, rules.AddPerkVisible());
  const bool changed = rules.HasChanges();
  // OK shows up only when there is something to send, and the close button then reads "cancel",
  // which matches the two steps of OnCloseButton.
  PercShow(okButton_, changed);
  if (closeButton_)
    closeButton_->SetCaptionText(Localize(changed ? u"$hierarchy.cancel" : u"$hierarchy.close"));
  // Comes after the grid has been rebuilt, because the button's state depends on the perk selected
  // there.
  UpdateDelPerkButton();
}

// Needs a shown record, which BuildPanels has checked. Stats are computed from the edited record
// and given to the rules along with the base stats, so captions can reflect the difference.
void UnitPercScreen::ApplyRows(const PerkEditRules& rules) {
  UnitStats shown;
  ComputeUnitStats(*ShownRecord(), shown, Level());
  const std::array<PerkParameterRow, 18> parameters = rules.ParameterRows(shown, baseStats_);
  for (size_t i = 0; i < statRows_.size(); ++i) {
    const IntrusivePtr<GUIComponent>& row = statRows_[i];
    if (!row) continue;
    row->SetVisible(parameters[i].visible);
    // A hidden row keeps its old caption and position, as both are set again before it is next
    // shown.
    if (!parameters[i].visible) continue;
    row->SetPosition(kPercParameterX, parameters[i].y, kPercRowZ);
    row->SetCaptionText(parameters[i].caption);
  }
  const std::array<PerkSkillRow, 12> skills = rules.SkillRows(shown, baseStats_);
  for (size_t i = 0; i < skillRows_.size(); ++i) {
    const IntrusivePtr<GUIComponent>& row = skillRows_[i];
    if (!row) continue;
    const PerkSkillRow& made = skills[i];
    row->SetCaptionText(made.caption);
    row->SetHintText(made.hint);
    const struct {
      const char* name;
      const PerkButtonState& state;
    } buttons[] = {{"incbtn", made.inc}, {"decbtn", made.dec}};
    for (const auto& button : buttons) {
      const IntrusivePtr<GUIComponent> component = row->FindComponent(button.name, false);
      if (!component) continue;
      component->SetVisible(button.state.visible);
      component->SetEnabled(button.state.enabled);
      component->SetHintText(button.state.hint);
    }
    row->SetVisible(made.visible);
    if (made.visible) row->SetPosition(kPercSkillX, made.y, kPercRowZ);
  }
}

std::u16string UnitPercScreen::BuildLossText(uint16_t perkId, int32_t skillIndex) const {
  return MakeRules().BuildLossText(perkId, skillIndex);
}

// Refills the grid from the edited record while keeping the scroll position and selection. The
// selection is restored by index, not by perk id, so after a removal it may rest on the neighbour
// that moved up.
void UnitPercScreen::BuildFeatureGrid(const std::vector<StatManager::PerkGroup>& features) {
  if (!featureGrid_) return;
  const int32_t offset = featureGrid_->GetScrollOffset();
  const int32_t selected = featureGrid_->GetSelectedIndex();
  featureGrid_->Clear();
  featureGrid_->BeginUpdate();
  const StatManager* record = ShownRecord();
  for (const StatManager::PerkGroup& feature : features) {
    const IntrusivePtr<PercProto> proto = record ? record->FindProto(feature.id) : nullptr;
    if (!proto) continue;
    // New means absent from the snapshot, so a perk added since the unit was selected gets a
    // colour tag until it is sent or reverted.
    const bool isNew = !baseRecord_->HasPerk(static_cast<int16_t>(feature.id));
    std::u16string text;
    if (isNew) text = proto->implantant ? ImplantPerkColorTag : OwnedPerkColorTag;
    // A dark band under the rank keeps its colour readable on any perk's picture.
    if (feature.rank > 1)
      text = std::u16string(kPercRankBand) + text + Utf8ToWide(std::to_string(feature.rank));
    auto cell = MakeIntrusive<SceneNode>();
    if (!proto->icon.empty()) {
      if (const IntrusivePtr<Icon> icon = IconManager::Instance().FindIcon(WideToUtf8(proto->icon))) {
        if (const IntrusivePtr<SceneNode> iconNode = icon->CreateNode(true)) {
          iconNode->SetPositionXYZ(-1.0f, -1.0f, -1.0f);
          cell->AddChild(iconNode);
        }
      }
    }
    auto textNode = MakeIntrusive<SceneNode>();
    if (BuildRichText(text, textNode, 1, kPercWhite, 0, kPercBlack)) {
      textNode->SetPositionXYZ(20.0f, 15.0f, -2.0f);
      textNode->SetAlignedPosition(Vector2f(26.0f, 28.0f), 2, 4, false);
      cell->AddChild(textNode);
    }
    // The perk id is stored as the item's value, from which OnFeatureSelect, UpdateDelPerkButton
    // and OnDelPerkButton read it back.
    auto item = MakeIntrusive<GUIGridItem>(cell, baseRecord_->BuildPerkHint(feature.id, Level(), true, true),
                                           feature.id);
    item->SetText(proto->GetName());
    featureGrid_->AddItem(item);
  }
  featureGrid_->EndUpdate();
  featureGrid_->SetScrollOffset(static_cast<float>(offset));
  // The stored index can be −1 or lie past the end of a shorter list, so it is checked first.
  if (featureGrid_->IsValidIndex(selected)) featureGrid_->Select(selected);
}

// The info panel and the gauge take turns. The gauge is restored first, and BuildPerkInfo swaps
// them again if an item is selected, so clearing the selection brings the gauge back.
void UnitPercScreen::OnFeatureSelect(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  UnitPercScreen* screen = grid ? dynamic_cast<UnitPercScreen*>(grid->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  PercShow(screen->perkInfoPanel_, false);
  if (screen->gauge_) screen->gauge_->SetVisible(true);
  const IntrusivePtr<GUIGridItem> item = grid->GetItem(grid->GetSelectedIndex());
  if (item) screen->BuildPerkInfo(static_cast<uint16_t>(item->GetValue()));
  screen->UpdateDelPerkButton();
}

// Fills the info panel from the edited record, so perks that were just added can be described too.
// If the perk has no prototype, nothing changes and the gauge stays visible.
void UnitPercScreen::BuildPerkInfo(uint16_t perkId) {
  const StatManager* record = ShownRecord();
  const IntrusivePtr<PercProto> proto = record ? record->FindProto(perkId) : nullptr;
  if (!proto || !perkInfoPanel_) return;
  perkInfoPanel_->SetVisible(true);
  if (gauge_) gauge_->SetVisible(false);
  perkInfoPanel_->SetCaptionText(proto->GetName());
  if (const IntrusivePtr<GUIComponent> icon = perkInfoPanel_->FindComponent("icon", true))
    icon->SetCaptionText(proto->GetIconMarkup(false));
  if (const IntrusivePtr<GUIComponent> description = perkInfoPanel_->FindComponent("description", true))
    description->SetCaptionText(record->BuildPerkHint(perkId, Level(), true, false));
}

// An empty optional tells the rules that no perk is selected; they still decide whether the button
// is visible.
void UnitPercScreen::UpdateDelPerkButton() {
  if (!delPerkButton_) return;
  std::optional<uint16_t> selected;
  if (featureGrid_) {
    if (const IntrusivePtr<GUIGridItem> item = featureGrid_->GetItem(featureGrid_->GetSelectedIndex()))
      selected = static_cast<uint16_t>(item->GetValue());
  }
  const PerkButtonState state = MakeRules().DelPerkButton(selected);
  delPerkButton_->SetVisible(state.visible);
  delPerkButton_->SetEnabled(state.enabled);
  delPerkButton_->SetHintText(state.hint);
}

// Called through OnPerkChosen after the choice screen. The rule is checked again here, since the
// record may have changed since that screen was opened, and the panels are redrawn even if the
// perk is refused.
void UnitPercScreen::AddPerk(uint16_t perkId) {
  StatManager* record = ShownRecord();
  if (!record) return;
  if (MakeRules().CanAddPerk(perkId)) record->AddPerk(perkId);
  BuildPanels();
}

void UnitPercScreen::OnDropSkillsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  ShowQuestionPopup(Localize(u"$hierarchy.Screen.Perc.dropskills_query"), kName,
                    &UnitPercScreen::SendDropSkill);
}

// Popup callback that sends the reset as a chat text command instead of a data message. It names
// the shown player and the slot, so it works for a card as well.
void UnitPercScreen::SendDropSkill(const IntrusivePtr<GUIScreen>& screen) {
  auto* perks = dynamic_cast<UnitPercScreen*>(screen.get());
  if (perks == nullptr || !perks->player_) return;
  const std::string nick = perks->player_->GetNick();
  // The nick becomes part of the command text, so one that fails the check stops the command
  // before it is built.
  if (!IsValidNick(nick)) {
    LogLine(LogLevel::Warning) << "UnitPercScreen::SendDropSkill: the shown nick is not valid; nothing sent";
    return;
  }
  bool blocked = false;
  SendSay(std::string(), TextCommands::DropSkill(Utf8ToWide(nick), perks->currentUnit_), blocked, true);
  // A card is closed after the request. The own screen stays open and can be refreshed through
  // Reload.
  if (perks->foreign_) perks->Close(nullptr);
}

void UnitPercScreen::OnIncSkill(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitPercScreen* screen = PercScreenOf(sender);
  const int32_t skill = PercSkillTag(sender);
  StatManager* record = screen ? screen->ShownRecord() : nullptr;
  if (record == nullptr || skill < 0) return;
  // The rule is asked before each step, so a held button stops adding as soon as the rules refuse.
  // The panels are redrawn in either case.
  if (screen->MakeRules().CanIncSkill(skill)) ++record->skills[static_cast<size_t>(skill)];
  screen->BuildPanels();
}

void UnitPercScreen::OnDecSkill(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitPercScreen* screen = PercScreenOf(sender);
  const int32_t skill = PercSkillTag(sender);
  StatManager* record = screen ? screen->ShownRecord() : nullptr;
  if (record == nullptr || skill < 0) return;
  // A refused decrease returns without a redraw, as nothing has changed.
  if (!screen->MakeRules().CanDecSkill(skill)) return;
  --record->skills[static_cast<size_t>(skill)];
  screen->BuildPanels();
}

// Works in two steps: with unsent edits the first click undoes them and leaves the screen open,
// and the next click closes it.
void UnitPercScreen::OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitPercScreen* screen = PercScreenOf(sender);
  if (screen == nullptr) return;
  if (screen->HasChanges()) {
    screen->RevertChanges();
  } else {
    screen->Close(nullptr);
  }
}

void UnitPercScreen::OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitPercScreen* screen = PercScreenOf(sender);
  if (screen == nullptr) return;
  if (!screen->HasChanges()) {
    screen->Close(nullptr);
    return;
  }
  // Clears a slot left over from an earlier request; otherwise confirming would switch to that
  // unit instead of closing.
  g_pendingUnitIndex = -1;
  screen->ConfirmUnitChange();
}

void UnitPercScreen::OnNextUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Wraps around, so slot 2 leads to slot 0. An empty next slot is not skipped: RequestUnit
  // refuses it and the shown unit stays.
  if (UnitPercScreen* screen = PercScreenOf(sender)) screen->RequestUnit((screen->currentUnit_ + 1) % 3);
}

void UnitPercScreen::OnFaceClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitPercScreen* screen = PercScreenOf(sender);
  const int64_t tag = sender ? sender->GetTag() : -1;
  // Only tags 0 to 2 name a slot; the check runs before the tag is narrowed to 32 bits.
  if (screen == nullptr || tag < 0 || tag > 2) return;
  screen->RequestUnit(static_cast<int32_t>(tag));
}

void UnitPercScreen::OnAddPerkButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitPercScreen* screen = PercScreenOf(sender);
  StatManager* record = screen ? screen->ShownRecord() : nullptr;
  if (record == nullptr) return;
  const PerkEditRules rules = screen->MakeRules();
  const IntrusivePtr<Unit> unit = screen->GetUnit(screen->currentUnit_);
  // Gives the choice screen the unit's own stats along with the free perk points. The unit is not
  // null here, because ShownRecord has just returned its record.
  auto choice = MakeIntrusive<PercAddScreen>(unit->stats, static_cast<uint16_t>(screen->Level()),
                                             rules.ChoiceFreePerkPoints(), rules.MissingImplantPerks());
  choice->onChosen = &UnitPercScreen::OnPerkChosen;
  GUIManager::Instance().PushScreen(choice, 0, true);
}

void UnitPercScreen::OnDelPerkButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitPercScreen* screen = PercScreenOf(sender);
  StatManager* record = screen ? screen->ShownRecord() : nullptr;
  if (record == nullptr || !screen->featureGrid_) return;
  const IntrusivePtr<GUIGridItem> item =
      screen->featureGrid_->GetItem(screen->featureGrid_->GetSelectedIndex());
  if (!item) return;
  const auto id = static_cast<uint16_t>(item->GetValue());
  // Asks the rule again at the moment of the click, so the removal does not depend on the button's
  // last drawn state.
  if (!screen->MakeRules().DelPerkButton(id).enabled) return;
  record->RemovePerk(static_cast<int16_t>(id));
  screen->BuildPanels();
}

// Looks the screen up by name instead of holding a pointer, so a choice made after it was closed
// has no effect.
void UnitPercScreen::OnPerkChosen(uint16_t perkId) {
  if (const IntrusivePtr<UnitPercScreen> screen = FindOpen()) screen->AddPerk(perkId);
}

IntrusivePtr<UnitPercScreen> UnitPercScreen::FindOpen() {
  const IntrusivePtr<Screen> found = GUIManager::Instance().FindScreen(kName);
  return IntrusivePtr<UnitPercScreen>(dynamic_cast<UnitPercScreen*>(found.get()));
}

// Does nothing while the client is busy, and turns auto combat off before opening. The −1 lets
// SelectUnit choose the first unit to show.
void UnitPercScreen::OpenOwn() {
  GameClient& client = GameClient::Instance();
  if (client.IsBusy()) return;
  if (client.IsAutoCombat()) client.SetAutoCombat(false);
  GUIManager::Instance().PushScreen(MakeIntrusive<UnitPercScreen>(-1, nullptr), 0, true);
}

// Returns false without opening anything unless the logged-in player is an admin. The card needs
// to live only for the duration of the call, since the constructor copies what it uses.
bool UnitPercScreen::OpenForeign(const PlayerCardData& card) {
  if (!PercIsAdmin()) return false;
  GUIManager::Instance().PushScreen(MakeIntrusive<UnitPercScreen>(-1, &card), 0, true);
  return true;
}

// Picks up new data from the client. A negative argument closes overlay screens and reloads
// whichever unit is shown; a slot number reloads only if that slot is the one on display and is
// otherwise ignored.
void UnitPercScreen::Reload(int32_t unitToSelect) {
  const IntrusivePtr<UnitPercScreen> screen = FindOpen();
  if (!screen || !screen->IsLoaded()) return;
  if (unitToSelect < 0) {
    BattlePortRegistry::Get().CloseOverlayScreens();
    const int32_t remembered = screen->currentUnit_;
    // With −1 here, SelectUnit does not stop at its same-index check, plays no switch sound and
    // takes a new snapshot from the reloaded unit.
    screen->currentUnit_ = -1;
    screen->ReloadPlayer();
    screen->SelectUnit(remembered);
    return;
  }
  if (screen->currentUnit_ != unitToSelect) return;
  // Serves the same purpose as the −1 above: the current index must differ from unitToSelect, or
  // SelectUnit would return before reading the new data.
  screen->currentUnit_ = kReloadedIndex;
  screen->ReloadPlayer();
  screen->SelectUnit(unitToSelect);
}

// Closes in one step, without a question. The revert comes first because edits sit in the unit's
// own record and would otherwise remain there after the screen is gone.
void UnitPercScreen::RevertAndClose() {
  const IntrusivePtr<UnitPercScreen> screen = FindOpen();
  if (!screen) return;
  if (screen->HasChanges()) screen->RevertChanges();
  screen->Close(nullptr);
}

int32_t UnitPercScreen::GetPendingUnitIndex() { return g_pendingUnitIndex; }

void UnitPercScreen::ResetForTest() { g_pendingUnitIndex = -1; }

}  // namespace qlx
