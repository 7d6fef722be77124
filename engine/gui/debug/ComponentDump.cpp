/*
 * Writes the state of the GUI as one JSON object. DumpStack takes the screen list from the manager
 * and hands the root component of each GUI screen to WriteComponent, which recurses through the
 * children and adds a widget section where a component is the root of a known widget. A masked
 * flag travels down with the recursion, so the texts of a masked edit box are left out for its
 * whole subtree. The code only reads the GUI; the sole output is the text gathered in the
 * JsonWriter.
 */
#include "engine/gui/debug/ComponentDump.h"

#include <cmath>

#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/debug/JsonWriter.h"
#include "engine/gui/input/WindowToGui.h"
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
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

namespace {

// The widget whose own root the component is; null for a plain component or a widget's inner part.
const GUIBaseObject* OwnWidgetOf(const GUIComponent& component) {
  const GUIBaseObject* widget = component.GetWidget();
  // Inner parts can point at the same widget, so without the root check its state would be written
  // again for each part.
  if (widget == nullptr || widget->GetRoot().get() != &component) return nullptr;
  return widget;
}

// An edit box counts as masked when it has a non-zero masking character; other widgets never do.
bool IsMaskedBox(const GUIBaseObject& widget) {
  const auto* box = dynamic_cast<const GUIEditBox*>(&widget);
  return box != nullptr && box->GetMaskingChar() != 0;
}

void WriteEditBox(JsonWriter& out, const GUIEditBox& box) {
  const std::u16string text = box.GetText(false, false);
  out.Key("kind").Utf8("editbox");
  if (box.GetMaskingChar() != 0) {
    out.Key("masked").Bool(true);
  } else {
    out.Key("text").String(text);
  }
  // Counts UTF-16 units, so a character outside the basic plane counts as 2. It is written for a
  // masked box too.
  out.Key("length").Int(static_cast<int64_t>(text.size()));
  out.Key("focus").Bool(box.IsFocused());
  out.Key("mode").Int(box.GetMode());
}

void WriteGrid(JsonWriter& out, const GUIGrid& grid) {
  out.Key("kind").Utf8("grid").Key("items").BeginArray();
  for (int32_t i = 0; i < grid.GetItemCount(); ++i) {
    const IntrusivePtr<GUIGridItem> item = grid.GetItem(i);
    if (!item) continue;
    out.BeginObject();
    out.Key("text").String(StripMarkup(item->GetText(), kStripAll));
    out.Key("hint").String(StripMarkup(item->GetHint(), kStripAll));
    out.Key("value").Int(item->GetValue());
    out.Key("enabled").Bool(item->IsEnabled());
    out.EndObject();
  }
  out.EndArray();
  out.Key("selected").Int(grid.GetSelectedIndex());
  out.Key("first").Int(grid.GetFirstVisibleItem());
}

void WriteList(JsonWriter& out, const GUIList& list) {
  out.Key("kind").Utf8("list").Key("lines").BeginArray();
  for (int32_t i = 0; i < list.GetLineCount(); ++i) out.String(StripMarkup(list.GetLineText(i), kStripAll));
  out.EndArray();
  out.Key("first").Int(list.GetFirstVisibleLine());
}

void WriteTabs(JsonWriter& out, const GUITab& tabs) {
  out.Key("kind").Utf8("tabs").Key("tabs").BeginArray();
  for (int32_t i = 0; i < tabs.GetItemCount(); ++i) {
    const IntrusivePtr<GUITabItem> item = tabs.GetItem(i);
    // A missing tab becomes an empty string, which keeps each array position equal to the tab
    // index.
    out.String(item ? StripMarkup(item->GetNormalCaption(), kStripAll) : std::u16string());
  }
  out.EndArray();
  out.Key("current").Int(tabs.GetSelectedIndex());
}

// Writes exactly one value, since the caller has already written the key. Each known kind opens an
// object that the shared EndObject at the bottom closes; the null cases return early because they
// opened none. The first matching cast wins, so a class derived from one tested here must be
// tested before its base.
void WriteWidget(JsonWriter& out, const GUIBaseObject* widget) {
  if (widget == nullptr) {
    out.Null();
    return;
  }
  if (const auto* box = dynamic_cast<const GUIEditBox*>(widget)) {
    out.BeginObject();
    WriteEditBox(out, *box);
  } else if (const auto* grid = dynamic_cast<const GUIGrid*>(widget)) {
    out.BeginObject();
    WriteGrid(out, *grid);
  } else if (const auto* list = dynamic_cast<const GUIList*>(widget)) {
    out.BeginObject();
    WriteList(out, *list);
  } else if (const auto* tabs = dynamic_cast<const GUITab*>(widget)) {
    out.BeginObject();
    WriteTabs(out, *tabs);
  } else if (const auto* bar = dynamic_cast<const GUIProgressBar*>(widget)) {
    out.BeginObject().Key("kind").Utf8("progress").Key("value").Number(bar->GetValue());
  } else if (const auto* scroll = dynamic_cast<const GUIScrollBar*>(widget)) {
    out.BeginObject().Key("kind").Utf8("scrollbar").Key("position").Int(scroll->GetValue());
  } else {
    out.Null();
    return;
  }
  out.EndObject();
}

}  // namespace

// Gives left, top, width and height, or nothing when either size is zero or negative. The
// component's centre is its floored world position plus the centre offset, and half the size leads
// to the corner: world x 10.7, offset 5 and width 41 give 10 + 5 - 20 = -5. Flooring matters below
// zero, where -0.5 becomes -1 but a plain cast would give 0. Only the corner is converted to
// window coordinates.
std::optional<ComponentDump::Rect> ComponentDump::WindowRect(const GUIComponent& component) {
  if (component.GetWidth() <= 0 || component.GetHeight() <= 0) return std::nullopt;
  const Vector3f world = component.GetWorldPosition();
  const int32_t left =
      static_cast<int32_t>(std::floor(world.x)) + component.GetCenterX() - component.GetWidth() / 2;
  const int32_t top =
      static_cast<int32_t>(std::floor(world.y)) + component.GetCenterY() - component.GetHeight() / 2;
  const Vector2i corner = GuiToWindow(Vector2i(left, top));
  return Rect{corner.x, corner.y, component.GetWidth(), component.GetHeight()};
}

// Starts at the component itself and climbs to the root, so an inner part of a masked box is
// recognised as well.
bool ComponentDump::IsInsideMaskedBox(const GUIComponent& component) {
  for (const GUIComponent* at = &component; at != nullptr; at = at->GetParent()) {
    const GUIBaseObject* widget = OwnWidgetOf(*at);
    if (widget != nullptr && IsMaskedBox(*widget)) return true;
  }
  return false;
}

void ComponentDump::WriteComponent(JsonWriter& out, const GUIComponent& component) {
  // A dump may start in the middle of a tree, where the recursion never sees the ancestors, so
  // they are checked once here.
  WriteComponentMasked(out, component, IsInsideMaskedBox(component));
}

void ComponentDump::WriteComponentMasked(JsonWriter& out, const GUIComponent& component, bool masked) {
  const GUIBaseObject* widget = OwnWidgetOf(component);
  // Once set, the flag stays set for the whole subtree, which saves each child the climb to the
  // root.
  masked = masked || (widget != nullptr && IsMaskedBox(*widget));
  out.BeginObject();
  out.Key("name").Utf8(component.GetName());
  out.Key("tag").Int(component.GetTag());
  out.Key("visible").Bool(component.IsVisible());
  // "visible" is the component's own flag; "shown" also needs its place in the tree to be visible
  // and its node alive.
  out.Key("shown").Bool(component.IsVisibleInTree() && component.IsNodeAlive());
  out.Key("enabled").Bool(component.IsEnabledInTree());
  out.Key("active").Bool(widget != nullptr && widget->IsActive());
  // Emptied before use, because both "caption" and "text" are written from it.
  const std::u16string caption = masked ? std::u16string() : component.GetCaption();
  out.Key("caption").String(caption);
  out.Key("text").String(StripMarkup(caption, kStripAll));
  out.Key("hint").String(masked ? std::u16string() : component.GetHint());
  out.Key("cursor").Int(component.GetCursor());
  out.Key("rect");
  if (const std::optional<Rect> rect = WindowRect(component)) {
    out.BeginArray().Int((*rect)[0]).Int((*rect)[1]).Int((*rect)[2]).Int((*rect)[3]).EndArray();
  } else {
    out.Null();
  }
  out.Key("widget");
  WriteWidget(out, widget);
  out.Key("children").BeginArray();
  for (const IntrusivePtr<GUIComponent>& child : component.GetChildren()) {
    if (child) WriteComponentMasked(out, *child, masked);
  }
  out.EndArray();
  out.EndObject();
}

std::string ComponentDump::DumpStack(int64_t frame, int64_t timeMs,
                                     const std::function<void(JsonWriter&)>& more) {
  JsonWriter out;
  out.BeginObject();
  out.Key("frame").Int(frame);
  out.Key("time_ms").Int(timeMs);
  out.Key("window").BeginArray();
  out.Int(static_cast<int64_t>(ReferenceSize::Width())).Int(static_cast<int64_t>(ReferenceSize::Height()));
  out.EndArray();
  // Without a manager both arrays are still written, but empty.
  const GUIManager* manager = GUIManager::Peek();
  out.Key("stack").BeginArray();
  if (manager != nullptr) {
    for (const IntrusivePtr<Screen>& screen : manager->GetScreenList()) out.Utf8(screen->GetName());
  }
  out.EndArray();
  out.Key("screens").BeginArray();
  if (manager != nullptr) {
    const auto& screens = manager->GetScreenList();
    // Runs backwards and skips screens that are not GUI screens, so positions differ from "stack":
    // with A, B, C where B is no GUI screen, "stack" holds A, B, C and "screens" holds C, A.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
      const auto* gui = dynamic_cast<const GUIScreen*>(it->get());
      if (gui == nullptr) continue;
      out.BeginObject();
      out.Key("name").Utf8(gui->GetName());
      out.Key("serial").Int(gui->GetSerial());
      out.Key("top").Bool(manager->IsTopScreen(gui));
      out.Key("input").Bool(gui->IsInputAllowed() && !gui->IsInputSuspended());
      out.Key("modal").Bool(gui->GetInputMode() == Screen::kInputModal);
      out.Key("root");
      if (gui->GetRoot()) {
        WriteComponent(out, *gui->GetRoot());
      } else {
        out.Null();
      }
      out.EndObject();
    }
  }
  out.EndArray();
  // Runs while the outer object is still open, so the callback must write key and value pairs and
  // close whatever it opens.
  if (more) more(out);
  out.EndObject();
  return out.Text();
}

}  // namespace qlx
