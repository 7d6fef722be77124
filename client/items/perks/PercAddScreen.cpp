/*
 * Offers the perks a unit or clan record can choose from and reports the chosen one through
 * onChosen. The constructor loads the layout and fills the list from PerkChoice, with the perk id
 * as each row's value. Selecting a row fills the info panel and decides whether the OK button is
 * enabled; that button reads the id back, calls onChosen and closes the screen. The list's scroll
 * position outlives the screen in a file-wide variable, written by the destructor and read by the
 * next constructor.
 */
#include "client/items/perks/PercAddScreen.h"

#include <cmath>
#include <utility>
#include <vector>

#include "client/items/perks/PerkChoice.h"
#include "client/net/GameClient.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/text/WrapText.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/model/PercProto.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"

namespace qlx {

namespace {

constexpr uint32_t kChoiceShadow = 0xFF000000u;
constexpr int32_t kChoiceFont = 1;
constexpr float kChoiceNameWidth = 220.0f;
constexpr float kChoiceInfoNameWidth = 305.0f;
constexpr uint16_t kChoiceAdminFlag = 0x80;
constexpr char16_t kChoiceSeparatorTexture[] = u"/texture/gui/screen/dot.png";

// Counted in rows, not in scroll units, and shared by all screens of this class, whichever record
// they show.
int32_t g_rememberedChoiceOffset = 0;

PercAddScreen* ChoiceScreenOf(GUIScreen* screen) { return dynamic_cast<PercAddScreen*>(screen); }

// Ends every line with a break, the last one included: a name wrapped into "Iron" and "Will" gives
// "Iron\nWill\n". No lines give an empty text.
std::u16string ChoiceWrapped(const std::u16string& name, float width) {
  std::u16string wrapped;
  std::vector<std::u16string> lines;
  WrapText(wrapped, name, width, kChoiceFont, 0, &lines);
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\n";
  return text;
}

bool ChoiceAdmin() {
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  return own && (own->flags & kChoiceAdminFlag) != 0;
}

}  // namespace

// Can stop early at a failed load, a missing record or a missing list title. The members not
// reached by then stay unset, which is why the other methods test the list, the record and the
// panel before using them.
PercAddScreen::PercAddScreen(IntrusivePtr<StatManager> record, uint16_t level, int16_t freePerkPoints,
                             PerkIdSet implantPerks, const std::string& layout)
    : record_(std::move(record)), level_(level), freePerkPoints_(freePerkPoints) {
  // Set before Load and again after it on both paths, so the screen carries kName whatever loading
  // does to the name, and even when loading fails.
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "PercAddScreen::PercAddScreen: cannot load " << layout;
    SetName(kName);
    return;
  }
  SetName(kName);
  if (!record_) {
    LogLine(LogLevel::Warning) << "PercAddScreen::PercAddScreen: no record";
    return;
  }
  const auto level16 = static_cast<int16_t>(level_);
  if (const IntrusivePtr<GUIComponent> title = GetComponent("title")) {
    // Every owner kind other than a unit gets the clan title.
    const char16_t* key = record_->ownerKind != StatManager::kUnitOwner ? u"$hierarchy.Screen.Perc.TitleClan"
                                                                        : u"$hierarchy.Screen.Perc.TitleUnit";
    title->SetCaptionText(FormatText(Localize(key), {int32_t{level16}}));
  }
  listTitle_ = GetComponent("enabledfeaturelisttitle");
  if (listTitle_) {
    list_ = MakeIntrusive<GUIGrid>(*listTitle_, kColumns, kRows, 290.0f, kRowHeight);
    list_->SetName("perklist");
    list_->SetPosition(-5.0f, 238.0f, -2.0f);
    list_->SetMultiSelect(true);
    list_->SetScreen(this);
    list_->SetHandler(kEventChange, &PercAddScreen::OnListSelect);
    list_->SetCellSpacing(0, 0);
    list_->SetColor(0);
  }
  // Looked up before a row is selected below, because OnListSelect works on the OK button and the
  // panel and skips whichever is null.
  closeButton_ = GetComponent("closebutton");
  okButton_ = GetComponent("okbutton");
  infoPanel_ = GetComponent("percinfopanel");
  if (closeButton_) closeButton_->SetHandler(kEventClick, &CloseOwnerScreen);
  if (okButton_) okButton_->SetHandler(kEventClick, &PercAddScreen::OnOkButton);
  SetHandler("upbutton", kEventClick, &PercAddScreen::OnScrollButton);
  SetHandler("downbutton", kEventClick, &PercAddScreen::OnScrollButton);
  if (!list_) return;

  const PerkChoice choice(*record_, level16, freePerkPoints_, implantPerks, ChoiceAdmin());
  // A reference into choice, which therefore has to live as long as the loop.
  const std::vector<PerkChoiceEntry>& entries = choice.GetEntries();
  list_->BeginUpdate();
  for (size_t row = 0; row < entries.size(); ++row) {
    const PerkChoiceEntry& entry = entries[row];
    auto node = MakeIntrusive<SceneNode>();
    // An empty icon name, an unknown icon or a failed node costs the row only its picture; the
    // text and the item are still added.
    if (!entry.proto->icon.empty()) {
      if (const IntrusivePtr<Icon> icon = IconManager::Instance().FindIcon(WideToUtf8(entry.proto->icon))) {
        if (const IntrusivePtr<SceneNode> iconNode = icon->CreateNode(true)) {
          iconNode->SetPositionXYZ(-115.0f, 0.0f, -1.0f);
          node->AddChild(iconNode);
        }
      }
    }
    const std::u16string text = ChoiceWrapped(entry.proto->GetName(), kChoiceNameWidth);
    auto textNode = MakeIntrusive<SceneNode>();
    if (BuildRichText(text, textNode, kChoiceFont, PerkChoice::RowColor(entry), 0, kChoiceShadow)) {
      textNode->SetPositionXYZ(0.0f, 0.0f, -1.0f);
      textNode->SetAlignedPosition(Vector2f(-80.0f, 10.0f), 1, 0, false);
      node->AddChild(textNode);
    }
    // The line is a child of the row it precedes, not a row of its own, so row numbers and the
    // item count stay those of the perks.
    if (choice.SeparatorBefore(row)) {
      auto separator = MakeIntrusive<SceneNode>();
      separator->SetTag(kSeparatorTag);
      VisualProperties look(270.0f, 1.0f, -1.0f, -1.0f);
      look.anchorx = 130.0f;
      look.anchory = 33.0f;
      separator->SetVisualProperties(look);
      separator->SetTextureByName(kChoiceSeparatorTexture);
      node->AddChild(separator);
    }
    // The perk id is stored as the item's value. OnListSelect and ChooseSelected read it from
    // there, so neither depends on the order of the rows.
    auto item = MakeIntrusive<GUIGridItem>(
        node, record_->BuildPerkHint(entry.id, level16, freePerkPoints_ > 0, true), entry.id);
    item->SetText(entry.proto->GetName());
    list_->AddItem(item);
  }
  list_->Select(0);
  // Comes after Select, so the remembered position stands even if selecting moves the list.
  ScrollToRow(g_rememberedChoiceOffset);
  list_->EndUpdate();
}

PercAddScreen::~PercAddScreen() {
  // A screen that never got its list leaves the remembered row alone instead of overwriting it
  // with 0.
  if (list_) g_rememberedChoiceOffset = GetFirstRow();
}

// A screen whose layout failed to load removes itself here, on its first update, rather than in
// the constructor.
void PercAddScreen::Update() {
  if (IsLoaded()) {
    GUIScreen::Update();
    return;
  }
  if (closing_) return;
  // Set before the pop, so a further update cannot pop the screen twice. The reference taken next
  // keeps the object alive until PopScreen has returned.
  closing_ = true;
  const IntrusivePtr<GUIScreen> held(this);
  GUIManager::Instance().PopScreen(held);
}

int32_t PercAddScreen::GetFirstRow() const {
  if (!list_) return 0;
  // Rounded, not cut off: an offset that comes out as 2.9999 rows because of float division counts
  // as row 3, where a plain cast would give 2.
  return static_cast<int32_t>(std::lround(static_cast<float>(list_->GetScrollOffset()) / kRowHeight));
}

void PercAddScreen::ScrollToRow(int32_t row) {
  if (!list_) return;
  list_->SetScrollOffset(static_cast<float>(row) * kRowHeight);
}

bool PercAddScreen::EntryLess(const PerkChoiceEntry& a, const PerkChoiceEntry& b) {
  return PerkChoice::EntryLess(a, b);
}

// A perk marked implantant needs no free point, any other needs at least one. With 0 points and
// CanTakePerk true for both, the first kind gives true and the second false.
bool PercAddScreen::CanChoose(uint16_t id) const {
  if (!record_) return false;
  const IntrusivePtr<PercProto> proto = record_->FindProto(id);
  if (!proto || !record_->CanTakePerk(id, static_cast<int16_t>(level_))) return false;
  return proto->implantant || freePerkPoints_ > 0;
}

void PercAddScreen::OnListSelect(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  PercAddScreen* screen = grid ? ChoiceScreenOf(grid->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  // Hidden and disabled before the selection is read, so with no row selected neither the old
  // perk's details nor an active OK button remain.
  if (screen->infoPanel_) screen->infoPanel_->SetVisible(false);
  if (screen->okButton_) screen->okButton_->SetEnabled(false);
  const IntrusivePtr<GUIGridItem> item = grid->GetItem(grid->GetSelectedIndex());
  if (!item) return;
  const auto id = static_cast<uint16_t>(item->GetValue());
  screen->BuildPerkInfo(id);
  if (screen->okButton_) screen->okButton_->SetEnabled(screen->CanChoose(id));
}

// An unknown perk returns before the panel is shown, so it stays hidden after OnListSelect. Each
// child of the panel is optional and skipped when the layout lacks it.
void PercAddScreen::BuildPerkInfo(uint16_t perkId) {
  if (!record_ || !infoPanel_) return;
  const IntrusivePtr<PercProto> proto = record_->FindProto(perkId);
  if (!proto) return;
  infoPanel_->SetVisible(true);
  const auto find = [this](const char* name) { return infoPanel_->FindComponent(name, true); };
  if (const IntrusivePtr<GUIComponent> icon = find("icon")) icon->SetCaptionText(proto->GetIconMarkup(false));
  if (const IntrusivePtr<GUIComponent> name = find("name")) {
    name->SetCaptionText(ChoiceWrapped(proto->GetName(), kChoiceInfoNameWidth));
    name->SetCaptionColor(proto->implantant ? PerkChoice::kImplantColor : PerkChoice::kOrdinaryColor, true);
  }
  if (const IntrusivePtr<GUIComponent> description = find("description"))
    description->SetCaptionText(proto->GetDescription());
  const std::u16string action = BuildPerkEffectText(record_->ownerKind, perkId);
  if (const IntrusivePtr<GUIComponent> text = find("actiontext")) text->SetCaptionText(action);
  // The box around the text is hidden when there is no text, so no empty frame is left; the
  // requirements below follow the same rule.
  if (const IntrusivePtr<GUIComponent> box = find("action")) box->SetVisible(!action.empty());
  const std::u16string required =
      record_->BuildRequirementText(perkId, static_cast<int16_t>(level_), freePerkPoints_ > 0);
  if (const IntrusivePtr<GUIComponent> text = find("requiredtext")) text->SetCaptionText(required);
  if (const IntrusivePtr<GUIComponent> box = find("required")) box->SetVisible(!required.empty());
}

// Serves both the up and the down button, told apart by whether the sender's tag is zero.
// PerkChoice works out the new selection and first row together from the selection, the item count
// and the number of cells in view.
void PercAddScreen::OnScrollButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PercAddScreen* screen = sender ? ChoiceScreenOf(sender->GetScreen()) : nullptr;
  if (screen == nullptr || !screen->list_) return;
  const IntrusivePtr<GUIGrid>& list = screen->list_;
  const PerkChoiceScroll step =
      PerkChoice::Scroll(list->GetSelectedIndex(), list->GetItemCount(), screen->GetFirstRow(),
                         kColumns * kRows, sender->GetTag() != 0);
  list->Select(step.index);
  screen->ScrollToRow(step.offset);
}

void PercAddScreen::OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PercAddScreen* screen = sender ? ChoiceScreenOf(sender->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  // Keeps the screen alive through the callback and Close, either of which may drop the last other
  // reference. The screen closes whether or not a perk was chosen.
  const IntrusivePtr<PercAddScreen> held(screen);
  held->ChooseSelected();
  held->Close(nullptr);
}

// True once onChosen has been called. Without a list, callback, record or selected row, or when
// the record cannot take the perk, it returns false and the callback is not run.
bool PercAddScreen::ChooseSelected() {
  if (!list_ || onChosen == nullptr || !record_) return false;
  const IntrusivePtr<GUIGridItem> item = list_->GetItem(list_->GetSelectedIndex());
  if (!item) return false;
  const auto id = static_cast<uint16_t>(item->GetValue());
  if (!record_->CanTakePerk(id, static_cast<int16_t>(level_))) return false;
  onChosen(id);
  return true;
}

int32_t PercAddScreen::GetRememberedOffset() { return g_rememberedChoiceOffset; }

void PercAddScreen::ResetForTest() { g_rememberedChoiceOffset = 0; }

}  // namespace qlx
