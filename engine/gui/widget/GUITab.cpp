/*
 * Shows a list of tab items as a strip, using a fixed pool of slot components that are filled
 * again at each layout. Changes to the items, the selection or the first visible tab lead to
 * UpdateLayout, which picks the tabs that fit, has ShowTab fill a slot for each, and then sets the
 * line and the scroll buttons. Mouse events come in through HandleWidgetEvent, and OnEvent reads
 * the item index or scroll direction from the sender's tag. updateLock_ holds back layout and
 * change callbacks, so several edits between BeginUpdate and EndUpdate cost one layout. Without a
 * successful CreateElements there is no root, and UpdateLayout does nothing.
 */
#include "engine/gui/widget/GUITab.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/component/WidgetHandler.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/style/GUITabStyle.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

// Values of the layout element, gathered before the strip is built. They can't go straight into
// the strip, because CreateElements resets the matching fields.
struct GUITab::Layout {
  uint32_t background = 0;
  std::string name;
  std::string style;
  std::string orientation;
  std::string width;
  Vector3f centre;
  // The corners are optional so that a missing one can be told from one at the origin.
  std::optional<Vector3f> cornerA;
  std::optional<Vector3f> cornerB;
  bool titleHorizontal = false;
  bool autoClose = false;
  // These stay unset when the layout does not give them, and the defaults from CreateElements then
  // remain.
  std::optional<bool> autoSwitch;
  std::optional<bool> enableScroll;
  std::optional<float> extraLineWidth;
  std::vector<IntrusivePtr<XMLElement>> items;
};

namespace {

using TabLayout = GUITab::Layout;
using TabValue = const XMLKeyValue&;
constexpr XMLKeyPlace kTabAttribute = XMLKeyPlace::kAttribute;
constexpr float kTabQuarterTurn = 1.5707964f;
const std::string kTitleName = "tabtitle";
// The index matches the style's closeButtons: 0 belongs to a tab at its normal width, 1 to one at
// its selected width.
const std::string kCloseNames[2] = {"tabclosebtn0", "tabclosebtn1"};

Vector3f TabPositionOf(TabValue v) {
  Vector3f position;
  if (v.element) SceneRepository::Instance().ParsePosition(v.element, position);
  return position;
}

float FiniteTabSize(double size) { return std::isfinite(size) ? static_cast<float>(size) : 0.0f; }

// Some keys are two spellings of one setting: "lefttop" and "topleft" fill the same corner, and
// "item" and "tab" add to the same list.
const XMLKeyTable<TabLayout>& TabStripKeys() {
  static const XMLKeyTable<TabLayout> keys = {
      {"bgcolor",
       [](TabLayout& l, TabValue v) { l.background = ColorManager::Instance().GetColor(v.text, 0); },
       kTabAttribute},
      {"name", [](TabLayout& l, TabValue v) { l.name = v.text; }, kTabAttribute},
      {"style", [](TabLayout& l, TabValue v) { l.style = v.text; }, kTabAttribute},
      {"orientation", [](TabLayout& l, TabValue v) { l.orientation = v.text; }, kTabAttribute},
      {"width", [](TabLayout& l, TabValue v) { l.width = v.text; }, kTabAttribute},
      // Read even when absent: a missing flag is false.
      {"titlehorizontal", [](TabLayout& l, TabValue v) { l.titleHorizontal = StringToBool(v.text); },
       kTabAttribute, ""},
      {"autoclose", [](TabLayout& l, TabValue v) { l.autoClose = StringToBool(v.text); }, kTabAttribute, ""},
      {"autoswitch",
       [](TabLayout& l, TabValue v) {
         if (!v.text.empty()) l.autoSwitch = StringToBool(v.text);
       },
       kTabAttribute},
      {"enable_scroll",
       [](TabLayout& l, TabValue v) {
         if (!v.text.empty()) l.enableScroll = StringToBool(v.text);
       },
       kTabAttribute},
      {"extralinewidth",
       [](TabLayout& l, TabValue v) {
         if (!v.text.empty()) l.extraLineWidth = FiniteTabSize(ToDouble(v.text));
       },
       kTabAttribute},
      {"position", [](TabLayout& l, TabValue v) { l.centre = TabPositionOf(v); }},
      {"lefttop", [](TabLayout& l, TabValue v) { l.cornerA = TabPositionOf(v); }},
      {"topleft", [](TabLayout& l, TabValue v) { l.cornerA = TabPositionOf(v); }},
      {"rightbottom", [](TabLayout& l, TabValue v) { l.cornerB = TabPositionOf(v); }},
      {"bottomright", [](TabLayout& l, TabValue v) { l.cornerB = TabPositionOf(v); }},
      {"item", [](TabLayout& l, TabValue v) { l.items.push_back(v.element); }},
      {"tab", [](TabLayout& l, TabValue v) { l.items.push_back(v.element); }},
  };
  return keys;
}

// Works on its own copy of the text, so upper and lower case are equal. An empty or unknown text
// means top.
int32_t OrientationFrom(std::string text) {
  // The cast to unsigned char is needed because std::tower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text == "bottom") return GUITab::kBottom;
  if (text == "left") return GUITab::kLeft;
  if (text == "right") return GUITab::kRight;
  return GUITab::kTop;
}

IntrusivePtr<GUIBaseObject> BuildTabStrip(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  if (!element) return nullptr;
  return MakeIntrusive<GUITab>(owner, element);
}

// Cuts the fraction off. Converting a NaN or a float beyond the int32_t range is undefined, so
// such values give 0.
int32_t TabPixels(float value) {
  return std::isfinite(value) && std::fabs(value) < 1.0e9f ? static_cast<int32_t>(value) : 0;
}

// A copy of a node with its horizontal flip set; null stays null.
IntrusivePtr<SceneNode> TabFlippedCopy(const IntrusivePtr<SceneNode>& node) {
  if (!node) return nullptr;
  // The flip is set on a clone, so the style's node stays as it is for the button on the other
  // side.
  auto copy = StaticPointerCast<SceneNode>(node->CloneTree(true));
  VisualProperties looks = *copy->GetVisualProperties();
  looks.fliphorizontal = true;
  copy->SetVisualProperties(looks);
  return copy;
}

IntrusivePtr<EventData> TabEventData(const std::string& sound, const IntrusivePtr<SceneNode>& node) {
  return MakeIntrusive<EventData>(sound, IntrusivePtr<KeyframeNode>(node));
}

}  // namespace

// The name is set before CreateElements, which builds the component names from it, and the flags
// after it, because it resets them. A null element leaves a strip with no root and no style.
GUITab::GUITab(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  SetOwner(&owner);
  if (!element) return;
  Layout layout;
  TabStripKeys().Read(layout, *element);
  backgroundColour_ = layout.background;
  SetName(layout.name);
  // A style of another type fails the cast and is treated like a missing one.
  const IntrusivePtr<GUITabStyle> style = DynamicPointerCast<GUITabStyle>(
      GUIStyleManager::Instance().FindStyle(layout.style, GUISomeStyle::kTabSheets));
  const int32_t orientation = OrientationFrom(layout.orientation);
  float length = FiniteTabSize(ParseSize(layout.width, ReferenceSize::Width()));
  Vector3f centre = layout.centre;
  // One corner is completed with the width, two corners replace it. With a width of 200 and only a
  // left top corner at (10, 20), the other corner is (210, 20) and the centre (110, 20). With
  // corners (10, 20) and (310, 40), the centre is (160, 30) and the length 300. In a left or right
  // strip the length runs along y.
  if (layout.cornerA || layout.cornerB) {
    const bool alongY = orientation == kLeft || orientation == kRight;
    const Vector3f step = alongY ? Vector3f(0.0f, length, 0.0f) : Vector3f(length, 0.0f, 0.0f);
    const Vector3f a = layout.cornerA ? *layout.cornerA : *layout.cornerB - step;
    const Vector3f b = layout.cornerB ? *layout.cornerB : *layout.cornerA + step;
    centre = Vector3f((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f);
    length = FiniteTabSize(std::fabs(alongY ? b.y - a.y : b.x - a.x));
  }
  if (CreateElements(owner, style, length, orientation)) SetPositionRef(centre);
  // The layout value is used even when the key is absent, so such a strip gets false here although
  // CreateElements had set true.
  horizontalTitles_ = layout.titleHorizontal;
  autoClose_ = layout.autoClose;
  if (layout.autoSwitch) autoSwitch_ = *layout.autoSwitch;
  if (layout.enableScroll) scrollEnabled_ = *layout.enableScroll;
  if (layout.extraLineWidth) extraLineWidth_ = *layout.extraLineWidth;
  // The lock spares a layout for each item. An index past the end means append, and the first item
  // inserted becomes the selected one.
  BeginUpdate();
  for (const IntrusivePtr<XMLElement>& item : layout.items)
    InsertItem(MakeIntrusive<GUITabItem>(item), GetItemCount() + 1);
  EndUpdate();
}

GUITab::~GUITab() { ReleaseElements(false); }

void GUITab::Register() { WidgetFactory::Instance().Register("tabsheets", &BuildTabStrip); }

void GUITab::HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender) return;
  auto* strip = dynamic_cast<GUITab*>(sender->GetWidget());
  if (strip == nullptr) return;
  // A callback run from OnEvent may drop the last outside reference, so the strip is held until
  // the event has been handled.
  const IntrusivePtr<GUITab> held(strip);
  strip->OnEvent(event, sender);
}

// Also called before the first build, when there is no root and the lists are empty, so that
// nothing happens.
void GUITab::ReleaseElements(bool detachRoot) {
  // The components may outlive the strip: they stop pointing at it.
  for (const auto& slot : slots_) {
    for (const auto& child : slot->GetChildren()) child->SetWidget(nullptr);
    slot->SetWidget(nullptr);
  }
  for (const auto& button : scrollButtons_) {
    if (button) button->SetWidget(nullptr);
  }
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) {
    root->SetWidget(nullptr);
    // While the strip lives its owner does too; a dying strip may outlive its owner.
    if (detachRoot && root->GetParent() != nullptr) root->GetParent()->RemoveChild(root);
  }
  SetRoot(nullptr);
  slots_.clear();
  scrollButtons_ = {};
  if (lineNode_) lineNode_->Expire(true);
  lineNode_.reset();
}

// Resets settings and callbacks, then builds the root, the scroll buttons and the slots. Items
// already in the list are kept. No layout runs here, so tabs appear only with the next
// UpdateLayout, for example the one in EndUpdate.
bool GUITab::CreateElements(GUIComponent& owner, const IntrusivePtr<GUITabStyle>& style, float length,
                            int32_t orientation) {
  SetOwner(&owner);
  style_ = style;
  firstVisible_ = 0;
  selected_ = -1;
  autoClose_ = false;
  autoSwitch_ = true;
  scrollEnabled_ = true;
  extraLineWidth_ = 0.0f;
  horizontalTitles_ = true;
  callbacks_.fill(nullptr);
  updateLock_ = 0;
  // An orientation out of range falls back to top. The result also serves as an index into the
  // table of turns below.
  orientation_ = orientation >= kTop && orientation <= kRight ? orientation : kTop;
  ReleaseElements(true);
  if (!style_) {
    LogLine(LogLevel::Warning) << "GUITab: invalid style!";
    return false;
  }
  const bool vertical = orientation_ == kLeft || orientation_ == kRight;
  const IntrusivePtr<SceneNode>& left = style_->tabs[GUITabStyle::kNormal].left;
  const VisualProperties leftLooks = left ? *left->GetVisualProperties() : VisualProperties();
  // Without a frame bound in the style, the inset is the part of the left piece before its anchor:
  // a bound width of 12, a width of 24 and an anchor at 8 give 12 * 8 / 24 = 4. A width near 0
  // gives 0 and avoids the division.
  if (style_->frameBound >= 0.1f) {
    frameInset_ = style_->frameBound;
  } else {
    frameInset_ =
        leftLooks.width < 0.0001f ? 0.0f : leftLooks.boundwidth * leftLooks.anchorx / leftLooks.width;
  }
  length_ = length;
  // The strip is 4 thinner than its left piece, but not below 0.
  thickness_ = left ? std::max(0.0f, leftLooks.boundheight - 4.0f) : 0.0f;

  IntrusivePtr<SceneNode> rootLooks;
  // The root gets a node of its own only for a background colour. SetWidth later resizes this
  // rectangle under the same condition.
  if (backgroundColour_ != 0) {
    rootLooks = MakeIntrusive<SceneNode>();
    VisualProperties rectangle(length_, thickness_, -1.0f, -1.0f);
    rectangle.SetColor(backgroundColour_);
    rootLooks->SetVisualProperties(rectangle);
  }
  auto root = MakeIntrusive<GUIComponent>(&owner, rootLooks, 0);
  root->SetName(GetName() + "_root");
  root->SetWidget(this);
  // Double clicks and wheel turns on the root carry this tag, and OnEvent replaces it with the
  // selected index.
  root->SetTag(kTagSelected);
  root->SetCursor(0);
  // The hit rectangle is set in screen terms, so a left or right strip swaps its length and its
  // thickness.
  root->SetWidth(TabPixels(vertical ? thickness_ : length_));
  root->SetHeight(TabPixels(vertical ? length_ : thickness_));
  root->SetHandler(kEventDoubleClick, &WidgetHandler<GUITab, kEventDoubleClick>);
  root->SetHandler(kEventWheelFront, &WidgetHandler<GUITab, kEventWheelFront>);
  root->SetHandler(kEventWheelBack, &WidgetHandler<GUITab, kEventWheelBack>);
  if (root->GetNode()) {
    // Indexed by orientation_, so the order of the orientation constants matters. A bottom strip
    // is not turned but mirrored in y by the scale below.
    const float turns[4] = {0.0f, 0.0f, -kTabQuarterTurn, kTabQuarterTurn};
    root->GetNode()->SetRotation(turns[orientation_], true);
    root->GetNode()->SetScale(Vector2f(1.0f, orientation_ == kBottom ? -1.0f : 1.0f), true);
  }
  SetRoot(root);
  // Titles start after the left piece and the caption margin.
  captionOffset_ = (left ? leftLooks.boundwidth : 0.0f) + style_->captionBound;

  const IntrusivePtr<SceneNode>& scroll = style_->scrollNormal;
  scrollWidth_ = scroll ? scroll->GetVisualProperties()->boundwidth : 0.0f;
  scrollHeight_ = scroll ? scroll->GetVisualProperties()->boundheight : 0.0f;
  const char* suffixes[2] = {"_scrollbtn_l", "_scrollbtn_r"};
  // The left button uses mirrored copies of the pictures made for the right one. scrollButtons_
  // holds the two buttons first and their highlights two places further on.
  for (int32_t side = kLeftButton; side <= kRightButton; ++side) {
    const bool flip = side == kLeftButton;
    const IntrusivePtr<SceneNode> normal = flip ? TabFlippedCopy(scroll) : scroll;
    const IntrusivePtr<SceneNode> hover =
        flip ? TabFlippedCopy(style_->scrollSelected) : style_->scrollSelected;
    auto button = MakeIntrusive<GUIComponent>(root.get(), normal, 0);
    button->SetName(GetName() + suffixes[side]);
    button->SetWidget(this);
    button->SetTag(flip ? kTagScrollLeft : kTagScrollRight);
    button->SetHandler(kEventClick, &WidgetHandler<GUITab, kEventClick>);
    button->SetEventData(kEventMouseIn, TabEventData(style_->buttonMouseInSound, hover));
    button->SetEventData(kEventMouseOut, TabEventData("", normal));
    button->SetWidth(TabPixels((vertical ? scrollHeight_ : scrollWidth_) - 2.0f));
    button->SetHeight(TabPixels((vertical ? scrollWidth_ : scrollHeight_) - 2.0f));
    // Buttons and highlights start hidden, and UpdateLayout decides which of them show.
    button->SetVisible(false);
    scrollButtons_[static_cast<size_t>(side)] = button;

    IntrusivePtr<SceneNode> lit;
    if (style_->scrollHighlight) {
      lit = MakeIntrusive<SceneNode>();
      lit->AddChild(flip ? TabFlippedCopy(style_->scrollHighlight)
                         : StaticPointerCast<SceneNode>(style_->scrollHighlight->CloneTree(true)));
    }
    auto highlight = MakeIntrusive<GUIComponent>(button.get(), lit, 0);
    highlight->SetName(button->GetName() + "_h");
    highlight->SetWidget(this);
    highlight->SetWidth(0);
    highlight->SetVisible(false);
    scrollButtons_[static_cast<size_t>(side + 2)] = highlight;
  }
  PlaceScrollButtons();

  const bool swap = vertical;
  // The pool has a fixed size however many items there are. Slot i shows the item that many places
  // after firstVisible_, so the tags set here are only starting values, which ShowTab replaces
  // with item indices.
  for (int32_t i = 0; i < kSlotCount; ++i) {
    auto slot = MakeIntrusive<GUIComponent>(root.get(), nullptr, 0);
    slot->SetName(GetName() + "_tab" + std::to_string(i));
    slot->SetWidget(this);
    // The slot itself has no area. The title and the close buttons inside it take the mouse.
    slot->SetWidth(0);
    slot->SetHeight(0);
    auto title = MakeIntrusive<GUIComponent>(slot.get(), nullptr, 0);
    title->SetName(kTitleName);
    title->SetWidget(this);
    title->SetWidth(0);
    title->SetHeight(0);
    title->SetTag(i);
    title->SetHandler(kEventMouseMove, &WidgetHandler<GUITab, kEventMouseMove>);
    title->SetHandler(kEventMouseIn, &WidgetHandler<GUITab, kEventMouseIn>);
    title->SetHandler(kEventMouseOut, &WidgetHandler<GUITab, kEventMouseOut>);
    title->SetHandler(kEventMouseLeftPressed, &WidgetHandler<GUITab, kEventMouseLeftPressed>);
    title->SetHandler(kEventMouseLeftReleased, &WidgetHandler<GUITab, kEventMouseLeftReleased>);
    title->SetCaptionColor(0xFFFFFFFFu, false);
    title->SetPosition(captionOffset_, 0.0f, -0.001f);
    // Each slot has a close button for the normal width and one for the selected width, and
    // ShowTab shows at most one of them.
    for (int32_t k = 0; k < 2; ++k) {
      const GUITabStyle::CloseButton& look = style_->closeButtons[static_cast<size_t>(k)];
      auto close = MakeIntrusive<GUIComponent>(slot.get(), look.normal, 0);
      close->SetName(kCloseNames[k]);
      close->SetWidget(this);
      close->SetTag(i);
      close->SetHandler(kEventClick, &WidgetHandler<GUITab, kEventClick>);
      close->SetEventData(kEventMouseIn, TabEventData("", look.hover));
      close->SetEventData(kEventMouseOut, TabEventData("", look.normal));
      close->SetVisible(false);
      close->SetWidth(TabPixels(swap ? look.height : look.width));
      close->SetHeight(TabPixels(swap ? look.width : look.height));
    }
    slot->SetVisible(false);
    slots_.push_back(slot);
  }

  if (ComponentHost* host = owner.GetHost()) host->AddWidget(IntrusivePtr<GUIBaseObject>(this));
  SetScreen(owner.GetScreen());
  return true;
}

// Puts the buttons just outside the strip's ends. With a length of 400, an offset of 5 and a
// button width of 20 they sit at 200 + 5 + 10 = 215 and -215.
void GUITab::PlaceScrollButtons() {
  if (!style_) return;
  const Vector3f& offset = style_->scrollOffset;
  const float x = length_ / 2.0f + offset.x + scrollWidth_ / 2.0f;
  if (scrollButtons_[kRightButton]) scrollButtons_[kRightButton]->SetPosition(x, offset.y, offset.z - 1.0f);
  if (scrollButtons_[kLeftButton]) scrollButtons_[kLeftButton]->SetPosition(-x, offset.y, offset.z - 1.0f);
}

IntrusivePtr<GUIComponent> GUITab::GetSlot(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(slots_.size()) ? slots_[static_cast<size_t>(index)]
                                                                   : nullptr;
}

IntrusivePtr<GUIComponent> GUITab::GetScrollButton(int32_t which) const {
  return which >= kLeftButton && which <= kRightHighlight ? scrollButtons_[static_cast<size_t>(which)]
                                                          : nullptr;
}

IntrusivePtr<GUITabItem> GUITab::GetItem(int32_t index) const {
  return IsValidIndex(index) ? items_[static_cast<size_t>(index)] : nullptr;
}

// A linear search that returns the first match. Nothing here keeps two items from having the same
// id.
IntrusivePtr<GUITabItem> GUITab::FindItem(int64_t id) const {
  for (const auto& item : items_) {
    if (item->GetId() == id) return item;
  }
  return nullptr;
}

// Compares the pointers, not the contents, and gives -1 for null or an item that is not in the
// list.
int32_t GUITab::IndexOf(const IntrusivePtr<GUITabItem>& item) const {
  if (!item) return -1;
  const auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? -1 : static_cast<int32_t>(found - items_.begin());
}

// An index of 0 or less inserts at the front, one past the end appends.
void GUITab::InsertItem(const IntrusivePtr<GUITabItem>& item, int32_t index) {
  if (!item) return;
  const int32_t count = GetItemCount();
  const int32_t at = index <= 0 ? 0 : std::min(index, count);
  items_.insert(items_.begin() + at, item);
  if (items_.size() == 1) {
    // Cleared first, because Select returns early when the index is already selected. Select then
    // does the layout and the callbacks for this case.
    selected_ = -1;
    Select(0);
    return;
  }
  // Keeps the same item selected when the new one lands at or before it: with 2 selected, an
  // insert at 1 makes it 3.
  if (selected_ >= 0 && selected_ >= at) ++selected_;
  UpdateLayout();
  FireChange();
}

void GUITab::RemoveItem(int32_t index) {
  if (!IsValidIndex(index)) return;
  const bool wasSelected = index == selected_;
  items_.erase(items_.begin() + index);
  // Removing an earlier item moves the selection down with its item. When the selected item itself
  // goes, the index stays, so the item that followed it becomes selected.
  if (selected_ > index) --selected_;
  UpdateLayout();
  FireChange();
  // The selected item has changed even if the index has not, so the switch is reported, except
  // when the list is now empty.
  if (wasSelected && !items_.empty()) {
    // Under an update lock no layout brought the selection back into the list.
    selected_ = std::min(selected_, GetItemCount() - 1);
    FireSwitch();
  }
}

void GUITab::Clear() {
  items_.clear();
  firstVisible_ = 0;
  Select(-1);
  // Select returns early when nothing was selected, so the emptied list gets its layout here.
  UpdateLayout();
}

// Calls may be nested, and only the outermost one lays out and reports. A call without a matching
// BeginUpdate leaves the lock at 0 and still does both.
void GUITab::EndUpdate() {
  if (updateLock_ > 0) --updateLock_;
  if (updateLock_ > 0) return;
  UpdateLayout();
  FireChange();
}

void GUITab::Select(int32_t index) {
  // An invalid index stands for no selection. That lasts only until a layout runs with items in
  // the list, because UpdateLayout clamps -1 to 0.
  if (!IsValidIndex(index)) index = -1;
  if (index == selected_) return;
  selected_ = index;
  // Before any layout (or under an update lock) the last visible index is behind the first and says
  // nothing about what shows.
  if (index >= 0) {
    // Scrolls just far enough by count of tabs. With tabs 2 to 5 showing, selecting 7 moves the
    // first one to 2 + 2 = 4, and selecting 1 makes 1 the first.
    if (index < firstVisible_) {
      firstVisible_ = index;
    } else if (lastVisible_ >= firstVisible_ && index > lastVisible_) {
      firstVisible_ += index - lastVisible_;
    }
  }
  // The layout comes before the callbacks because it can still change selected_, and they report
  // that field.
  UpdateLayout();
  FireChange();
  FireSwitch();
}

void GUITab::SetFirstVisible(int32_t index) {
  if (!IsValidIndex(index)) return;
  // This is a wish: UpdateLayout moves the first tab back again as long as the tabs also fit from
  // one place earlier.
  firstVisible_ = index;
  UpdateLayout();
  FireChange();
}

void GUITab::SetHandler(int32_t event, Callback callback) {
  if (event < 0 || event >= kCallbackCount) return;
  callbacks_[static_cast<size_t>(event)] = callback;
}

void GUITab::Refresh(bool all) {
  if (all) {
    // Tab widths can come from the measured captions, so they are measured again before the layout
    // uses them.
    for (const auto& item : items_) item->MeasureCaptions();
  }
  UpdateLayout();
}

// The length runs along the strip, so for a left or right strip it is the root's height in the hit
// rectangle.
void GUITab::SetWidth(float length) {
  length_ = std::isfinite(length) ? length : 0.0f;
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (root) {
    const bool vertical = orientation_ == kLeft || orientation_ == kRight;
    if (vertical) {
      root->SetHeight(TabPixels(length_));
    } else {
      root->SetWidth(TabPixels(length_));
    }
    if (root->GetNode() && backgroundColour_ != 0) {
      VisualProperties looks = *root->GetNode()->GetVisualProperties();
      // The background is a rectangle in the root's own turned frame, so its length is the width
      // in each orientation.
      looks.width = looks.boundwidth = length_;
      root->GetNode()->SetVisualProperties(looks);
    }
  }
  PlaceScrollButtons();
  UpdateLayout();
}

void GUITab::FireChange() {
  // Silent while updates are locked, and EndUpdate then reports once for all the changes.
  if (updateLock_ > 0 || callbacks_[kEventChange] == nullptr) return;
  callbacks_[kEventChange](IntrusivePtr<GUITab>(this), selected_);
}

// Unlike FireChange, this and FireSwitch are not held back by updateLock_.
void GUITab::FireBeforeSwitch(int32_t index) {
  if (callbacks_[kEventBeforeSwitch] != nullptr)
    callbacks_[kEventBeforeSwitch](IntrusivePtr<GUITab>(this), index);
}

void GUITab::FireSwitch() {
  if (callbacks_[kEventSwitch] != nullptr) callbacks_[kEventSwitch](IntrusivePtr<GUITab>(this), selected_);
}

// An item width below 1 means that the measured caption decides. A removable tab also needs room
// for its close button: a caption of 60 and a button of 14 give 74.
float GUITab::GetTabWidth(const GUITabItem& item, bool selected) const {
  float width = item.GetWidth(selected);
  if (width < 1.0f) {
    const Vector2f& caption = item.GetCaptionSize(selected);
    const bool alongHeight = (orientation_ == kLeft || orientation_ == kRight) && !horizontalTitles_;
    width = alongHeight ? caption.y : caption.x;
  }
  if (item.IsRemovable() && style_) width += style_->closeButtons[selected ? 1 : 0].width;
  return width;
}

// The distance from one tab's start to the next. With an inset of 4, a caption margin of 6 and a
// width of 74 it is 8 + 12 + 74 - 1 = 93. The 1 taken off draws neighbouring tabs together.
float GUITab::GetTabAdvance(const GUITabItem& item, bool selected) const {
  const float bound = style_ ? style_->captionBound : 0.0f;
  return 2.0f * frameInset_ + 2.0f * bound + GetTabWidth(item, selected) - 1.0f;
}

// The part of the left piece after its anchor, the counterpart of the inset: 12 * (24 - 8) / 24 =
// 8. The pen starts this far before the strip's start, and the same amount is added back when it
// is compared with the end.
float GUITab::PenLead() const {
  if (!style_ || !style_->tabs[GUITabStyle::kNormal].left) return 0.0f;
  const VisualProperties& looks = *style_->tabs[GUITabStyle::kNormal].left->GetVisualProperties();
  return looks.width < 0.0001f ? 0.0f : looks.boundwidth * (looks.width - looks.anchorx) / looks.width;
}

// A trial run of the placing loop in UpdateLayout, and the two must use the same sums. With length
// 400, lead 8 and tabs of 93 the pen starts at -208. Four tabs end at 172 and fit, a fifth would
// end at 265, past 200. At most kSlotCount items are tested, and a wideIndex of -1 makes none of
// them wide.
bool GUITab::TabsFitFrom(int32_t first, int32_t wideIndex) const {
  const float lead = PenLead();
  float pen = -length_ / 2.0f - lead;
  const int32_t end = std::min(GetItemCount(), first + kSlotCount);
  for (int32_t i = std::max(0, first); i < end; ++i) {
    const GUITabItem& item = *items_[static_cast<size_t>(i)];
    if (!item.IsVisible()) continue;
    pen += GetTabAdvance(item, i == wideIndex);
    if (pen + lead >= length_ / 2.0f) return false;
  }
  return true;
}

// With scrolling off, UpdateLayout does not set the scroll buttons again, so this call is what
// keeps them hidden.
void GUITab::HideEverything() {
  for (const auto& slot : slots_) slot->SetVisible(false);
  for (const auto& button : scrollButtons_) {
    if (button) button->SetVisible(false);
  }
}

// Works in a fixed order: bring the indices into the list, leave a hidden selection, choose the
// first tab, fill the slots, move right-aligned tabs, then draw the line and set the scroll
// buttons.
void GUITab::UpdateLayout() {
  if (updateLock_ > 0) return;
  if (!GetRoot() || !style_ || slots_.empty()) return;
  const int32_t count = GetItemCount();
  const float lead = PenLead();
  const float half = length_ / 2.0f;
  if (count == 0) {
    firstVisible_ = 0;
    // A last index behind the first means that no tab shows. totalWidth_ is cleared before
    // BuildLine, which then draws the line over the whole strip.
    lastVisible_ = -1;
    totalWidth_ = 0.0f;
    HideEverything();
    BuildLine(-half);
    return;
  }
  firstVisible_ = std::clamp(firstVisible_, 0, count - 1);
  selected_ = std::clamp(selected_, 0, count - 1);
  if (!items_[static_cast<size_t>(selected_)]->IsVisible()) {
    // The search goes to the right and wraps round: with 4 items and 2 selected it tries 3, 0 and
    // 1. If all are hidden, the selection stays where it is.
    for (int32_t step = 1; step < count; ++step) {
      const int32_t next = (selected_ + step) % count;
      if (items_[static_cast<size_t>(next)]->IsVisible()) {
        // Select runs a complete layout of its own, so this one has to stop here.
        Select(next);
        return;
      }
    }
  }
  HideEverything();

  // Without scrolling the selected tab keeps its normal width when any tab at its selected width would
  // push the strip over its end.
  bool selectedWide = true;
  // Each index is tried as the wide one, not just the selected, so the answer does not depend on
  // which tab is selected and widths do not jump when it changes.
  if (!scrollEnabled_) {
    for (int32_t i = 0; i < count && selectedWide; ++i) selectedWide = TabsFitFrom(firstVisible_, i);
  }
  // -1 matches no item. The first tab then moves back while there is room, which closes a gap left
  // by a removed tab or a longer strip.
  const int32_t wideIndex = selectedWide ? selected_ : -1;
  while (firstVisible_ >= 1 && TabsFitFrom(firstVisible_ - 1, wideIndex)) --firstVisible_;

  float pen = -half - lead;
  totalWidth_ = 0.0f;
  // Starts behind the first tab, so the range is empty if not even one tab fits. Select tests for
  // this.
  lastVisible_ = firstVisible_ - 1;
  int32_t firstRightSlot = -1;
  int32_t lastSlot = -1;
  float rightStart = 0.0f;
  for (int32_t s = 0; s < kSlotCount; ++s) {
    const int32_t i = firstVisible_ + s;
    if (i >= count) break;
    GUITabItem& item = *items_[static_cast<size_t>(i)];
    // A hidden item uses up its slot but takes no width. It still counts as reached, so it does
    // not by itself call for the right scroll button.
    if (!item.IsVisible()) {
      lastVisible_ = i;
      continue;
    }
    const bool selected = i == selected_;
    const bool wide = selected && selectedWide;
    const float advance = GetTabAdvance(item, wide);
    // A tab fits when it ends strictly before the strip's end.
    if (pen + advance + lead >= half) break;
    // From the first right-aligned tab on, the later ones move to the right with it, whatever
    // their own setting. rightStart remembers where the gap begins.
    if (item.IsRightAligned() && firstRightSlot < 0) {
      firstRightSlot = s;
      rightStart = pen;
    }
    ShowTab(s, i, pen, selected, wide);
    pen += advance;
    totalWidth_ += advance;
    lastVisible_ = i;
    lastSlot = s;
  }

  float lineStart = pen + lead;
  if (firstRightSlot >= 0) {
    // The room left over after the last tab. With half the length 200 and the tabs ending at 172,
    // the right group moves by 28 and ends at the strip's end.
    const float shift = half - (pen + lead);
    for (int32_t s = firstRightSlot; s <= lastSlot; ++s) {
      GUIComponent& slot = *slots_[static_cast<size_t>(s)];
      // Slots of hidden items were not placed in this layout, so there is nothing to move.
      if (!slot.IsVisible()) continue;
      const Vector3f at = slot.GetPosition();
      slot.SetPosition(at.x + shift, at.y, at.z);
    }
    // The line fills the gap between the two groups and so starts where the right group would have
    // been.
    lineStart = rightStart + lead;
  }
  BuildLine(lineStart);

  if (scrollEnabled_) {
    bool litBefore = false;
    bool litAfter = false;
    // A highlighted tab outside the shown range lights the scroll button on its side, so that it
    // is noticed although it is not in view.
    for (int32_t i = 0; i < count; ++i) {
      if (!items_[static_cast<size_t>(i)]->IsHighlighted()) continue;
      litBefore = litBefore || i < firstVisible_;
      litAfter = litAfter || i > lastVisible_;
    }
    scrollButtons_[kLeftButton]->SetVisible(firstVisible_ > 0);
    scrollButtons_[kRightButton]->SetVisible(lastVisible_ < count - 1);
    scrollButtons_[kLeftHighlight]->SetVisible(litBefore);
    scrollButtons_[kRightHighlight]->SetVisible(litAfter);
  }
}

// Fills one slot for one item. selected chooses the look, while selectedWide chooses width,
// caption and close button, and the two differ when a selected tab has to keep its normal width.
void GUITab::ShowTab(int32_t slotIndex, int32_t index, float pen, bool selected, bool selectedWide) {
  GUIComponent& slot = *slots_[static_cast<size_t>(slotIndex)];
  GUITabItem& item = *items_[static_cast<size_t>(index)];
  slot.SetPosition(pen, 0.0f, -0.5f);
  slot.SetVisible(true);
  const IntrusivePtr<GUIComponent> title = slot.FindComponent(kTitleName, false);
  const IntrusivePtr<GUIComponent> closes[2] = {slot.FindComponent(kCloseNames[0], false),
                                                slot.FindComponent(kCloseNames[1], false)};
  if (!title || !closes[0] || !closes[1]) return;
  // OnEvent reads the item index from this tag, so it must be renewed whenever the slot gets
  // another item.
  title->SetTag(index);
  // Selecting a tab ends its highlight. This changes the item and has to come before lit is worked
  // out.
  if (selected) item.SetHighlighted(false);

  const float width = GetTabWidth(item, selectedWide);
  const bool lit = item.IsHighlighted() && !selected;
  // The pictures travel as event data: highlighted for mouse-in, normal for mouse-out and
  // enabling, selected for disabling. A selected tab is thus a disabled title.
  title->SetEventData(
      kEventMouseIn,
      TabEventData(style_->tabMouseInSound, style_->BuildPartNode(GUITabStyle::kHighlighted, width, lit)));
  const IntrusivePtr<SceneNode> normal = style_->BuildPartNode(GUITabStyle::kNormal, width, lit);
  title->SetEventData(kEventMouseOut, TabEventData("", normal));
  title->SetEventData(kEventOnEnable, TabEventData("", normal));
  title->SetEventData(kEventOnDisable,
                      TabEventData("", style_->BuildPartNode(GUITabStyle::kSelected, width, false)));
  // A title already in the wanted state would see no change, so its event is run by hand to bring
  // in the newly built picture. Otherwise the change of state does it.
  if (title->IsEnabled() == !selected) {
    title->RunEvent(std::string(GUIEventNames[selected ? kEventOnDisable : kEventOnEnable]));
  } else {
    title->SetEnabled(!selected);
  }

  // The style's prefix goes in front of the caption: one for the selected tab, one for removable
  // tabs and one for those that can't be closed.
  const std::u16string& prefix =
      selected ? style_->captionActive : (item.IsRemovable() ? style_->captionNormal : style_->captionStatic);
  // The caption and the hit area leave out the close button. A width of 74 with a button of 14
  // leaves 60, and the centre is 60 / 2 - 2 = 28.
  const float closeWidth = item.IsRemovable() ? style_->closeButtons[selectedWide ? 1 : 0].width : 0.0f;
  const int32_t content = TabPixels(width - closeWidth);
  const int32_t centre = content / 2 - 2;
  CaptionStyle captionStyle = item.GetTextStyle(selectedWide);
  captionStyle.offset = Vector3f(static_cast<float>(-centre), 0.0f, 0.0f);
  title->SetCaptionStyle(captionStyle);
  // The item's texts are shown as stored.
  title->SetCaptionText(prefix + item.GetCaptionText(selectedWide));
  const bool vertical = orientation_ == kLeft || orientation_ == kRight;
  const int32_t along = TabPixels(static_cast<float>(style_->extraHitArea) + width - closeWidth);
  const int32_t across = TabPixels(thickness_);
  title->SetWidth(vertical ? across : along);
  title->SetHeight(vertical ? along : across);
  // The hit rectangle does not turn with the root node, so its centre is moved along the screen
  // axis the tabs run on: up or down y by orientation, otherwise along x.
  if (orientation_ == kRight) {
    title->SetCenter(0, centre);
  } else if (orientation_ == kLeft) {
    title->SetCenter(0, -centre);
  } else {
    title->SetCenter(centre, 0);
  }
  title->SetHintText(item.GetHint());

  for (int32_t k = 0; k < 2; ++k) {
    GUIComponent& close = *closes[k];
    // Both buttons get the index, but only the one that matches the tab's width is shown, and
    // neither for a tab that is not removable.
    close.SetTag(index);
    const bool shown = item.IsRemovable() && k == (selectedWide ? 1 : 0);
    close.SetVisible(shown);
    if (!shown) continue;
    const GUITabStyle::CloseButton& look = style_->closeButtons[static_cast<size_t>(k)];
    // Lines the button up with the end of the caption area. A width of 74, a caption offset of 18,
    // a margin of 6 and a button of 14 give 74 + 18 + 6 - 7 = 91, before the style's offset.
    close.SetPosition(width + captionOffset_ + style_->captionBound - look.width / 2.0f + look.offset.x,
                      look.offset.y, -0.9f + look.offset.z);
  }
}

// Draws the line over the part of the strip without tabs. The old node is dropped and a new one
// cloned at each layout. With length 400 and tabs taking 372 the line is 28 long, plus the extra
// width. It needs totalWidth_ to be up to date.
void GUITab::BuildLine(float start) {
  if (lineNode_) {
    if (HierarchyNode* parent = lineNode_->GetParentNode()) parent->RemoveChild(lineNode_, true);
    lineNode_->Expire(true);
    lineNode_.reset();
  }
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (!style_ || !style_->line || !root || !root->GetNode()) return;
  lineNode_ = StaticPointerCast<SceneNode>(style_->line->CloneTree(true));
  VisualProperties looks = *lineNode_->GetVisualProperties();
  // With the anchor at 0 the line grows from its start towards the end of the strip.
  looks.anchorx = 0.0f;
  looks.boundwidth = length_ - totalWidth_ + extraLineWidth_;
  if (style_->lineFillType == 1) looks.width = looks.boundwidth;
  lineNode_->SetVisualProperties(looks);
  // y comes from the style's line, and only the start along the strip is set.
  lineNode_->SetPosition(Vector3f(start, lineNode_->GetPosition()->y, -0.01f), true);
  lineNode_->SetLayer(root->GetNode()->GetLayer(), true);
  root->GetNode()->AddChild(lineNode_);
}

void GUITab::OnEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender) {
  const int64_t tag = sender->GetTag();
  // Taken before anything below can move the selection, so the callbacks get the index the event
  // was meant for.
  const int32_t index = tag == kTagSelected ? selected_ : static_cast<int32_t>(tag);
  const std::string& name = sender->GetName();
  // A click on a close button is handled and reported as a close event, so the click callback does
  // not see it.
  if (event == kEventClick && (name == kCloseNames[0] || name == kCloseNames[1])) event = kEventClose;
  // The wheel and the scroll buttons share these two branches. They move by one tab and make no
  // sound when there is nothing more to show on that side.
  if ((event == kEventClick && tag == kTagScrollLeft) || event == kEventWheelFront) {
    if (firstVisible_ >= 1) {
      SetFirstVisible(firstVisible_ - 1);
      GUIStyleManager::Instance().PlaySound(style_ ? style_->buttonClickSound : std::string());
    }
  } else if ((event == kEventClick && tag == kTagScrollRight) || event == kEventWheelBack) {
    if (lastVisible_ < GetItemCount() - 1) {
      SetFirstVisible(firstVisible_ + 1);
      GUIStyleManager::Instance().PlaySound(style_ ? style_->buttonClickSound : std::string());
    }
  } else if (event == kEventMouseLeftPressed) {
    const ComponentHost* host = sender->GetHost();
    // A press counts only while the host reports the left button or a touch as down.
    if (host != nullptr && (host->IsLeftDown() || host->IsTouchDown())) {
      if (autoSwitch_) {
        Select(index);
        // Moves the input resume time to kSwitchBlockMs after the present, so that the input which
        // switched the tab does not act on what appears next.
        InputResumeTime::Set(Core::Instance().GetSystemTimer()->GetTime() + kSwitchBlockMs);
        GUIStyleManager::Instance().PlaySound(style_ ? style_->tabSwitchSound : std::string());
      } else {
        // Without automatic switching the selection stays, and the callback learns which tab was
        // pressed and can call Select itself.
        FireBeforeSwitch(index);
      }
    }
  }
  // The caller's own handler runs after the built-in one, so after a press it already finds the
  // new selection.
  if (event >= 0 && event < kCallbackCount && callbacks_[static_cast<size_t>(event)] != nullptr)
    callbacks_[static_cast<size_t>(event)](IntrusivePtr<GUITab>(this), index);
  // Removal comes last, so the close callback still finds the item in the list.
  if (event == kEventClose && autoClose_) RemoveItem(index);
}

}  // namespace qlx
