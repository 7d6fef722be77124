/*
 * Runs the screen on which a new player builds a squad, one unit at a time. The constructor loads
 * the layout, collects the face options for the chosen sex, builds a switcher row for each option
 * that has values, and opens the first unit with a random face and name. Arrow clicks and the
 * random face button change the option indices, and ApplyOptions carries these into the current
 * unit's outfit, the row captions and the face picture. ValidateNames stores an accepted name and
 * moves to the next unit, or after the last one disables the name controls and sends the squad.
 */
#include "client/lobby/MakeTeamScreen.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "client/lobby/SwitchToMainMenuScreen.h"
#include "client/net/GameClient.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/phrases/PhraseFilter.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/style/CaptionStyle.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr uint32_t kRowCaptionColor = 0xFFFFFF00u;
constexpr uint32_t kLabelCaptionColor = 0xFFFFFFFFu;
constexpr uint32_t kShadowColor = 0xFF000000u;
constexpr float kRowX = 20.0f;
constexpr float kRowStep = 35.0f;
constexpr float kArrowX = 110.0f;
constexpr int32_t kArrowWidth = 50;
constexpr int32_t kArrowHeight = 25;
constexpr float kLabelX = -150.0f;
constexpr int32_t kAlignRight = 2;
// Where the marker sits relative to the current unit's name.
constexpr float kMarkerX = -90.0f;
constexpr float kMarkerY = 40.0f;

// The click handlers are static, so they reach their screen through the clicked component. A null
// sender, or one on another kind of screen, gives null, and the handlers that call this then do
// nothing.
MakeTeamScreen* TeamScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<MakeTeamScreen*>(sender->GetScreen()) : nullptr;
}

// The component and its event data copy the look when they apply it.
IntrusivePtr<KeyframeNode> Look(const IntrusivePtr<SceneNode>& look) {
  return IntrusivePtr<KeyframeNode>(look.get());
}

}  // namespace

// sex_ is 1 for male and 2 for female, and one value serves the whole squad.
MakeTeamScreen::MakeTeamScreen(bool male) : sex_(male ? 1 : 2) {
  SetName(kName);
  // Cleared on entry and set again at the end of ValidateNames, once the squad has gone out.
  GameClient::Instance().SetPendingEnter(false);
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "MakeTeamScreen::MakeTeamScreen: cannot load " << kLayout;
    // Without the layout nothing below is set up: nameBox_ stays null, so ValidateNames returns at
    // once, and the rows stay null, so ApplyOptions skips them.
    return;
  }
  SetName(kName);
  nameBox_ = IntrusivePtr<GUIEditBox>(dynamic_cast<GUIEditBox*>(GetBaseObject("editunitname").get()));
  if (nameBox_) {
    // Whatever the box lets through, ValidateNames still checks the whole text.
    nameBox_->SetAllowedCharacters(Utf8ToWide(std::string(AllowedNameCharacters)));
  } else {
    LogLine(LogLevel::Warning) << "MakeTeamScreen::MakeTeamScreen: no editunitname";
  }
  // Layout names count from 1 and the array from 0, so "unitface1" fills slot 0. A missing
  // component leaves its slot null.
  for (int32_t i = 0; i < kTeamSize; ++i) {
    const IntrusivePtr<GUIComponent> face = GetComponent("unitface" + std::to_string(i + 1));
    if (face) faceNodes_[static_cast<size_t>(i)] = DynamicPointerCast<SceneNode>(face->GetNode());
  }
  SceneRepository& repository = SceneRepository::Instance();
  normalLook_ = repository.GetNodeSource(kNormalLook);
  hoverLook_ = repository.GetNodeSource(kHoverLook);
  // The order matters: MakeArrow needs both looks, and BuildRows leaves out the options whose
  // value list is still empty.
  FillOptionValues();
  BuildRows();
  arrow_ = GetComponent("arrow");
  for (const auto& [name, shown] : {std::pair{"icon-male", sex_ == 1}, std::pair{"icon-female", sex_ == 2}}) {
    if (const IntrusivePtr<GUIComponent> icon = GetComponent(name)) icon->SetVisible(shown);
  }
  // Kept as members so that ValidateNames can disable them when the squad is sent.
  okButton_ = GetComponent("okbutton");
  randomButtons_ = {GetComponent("randomnamebutton"), GetComponent("randomfacebutton")};
  const struct {
    const char* name;
    GUIComponent::Handler handler;
  } buttons[] = {
      {"okbutton", &MakeTeamScreen::OnMakeTeamOkButton},
      {"exitbutton", &MakeTeamScreen::OnMakeTeamExitButton},
      {"randomnamebutton", &MakeTeamScreen::OnMakeTeamRandomNameButton},
      {"randomfacebutton", &MakeTeamScreen::OnMakeTeamRandomFaceButton},
  };
  for (const auto& button : buttons) SetHandler(button.name, kEventClick, button.handler);
  // Comes last because it uses the name box, the marker, the rows and the option values.
  ShowCurrentUnit();
}

MakeTeamScreen::~MakeTeamScreen() = default;

// Fills one value list per option, limited to elements for sex_. Hair values are not used as
// element ids directly: ApplyOptions passes them to FaceOptionElement together with the colour.
// Hair colours are plain numbers from 0, so there the value equals its index.
void MakeTeamScreen::FillOptionValues() {
  UnitFaceRepository& faces = UnitFaceRepository::Instance();
  optionValues_[kHairOption] = HairChoices(faces.CollectElements(kHairPart, sex_));
  for (int32_t color = 0; color < kHairColors; ++color) optionValues_[kHairColorOption].push_back(color);
  for (int32_t j = kHairColorOption + 1; j < kFaceOptionCount; ++j) {
    for (uint16_t id : faces.CollectElements(kFaceOptionParts[static_cast<size_t>(j)], sex_))
      optionValues_[static_cast<size_t>(j)].push_back(id);
  }
}

// Builds one arrow of a switcher row. The sign of the tag gives the direction and its size the
// option, which is all StepOption needs to act on a click.
IntrusivePtr<GUIComponent> MakeTeamScreen::MakeArrow(GUIComponent& row, float x, const char16_t* caption,
                                                     int32_t tag) {
  auto arrow = MakeIntrusive<GUIComponent>(&row, Look(normalLook_), 0);
  arrow->SetPosition(x, 0.0f, -0.5f);
  arrow->SetEventData(kEventMouseIn, MakeIntrusive<EventData>(std::string(), Look(hoverLook_)));
  arrow->SetEventData(kEventMouseOut, MakeIntrusive<EventData>(std::string(), Look(normalLook_)));
  arrow->SetCaption(caption);
  // The arrow shows only its icon: its hint says which way it turns.
  arrow->SetHint(tag < 0 ? u"$hierarchy.Screen.MakeTeam.previous" : u"$hierarchy.Screen.MakeTeam.next");
  arrow->SetTag(tag);
  arrow->SetWidth(kArrowWidth);
  arrow->SetHeight(kArrowHeight);
  arrow->SetHandler(kEventClick, &MakeTeamScreen::OnMakeTeamSwitcherArrow);
  return arrow;
}

// Makes a row only for options that have at least one value, and leaves rows_[j] null for the
// others. A non-null row therefore also means that its value list can be indexed.
void MakeTeamScreen::BuildRows() {
  const IntrusivePtr<GUIComponent> root = GetComponent("switchroot");
  if (!root) {
    LogLine(LogLevel::Warning) << "MakeTeamScreen::BuildRows: no switchroot";
    return;
  }
  int32_t made = 0;
  for (int32_t j = 0; j < kFaceOptionCount; ++j) {
    if (optionValues_[static_cast<size_t>(j)].empty()) continue;
    auto row = MakeIntrusive<GUIComponent>(root.get(), nullptr, 0);
    row->SetName("switcher" + std::to_string(j));
    // Counting the rows made, not the options, leaves no gap: if option 1 has no values, option 2
    // becomes the second row at y 35, not the third at 70.
    row->SetPosition(kRowX, kRowStep * static_cast<float>(made++), -0.5f);
    row->SetCaptionColor(kRowCaptionColor, false);
    row->SetCaptionShadow(0, kShadowColor, true);
    // The tag is the option number plus one, because 0 could carry no direction: option 2 gets -3
    // on the left arrow and 3 on the right.
    MakeArrow(*row, -kArrowX, u"#{btn_arrow_l}", -(j + 1));
    MakeArrow(*row, kArrowX, u"#{btn_arrow_r}", j + 1);
    auto label = MakeIntrusive<GUIComponent>(row.get(), nullptr, 0);
    label->SetPosition(kLabelX, 0.0f, -1.0f);
    label->SetCaptionColor(kLabelCaptionColor, false);
    label->SetCaptionShadow(0, kShadowColor, false);
    // The text ends at the label's point, left of the left arrow.
    CaptionStyle style = label->GetCaptionStyle();
    style.horizontalAlign = kAlignRight;
    label->SetCaptionStyle(style);
    label->SetCaption(Localize(u"$hierarchy.Screen.MakeTeam.switcher" + Utf8ToWide(std::to_string(j))));
    rows_[static_cast<size_t>(j)] = row;
  }
}

// Starts the unit at currentUnit_ from scratch. Outfits of earlier units stay as they are in
// team_, since only the current unit's entry is written.
void MakeTeamScreen::ShowCurrentUnit() {
  if (nameBox_) nameBox_->SetText(u"");
  // Index 0 is valid for every option that has a row, so the ApplyOptions call below can read the
  // lists before RandomFace draws new indices.
  optionIndices_.fill(0);
  const IntrusivePtr<GUIComponent> unit = GetComponent("unit" + std::to_string(currentUnit_ + 1));
  if (arrow_ && unit) {
    const Vector3f at = unit->GetWorldPosition();
    arrow_->SetPosition(at.x + kMarkerX, at.y + kMarkerY, at.z - 1.0f);
  }
  // Runs before ApplyOptions so that the chosen elements are laid over the defaults and not the
  // other way round.
  team_.ApplyGenderDefaults(currentUnit_, sex_ == 1);
  ApplyOptions();
  RandomFace();
  RandomName();
}

void MakeTeamScreen::ApplyOptions() {
  UnitFaceRepository& faces = UnitFaceRepository::Instance();
  UnitOutfit& outfit = team_.outfits[static_cast<size_t>(currentUnit_)];
  const std::vector<int32_t>& colors = optionValues_[kHairColorOption];
  // Read ahead of the loop because the hair element depends on both hair and colour. Stepping the
  // colour therefore also changes the hair element, although the colour row sets none itself.
  const int32_t color = colors.empty() ? 0 : colors[static_cast<size_t>(optionIndices_[kHairColorOption])];
  for (int32_t j = 0; j < kFaceOptionCount; ++j) {
    const IntrusivePtr<GUIComponent>& row = rows_[static_cast<size_t>(j)];
    if (!row) continue;
    const int32_t value =
        optionValues_[static_cast<size_t>(j)][static_cast<size_t>(optionIndices_[static_cast<size_t>(j)])];
    // The colour is not an outfit element of its own, so this row only gets a caption.
    if (j == kHairColorOption) {
      row->SetCaption(Localize(HairColorKey(value)));
      continue;
    }
    const int32_t element = FaceOptionElement(j, value, color);
    // Element ids are 16 bits wide, so the range is checked before narrowing: 65537 would
    // otherwise turn into 1. An id out of range or unknown to the repository leaves both outfit
    // and caption as they were.
    if (element <= 0 || element > 0xFFFF || !faces.Find(static_cast<uint16_t>(element))) continue;
    outfit.SetElement(static_cast<uint16_t>(element), 0);
    row->SetCaptionText(faces.BuildElementHint(static_cast<uint16_t>(element), 0));
  }
  // Done once after the loop, when all elements are in the outfit.
  RebuildFacePicture();
}

// Composes the face from the visible element of each outfit layer and directs it to the current
// unit's face node. Without a composer facePicture_ stays null and the rest of the screen goes on
// working.
void MakeTeamScreen::RebuildFacePicture() {
  facePicture_ = nullptr;
  const UnitOutfit& outfit = team_.outfits[static_cast<size_t>(currentUnit_)];
  UnitOutfit::LayerIds layers{};
  for (size_t layer = 0; layer < layers.size(); ++layer)
    layers[layer] = outfit.GetVisibleElement(static_cast<int32_t>(layer));
  // Face kind 1 draws a male face, 0 a female one.
  facePicture_ = UnitFaceComposerRegistry::Get().Create(layers, sex_ == 1 ? 1 : 0);
  if (!facePicture_) {
    // Every option step comes through here, so the warning is logged just once per screen.
    if (!warnedNoFace_) LogLine(LogLevel::Warning) << "MakeTeamScreen::RebuildFacePicture: no face composer";
    warnedNoFace_ = true;
    return;
  }
  facePicture_->SetOutputNode(faceNodes_[static_cast<size_t>(currentUnit_)]);
  facePicture_->Update(1);
}

// Undoes the tag coding of MakeArrow: -3 means option 2, one step back. A tag of 0 gives option -1
// and is ignored.
void MakeTeamScreen::StepOption(int32_t tag) {
  const int32_t j = std::abs(tag) - 1;
  if (j < 0 || j >= kFaceOptionCount) return;
  int32_t& index = optionIndices_[static_cast<size_t>(j)];
  const std::optional<int32_t> next =
      StepSwitcherIndex(index, static_cast<int32_t>(optionValues_[static_cast<size_t>(j)].size()), tag);
  // No next index means nothing changed, so the outfit and the picture are left alone.
  if (!next) return;
  index = *next;
  ApplyOptions();
}

// Draws an index for each option first and applies them together, so the picture is rebuilt once
// and not per option.
void MakeTeamScreen::RandomFace() {
  for (int32_t j = 0; j < kFaceOptionCount; ++j)
    optionIndices_[static_cast<size_t>(j)] =
        RandomSwitcherIndex(static_cast<int32_t>(optionValues_[static_cast<size_t>(j)].size()));
  ApplyOptions();
}

// The name only goes into the edit box. It joins the squad when ValidateNames accepts it, so the
// player may still change it.
void MakeTeamScreen::RandomName() {
  const std::string name = RandomFirstName(sex_ == 1, Names(), currentUnit_);
  if (nameBox_) nameBox_->SetText(Utf8ToWide(name));
}

bool MakeTeamScreen::IsNameAcceptable(std::string_view name) const {
  // The qlx:: prefix is needed: inside the class the plain name finds this member, which hides the
  // free function.
  return qlx::IsNameAcceptable(name, Names(), currentUnit_);
}

TeamNames MakeTeamScreen::Names() const { return team_.names; }

void MakeTeamScreen::ShowPopup(const std::u16string& text) { ShowInfoPopup(text, 1, nullptr); }

// Takes the typed name through two checks, each of which ends in a popup and leaves the unit
// current, so the player can try again. Only a name that passes both is stored.
void MakeTeamScreen::ValidateNames() {
  if (sent_ || !nameBox_) return;
  const std::u16string text = nameBox_->GetText(false, false);
  if (ContainsProfanity(text)) {
    ShowPopup(Localize(u"$hierarchy.Screen.MakeTeam.badnameerr"));
    return;
  }
  // Narrowing would turn other characters into unrelated bytes.
  const std::string name = IsAsciiText(text) ? NarrowString(text) : std::string();
  // Text with characters outside ASCII arrives here as an empty name. The names confirmed so far
  // are part of the check.
  if (!IsNameAcceptable(name)) {
    ShowPopup(Localize(u"$hierarchy.Screen.MakeTeam.nexterror"));
    return;
  }
  team_.names[static_cast<size_t>(currentUnit_)] = name;
  if (const IntrusivePtr<GUIComponent> unit = GetComponent("unit" + std::to_string(currentUnit_ + 1)))
    unit->SetCaptionText(Utf8ToWide(name));
  // With three units, indices 0 and 1 move on to the next unit, and index 2 falls through to
  // sending.
  if (currentUnit_ < kTeamSize - 1) {
    ++currentUnit_;
    ShowCurrentUnit();
    return;
  }
  // Set before sending, so a further call returns at the top and the squad goes out once.
  sent_ = true;
  for (const IntrusivePtr<GUIComponent>& control : {okButton_, randomButtons_[0], randomButtons_[1]}) {
    if (control) control->SetEnabled(false);
  }
  nameBox_->SetEnabled(false);
  SendMakeTeam(team_);
  GameClient::Instance().SetPendingEnter(true);
}

void MakeTeamScreen::OnMakeTeamOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (MakeTeamScreen* screen = TeamScreenOf(sender)) screen->ValidateNames();
}

// Names confirmed before the last unit live only in this screen, so leaving early sends nothing.
void MakeTeamScreen::OnMakeTeamExitButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  SwitchToMainMenuScreen();
}

void MakeTeamScreen::OnMakeTeamRandomNameButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MakeTeamScreen* screen = TeamScreenOf(sender);
  // The sent_ check holds even if a click arrives after the button was disabled.
  if (screen != nullptr && !screen->sent_) screen->RandomName();
}

void MakeTeamScreen::OnMakeTeamRandomFaceButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MakeTeamScreen* screen = TeamScreenOf(sender);
  if (screen != nullptr && !screen->sent_) screen->RandomFace();
}

void MakeTeamScreen::OnMakeTeamSwitcherArrow(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // A non-null screen implies a non-null sender, so reading the tag here needs no check of its
  // own.
  if (MakeTeamScreen* screen = TeamScreenOf(sender))
    screen->StepOption(static_cast<int32_t>(sender->GetTag()));
}

}  // namespace qlx
