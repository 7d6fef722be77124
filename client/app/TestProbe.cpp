/*
 * Resolves a script's target to a component and a window point, reads its properties as typed
 * values, and judges whether a press at that point would reach it. Find goes from the screen down
 * the path, then to the item, then adds the offset; its Found is what CanPress needs. Read
 * resolves through Find too, but handles the item itself. Battle values and battle points come
 * from TestBattleProbe. A failed lookup returns nothing or false and leaves its cause in the
 * reason, which callers can report or try again on.
 */
#include "client/app/TestProbe.h"

#include <cmath>
#include <vector>

#include "client/app/TestBattleProbe.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/debug/ComponentDump.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/gui/widget/GUIProgressBar.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

namespace {

constexpr char kTransitionName[] = "*TransitionScreen";
constexpr char kTabTitleName[] = "tabtitle";

// The widget whose root the component is, else the first widget below it.
GUIBaseObject* WidgetOf(const GUIComponent& component) {
  // A component can refer to a widget whose root is another component, so the roots are compared
  // before the widget counts as its own. Below it only direct children are tried, and the first
  // match wins.
  if (GUIBaseObject* own = component.GetWidget(); own != nullptr && own->GetRoot().get() == &component)
    return own;
  for (const IntrusivePtr<GUIComponent>& child : component.GetChildren()) {
    GUIBaseObject* widget = child ? child->GetWidget() : nullptr;
    if (widget != nullptr && widget->GetRoot() == child) return widget;
  }
  return nullptr;
}

Vector2i CentreOf(const GUIComponent& component) {
  const Vector3f world = component.GetWorldPosition();
  // Floor rounds down on both sides of zero, where a bare cast would round towards it: -0.5 gives
  // -1, not 0. The centre offset is then added in whole pixels.
  return Vector2i(static_cast<int32_t>(std::floor(world.x)) + component.GetCenterX(),
                  static_cast<int32_t>(std::floor(world.y)) + component.GetCenterY());
}

IntrusivePtr<GUIScreen> ScreenNamed(const std::string& name, std::string& reason) {
  const GUIManager* manager = GUIManager::Peek();
  if (manager == nullptr || manager->GetScreenList().empty()) {
    reason = "no screen on the stack";
    return nullptr;
  }
  const auto& screens = manager->GetScreenList();
  // The word "top" stands for the last entry of the list. It fails if that entry is not a
  // GUIScreen, rather than taking one further down.
  if (name == "top") {
    auto* top = dynamic_cast<GUIScreen*>(screens.back().get());
    if (top == nullptr) reason = "the top screen is " + screens.back()->GetName();
    return IntrusivePtr<GUIScreen>(top);
  }
  // The search runs from the top, so of two screens with the same name the upper one is found.
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    auto* screen = dynamic_cast<GUIScreen*>(it->get());
    if (screen != nullptr && screen->GetName() == name) return IntrusivePtr<GUIScreen>(screen);
  }
  reason = "no screen " + name;
  return nullptr;
}

// The title of the slot that shows the tab; null when the tab is not in view.
IntrusivePtr<GUIComponent> TabTitle(const GUITab& tabs, int32_t index) {
  if (index < tabs.GetFirstVisible() || index > tabs.GetLastVisible()) return nullptr;
  const IntrusivePtr<GUITabItem> item = tabs.GetItem(index);
  // Slots are counted from the first visible tab: with tab 3 first, tab 5 is in slot 2.
  const IntrusivePtr<GUIComponent> slot = tabs.GetSlot(index - tabs.GetFirstVisible());
  if (!item || !item->IsVisible() || !slot || !slot->IsVisible()) return nullptr;
  const IntrusivePtr<GUIComponent> title = slot->FindComponent(kTabTitleName, false);
  // The title's tag must equal the tab's index, so a slot that holds another tab's title is not
  // taken for this one.
  return title && title->GetTag() == index ? title : nullptr;
}

// The item's place: a grid's cell that shows it, the middle of a list's line or a tab's title.
bool FindItem(const TestTarget& target, TestProbe::Found& found, std::string& reason) {
  // Needs target.item set and the container in found.component. Success replaces both component
  // and point; failure leaves them as they were.
  const int32_t index = *target.item;
  GUIBaseObject* widget = WidgetOf(*found.component);
  if (auto* grid = dynamic_cast<GUIGrid*>(widget)) {
    // Cells show a window onto the items: with item 20 first, item 23 is in cell 3. A cell can
    // exist past the last item, hence the check against the item count as well.
    const int32_t cell = index - grid->GetFirstVisibleItem();
    const auto& cells = grid->GetCells();
    if (index >= grid->GetItemCount() || cell < 0 || cell >= static_cast<int32_t>(cells.size()) ||
        !cells[static_cast<size_t>(cell)]->IsVisible()) {
      reason = "item " + std::to_string(index) + " of " + target.text + " is not in view";
      return false;
    }
    found.component = cells[static_cast<size_t>(cell)];
    found.point = CentreOf(*found.component);
    return true;
  }
  if (auto* list = dynamic_cast<GUIList*>(widget)) {
    const int32_t row = index - list->GetFirstVisibleLine();
    if (index >= list->GetLineCount() || row < 0 || row >= list->GetVisibleLineCount()) {
      reason = "item " + std::to_string(index) + " of " + target.text + " is not in view";
      return false;
    }
    // The component is the list's root, so CanPress later judges the line's point against the
    // whole list.
    found.component = list->GetRoot();
    const Vector2i centre = CentreOf(*found.component);
    const float line = list->GetLineHeight();
    // At least 1, since it divides the scroll offset below.
    const int32_t whole = std::max(static_cast<int32_t>(line), 1);
    // The row's middle, measured from the list's centre, less the part of a line already scrolled
    // away. With lines of 20, a height of 100, row 1 and a scroll offset of 45: 30 - 50 = -20,
    // then less 45 % 20 = 5, so the point lies 25 above the centre.
    const float y = std::floor((static_cast<float>(row) + 0.5f) * line - list->GetHeight() / 2.0f) -
                    static_cast<float>(list->GetScrollOffset() % whole);
    found.point = Vector2i(centre.x, centre.y + static_cast<int32_t>(y));
    return true;
  }
  if (auto* tabs = dynamic_cast<GUITab*>(widget)) {
    if (const IntrusivePtr<GUIComponent> title = TabTitle(*tabs, index)) {
      found.component = title;
      found.point = CentreOf(*title);
      return true;
    }
    reason = "item " + std::to_string(index) + " of " + target.text + " is not in view";
    return false;
  }
  reason = target.text + " is neither a grid, a list nor a tab strip";
  return false;
}

TestValue BoolValue(bool value) {
  TestValue out;
  out.kind = TestValue::Kind::Bool;
  out.boolean = value;
  return out;
}

TestValue IntValue(int64_t value) {
  TestValue out;
  out.kind = TestValue::Kind::Int;
  out.number = value;
  return out;
}

TestValue TextValue(std::u16string_view text) {
  TestValue out;
  out.kind = TestValue::Kind::String;
  // Markup is stripped so that a script compares plain words, without colour or font codes in
  // them.
  out.text = WideToUtf8(StripMarkup(text, kStripAll));
  return out;
}

std::optional<TestValue> ReadItem(GUIBaseObject* widget, const std::string& property, int32_t index,
                                  const std::string& name, std::string& reason) {
  if (auto* grid = dynamic_cast<GUIGrid*>(widget)) {
    // The item is taken from the grid's data and not from its cells, so it can be read while
    // scrolled out of view, where FindItem would fail.
    const IntrusivePtr<GUIGridItem> item = grid->GetItem(index);
    if (!item) {
      reason = name + " has no item " + std::to_string(index);
      return std::nullopt;
    }
    if (property == "item.text") return TextValue(item->GetText());
    if (property == "item.hint") return TextValue(item->GetHint());
    if (property == "item.enabled") return BoolValue(item->IsEnabled());
    // What is left after the three names above reads as the item's value.
    return IntValue(item->GetValue());
  }
  if (auto* list = dynamic_cast<GUIList*>(widget)) {
    if (index >= list->GetLineCount()) {
      reason = name + " has no line " + std::to_string(index);
      return std::nullopt;
    }
    if (property == "item.text") return TextValue(list->GetLineText(index));
    // A line has no value of its own here; it answers with its index.
    if (property == "item.value") return IntValue(index);
    // Drops the leading "item." for the message: "item.hint" becomes "hint". This relies on the
    // property being at least that long.
    reason = "a list line has no " + property.substr(5);
    return std::nullopt;
  }
  reason = name + " is neither a grid nor a list";
  return std::nullopt;
}

// A tab's "shown", "enabled" or "text".
std::optional<TestValue> ReadTab(const GUITab& tabs, const std::string& property, int32_t index,
                                 const std::string& name, std::string& reason) {
  const IntrusivePtr<GUITabItem> item = tabs.GetItem(index);
  if (!item) {
    reason = name + " has no tab " + std::to_string(index);
    return std::nullopt;
  }
  // The caption comes from the tab item, so it can be read without a title in view. It is asked
  // for with the tab's selected state.
  if (property == "text") return TextValue(item->GetCaptionText(index == tabs.GetSelectedIndex()));
  const IntrusivePtr<GUIComponent> title = TabTitle(tabs, index);
  // A tab out of view is a plain false here, while "enabled" below fails because it has no title
  // to ask.
  if (property == "shown") return BoolValue(title && title->IsVisibleInTree() && title->IsNodeAlive());
  if (!title) {
    reason = "item " + std::to_string(index) + " of " + name + " is not in view";
    return std::nullopt;
  }
  return BoolValue(title->IsEnabledInTree());
}

bool TakesPointer(const GUIComponent& c) {
  return c.TakesMouseInput() && c.IsVisibleInTree() && c.IsNodeAlive();
}

// A battle cell's point: nothing of another screen above takes it; on the map none of the screen's own
// components either (the screen reads the pointer over them as no cell).
bool CanPressBattlePoint(const TestProbe::Found& found, std::string& reason) {
  const GUIScreen& screen = *found.screen;
  if (!screen.IsStarted() || !screen.IsInputAllowed() || screen.IsInputSuspended()) {
    reason = screen.GetName() + " takes no input";
    return false;
  }
  const auto& screens = GUIManager::Instance().GetScreenList();
  // Goes from the top screen down and stops at the target's own, since screens below it cannot
  // cover the point. Entries that are no GUIScreen, have no root or have not started are passed
  // over.
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    auto* above = dynamic_cast<GUIScreen*>(it->get());
    if (above == nullptr || !above->GetRoot() || !above->IsStarted()) continue;
    const bool own = above == &screen;
    for (const IntrusivePtr<GUIComponent>& c :
         GUIComponent::GetComponentsAt(*above->GetRoot(), found.point.x, found.point.y)) {
      // Roots do not count as cover. On the target's own screen the components count only for a
      // map cell: a button over the cell blocks it, but does not block another kind of battle
      // point.
      if (!TakesPointer(*c) || c == above->GetRoot() || (own && !found.onMap)) continue;
      reason = "covered by " + above->GetName() + "/" + c->GetName();
      return false;
    }
    if (own) return true;
  }
  reason = screen.GetName() + " is not on the stack";
  return false;
}

}  // namespace

std::optional<TestProbe::Found> TestProbe::Find(const TestTarget& target, std::string& reason) {
  Found found;
  found.screen = ScreenNamed(target.screen, reason);
  if (!found.screen) return std::nullopt;
  // The target as written, such as "top/panel/ok", for the reasons below.
  std::string written = target.screen;
  for (const std::string& name : target.path) written += "/" + name;
  if (target.battlePoint) {
    const std::optional<Vector2i> point =
        TestBattleProbe::PointOf(*found.screen, *target.battlePoint, reason);
    // Without a point the reason passed to PointOf stands; only a missing root gets its own.
    if (!point || !found.screen->GetRoot()) {
      if (point) reason = "no component " + written;
      return std::nullopt;
    }
    // A battle point has no component of its own, so the root stands in, and the battlePoint flag
    // sends CanPress to the check that does not look for the component under the point.
    found.component = found.screen->GetRoot();
    found.point = *point;
    found.battlePoint = true;
    found.onMap = target.battlePoint->kind == TestBattlePoint::Kind::Cell;
    if (target.offset) {
      found.point = Vector2i(found.point.x + target.offset->dx, found.point.y + target.offset->dy);
      found.shifted = true;
    }
    return found;
  }
  IntrusivePtr<GUIComponent> at = found.screen->GetRoot();
  // Each name is looked up from the component the one before it gave. An empty path leaves the
  // screen's root.
  for (const std::string& name : target.path) {
    IntrusivePtr<GUIComponent> next = at ? at->FindComponent(name, true) : nullptr;
    // A widget built in code may have only its own name.
    if (!next && at) {
      if (const IntrusivePtr<GUIBaseObject> widget = found.screen->FindBaseObject(name, at.get()))
        next = widget->GetRoot();
    }
    if (!next) {
      reason = "no component " + written;
      return std::nullopt;
    }
    at = next;
  }
  if (!at) {
    reason = "no component " + written;
    return std::nullopt;
  }
  found.component = at;
  found.point = CentreOf(*at);
  if (target.item && !FindItem(target, found, reason)) return std::nullopt;
  // The offset comes last, so it counts from the item's middle when there is an item: (100, 40)
  // with 5, -3 gives (105, 37). CanPress uses the shifted flag to word its reason.
  if (target.offset) {
    found.point = Vector2i(found.point.x + target.offset->dx, found.point.y + target.offset->dy);
    found.shifted = true;
  }
  return found;
}

std::optional<TestValue> TestProbe::Read(const TestTarget& target, const std::string& property,
                                         std::optional<int32_t> index, std::string& reason,
                                         std::optional<int64_t> battleId) {
  if (target.battle) return TestBattleProbe::Read(property, battleId, reason);
  // The item is left out of the lookup, since Find would fail on one that is not in view, though
  // its data may still be readable.
  TestTarget whole = target;
  whole.item.reset();
  const std::optional<Found> found = Find(whole, reason);
  // A missing target answers false instead of failing. With an item, "exists" also asks that the
  // item is in view.
  if (property == "exists") {
    if (!found || !target.item) return BoolValue(found.has_value());
    std::string ignored;
    // FindItem overwrites the component and point, so it works on a copy.
    Found item = *found;
    return BoolValue(FindItem(target, item, ignored));
  }
  if (!found) return std::nullopt;
  const GUIComponent& component = *found->component;
  GUIBaseObject* widget = WidgetOf(component);
  // With an item, these three properties are about that tab. Other properties of a tab strip read
  // the strip as a whole.
  if (auto* tabs = dynamic_cast<GUITab*>(widget);
      tabs != nullptr && target.item && (property == "shown" || property == "enabled" || property == "text"))
    return ReadTab(*tabs, property, *target.item, target.text, reason);
  auto* box = dynamic_cast<GUIEditBox*>(widget);
  // Text and caption of a masked box are refused, so what was typed does not reach a script's
  // messages. The check also covers components inside such a box. Its length is withheld too,
  // under "value".
  const bool masked =
      ComponentDump::IsInsideMaskedBox(component) || (box != nullptr && box->GetMaskingChar() != 0);
  // "shown" depends on the parents as well, "visible" only on the component's own flag: a visible
  // button in a hidden panel is visible but not shown.
  if (property == "shown") return BoolValue(component.IsVisibleInTree() && component.IsNodeAlive());
  if (property == "visible") return BoolValue(component.IsVisible());
  if (property == "enabled") return BoolValue(component.IsEnabledInTree());
  if (property == "tag") return IntValue(component.GetTag());
  if (property == "text" || property == "caption" || property == "hint") {
    if (masked && property != "hint") {
      reason = target.text + " is masked";
      return std::nullopt;
    }
    if (property == "hint") return TextValue(component.GetHint());
    // An edit box answers both "text" and "caption" with its content, before the caption is looked
    // at.
    if (box != nullptr) return TextValue(box->GetText(false, false));
    // "caption" keeps the markup that "text" strips, so a script can check colours or fonts.
    if (property == "caption") {
      TestValue raw;
      raw.kind = TestValue::Kind::String;
      raw.text = WideToUtf8(component.GetCaption());
      return raw;
    }
    return TextValue(component.GetCaption());
  }
  if (property == "focus") {
    if (box == nullptr) {
      reason = target.text + " is not an edit box";
      return std::nullopt;
    }
    return BoolValue(box->IsFocused());
  }
  if (property == "items") {
    if (auto* grid = dynamic_cast<GUIGrid*>(widget)) return IntValue(grid->GetItemCount());
    if (auto* list = dynamic_cast<GUIList*>(widget)) return IntValue(list->GetLineCount());
    if (auto* tabs = dynamic_cast<GUITab*>(widget)) return IntValue(tabs->GetItemCount());
    reason = target.text + " has no items";
    return std::nullopt;
  }
  if (property == "selected") {
    if (auto* grid = dynamic_cast<GUIGrid*>(widget)) return IntValue(grid->GetSelectedIndex());
    if (auto* list = dynamic_cast<GUIList*>(widget)) return IntValue(list->GetSelectedIndex());
    if (auto* tabs = dynamic_cast<GUITab*>(widget)) return IntValue(tabs->GetSelectedIndex());
    reason = target.text + " has no selection";
    return std::nullopt;
  }
  if (property == "value") {
    if (auto* bar = dynamic_cast<GUIScrollBar*>(widget)) return IntValue(bar->GetValue());
    // Progress is given in whole percent, rounded: 0.256 reads as 26.
    if (auto* progress = dynamic_cast<GUIProgressBar*>(widget))
      return IntValue(static_cast<int64_t>(std::lround(progress->GetValue() * 100.0f)));
    // The length of the text in UTF-16 units, so a character outside the basic plane counts as
    // two.
    if (box != nullptr && !masked) return IntValue(static_cast<int64_t>(box->GetText(false, false).size()));
    reason = target.text + " has no value";
    return std::nullopt;
  }
  // Names not handled above can only belong to an item, and those need an index.
  if (!index) {
    reason = "unknown property " + property;
    return std::nullopt;
  }
  return ReadItem(widget, property, *index, target.text, reason);
}

bool TestProbe::Compare(const TestValue& actual, const std::string& op, const TestValue& expected) {
  // Values of different kinds are not converted: the number 1 against the text "1" satisfies "!="
  // and fails every other operator, "!~" included.
  if (actual.kind != expected.kind) return op == "!=";
  if (op == "~" || op == "!~") {
    const bool contains = actual.text.find(expected.text) != std::string::npos;
    return op == "~" ? contains : !contains;
  }
  if (op == ">=") return actual.number >= expected.number;
  if (op == "<=") return actual.number <= expected.number;
  const bool same = actual.kind == TestValue::Kind::Bool  ? actual.boolean == expected.boolean
                    : actual.kind == TestValue::Kind::Int ? actual.number == expected.number
                                                          : actual.text == expected.text;
  // Any operator that gets this far and is not "==" is taken as "!=".
  return op == "==" ? same : !same;
}

// The target's own state is checked before what covers it, so the reason names the nearest cause:
// a hidden button is reported as not shown, not as covered.
bool TestProbe::CanPress(const Found& found, std::string& reason) {
  if (found.battlePoint) return CanPressBattlePoint(found, reason);
  const GUIComponent& target = *found.component;
  const GUIScreen& screen = *found.screen;
  const std::string name = screen.GetName() + "/" + target.GetName();
  if (!target.IsVisibleInTree() || !target.IsNodeAlive()) {
    reason = name + " is not shown";
    return false;
  }
  if (!target.IsEnabledInTree()) {
    reason = name + " is disabled";
    return false;
  }
  // A moving component could have left the point by the time the press arrives.
  if (target.IsAnimating()) {
    reason = name + " is still animating";
    return false;
  }
  if (!screen.IsStarted() || !screen.IsInputAllowed() || screen.IsInputSuspended()) {
    reason = screen.GetName() + " takes no input";
    return false;
  }
  const auto takes = [](const GUIComponent& c) {
    return c.TakesMouseInput() && c.IsVisibleInTree() && c.IsNodeAlive();
  };
  const GUIManager& manager = GUIManager::Instance();
  const auto& screens = manager.GetScreenList();
  // Goes from the top screen down to the target's own. On a screen above, a single component that
  // takes the pointer at the point is enough to cover the target; on its own screen the order of
  // the components decides.
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    auto* above = dynamic_cast<GUIScreen*>(it->get());
    if (above == nullptr || !above->GetRoot() || !above->IsStarted()) continue;
    std::vector<IntrusivePtr<GUIComponent>> under =
        GUIComponent::GetComponentsAt(*above->GetRoot(), found.point.x, found.point.y);
    IntrusivePtr<GUIComponent> topmost;
    for (const IntrusivePtr<GUIComponent>& c : under) {
      // The target is a candidate even if it takes no mouse input itself, so that it can be found
      // under the point and compared with what lies above it.
      const bool candidate = takes(*c) || (above == &screen && c.get() == &target);
      if (candidate && (!topmost || c->IsAbove(*topmost))) topmost = c;
    }
    if (above != &screen) {
      if (topmost) {
        reason = "covered by " + above->GetName() + "/" + topmost->GetName();
        return false;
      }
      continue;
    }
    // The point hits neither the target nor anything that takes the pointer, as when an offset
    // leads outside it.
    if (!topmost) {
      reason = name + (found.shifted ? " is not under the point" : " is not under its centre");
      return false;
    }
    // A part of the target may be on top, such as a component inside a button; anything else on
    // top would get the press instead.
    if (topmost.get() != &target && !topmost->IsDescendantOf(&target)) {
      reason = "covered by " + above->GetName() + "/" + topmost->GetName();
      return false;
    }
    return true;
  }
  reason = screen.GetName() + " is not on the stack";
  return false;
}

bool TestProbe::IsTopReady(const std::string& screen, std::string& reason) {
  const GUIManager* manager = GUIManager::Peek();
  if (manager == nullptr || manager->GetScreenList().empty()) {
    reason = "no screen on the stack";
    return false;
  }
  // The whole stack is searched, as a transition counts even when it is not the top entry.
  for (const IntrusivePtr<Screen>& entry : manager->GetScreenList()) {
    if (entry->GetName() == kTransitionName) {
      reason = "a transition is on the stack";
      return false;
    }
  }
  const IntrusivePtr<Screen>& top = manager->GetScreenList().back();
  if (top->GetName() != screen) {
    reason = "the top screen is " + top->GetName();
    return false;
  }
  // A top screen that is no GUIScreen has no started state to ask for, so its name alone makes it
  // ready.
  const auto* gui = dynamic_cast<const GUIScreen*>(top.get());
  if (gui != nullptr && !gui->IsStarted()) {
    reason = screen + " has not started";
    return false;
  }
  return true;
}

std::string TestProbe::Show(const TestValue& value) {
  switch (value.kind) {
    case TestValue::Kind::Bool:
      return value.boolean ? "true" : "false";
    case TestValue::Kind::Int:
      return std::to_string(value.number);
    case TestValue::Kind::String:
      break;
  }
  // Text is quoted and escaped so that its ends are clear and a newline does not split the
  // message: a"b shows as "a\"b", and a newline as a backslash and n.
  std::string out = "\"";
  for (const char c : value.text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace qlx
