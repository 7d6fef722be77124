#include "client/app/LookParts.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/debug/ComponentDump.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualNode.h"
#include "engine/scene/text/Font.h"

namespace qlx {

namespace {

bool IsShown(const GUIComponent& component) {
  const KeyframeNode* node = component.GetNode().get();
  return component.IsVisible() && node != nullptr && node->IsAlive() && node->IsVisible();
}

bool HasClick(const GUIComponent& component) {
  for (const int32_t event : {kEventClick, kEventRightClick, kEventDoubleClick}) {
    if (component.GetHandler(event) != nullptr || !component.GetScript(event).empty()) return true;
  }
  return false;
}

using ComponentsByNode = std::unordered_map<const HierarchyNode*, std::pair<int32_t, bool>>;
using Places = std::vector<std::pair<std::string, const HierarchyNode*>>;

// The index of the component whose nodes hold the node; -1 for none.
int32_t ComponentOf(const HierarchyNode* node, const ComponentsByNode& byNode) {
  for (; node != nullptr; node = node->GetParentNode()) {
    if (const auto found = byNode.find(node); found != byNode.end()) return found->second.first;
  }
  return -1;
}

// A node's shape: its local position, its texture and its children's shapes.
std::string ShapeOf(const HierarchyNode& node) {
  std::string shape;
  if (const auto* visual = NodeCast<VisualNode>(&node)) {
    const Vector3f& position = *visual->GetPosition();
    shape = std::to_string(position.x) + "," + std::to_string(position.y) + "," + std::to_string(position.z) +
            "," + std::to_string(reinterpret_cast<uintptr_t>(visual->GetTexture().get()));
  }
  std::vector<std::string> children;
  if (const IntrusivePtr<HierarchyNode::Attachment>& attached = node.GetChildren()) {
    for (const IntrusivePtr<HierarchyNode>& child : attached->nodes) children.push_back(ShapeOf(*child));
  }
  std::sort(children.begin(), children.end());
  for (const std::string& child : children) shape += "{" + child + "}";
  return std::to_string(std::hash<std::string>()(shape));
}

// The nodes below a picture's root by their places: the shapes from the root down. Two copies of one
// picture give the same places (their children's order follows their addresses); nodes of one place are
// alike.
void CollectPlaces(const HierarchyNode& node, const std::string& place, Places& places) {
  places.emplace_back(place, &node);
  const IntrusivePtr<HierarchyNode::Attachment>& children = node.GetChildren();
  if (!children) return;
  for (const IntrusivePtr<HierarchyNode>& child : children->nodes)
    CollectPlaces(*child, place + "/" + ShapeOf(*child), places);
}

// The places of the pictures hung on a component's node, each from its own root (the copies lie apart).
Places PicturePlaces(const HierarchyNode& holder) {
  Places places;
  if (const IntrusivePtr<HierarchyNode::Attachment>& pictures = holder.GetChildren()) {
    for (const IntrusivePtr<HierarchyNode>& picture : pictures->nodes) CollectPlaces(*picture, "", places);
  }
  return places;
}

// A grid draws its selected row's shadow as a copy of the row's picture on its selector: each node of
// that copy and the node of the row's own picture at the same place.
void AddGridShadow(const GUIGrid& grid,
                   std::unordered_map<const HierarchyNode*, const HierarchyNode*>& rowOf) {
  const IntrusivePtr<GUIComponent>& selector = grid.GetSelector();
  const int64_t cell = static_cast<int64_t>(grid.GetSelectedIndex()) - grid.GetFirstVisibleItem();
  const auto& cells = grid.GetCells();
  if (!selector || !selector->GetNode() || grid.GetSelectedIndex() < 0 || cell < 0 ||
      cell >= static_cast<int64_t>(cells.size()) || !cells[static_cast<size_t>(cell)]->GetNode())
    return;
  const Places rowPlaces = PicturePlaces(*cells[static_cast<size_t>(cell)]->GetNode());
  const std::unordered_map<std::string, const HierarchyNode*> row(rowPlaces.begin(), rowPlaces.end());
  for (const auto& [place, node] : PicturePlaces(*selector->GetNode())) {
    if (const auto found = row.find(place); found != row.end()) rowOf.emplace(node, found->second);
  }
}

}  // namespace

LookParts::LookParts(const std::vector<const GUIScreen*>& screens,
                     const std::vector<HierarchyNode*>& ownerNodes) {
  for (size_t screen = 0; screen < screens.size(); ++screen) {
    screenNames_.push_back(screens[screen]->GetName());
    const IntrusivePtr<GUIComponent>& root = screens[screen]->GetRoot();
    if (root && IsShown(*root)) Walk(*root, static_cast<int32_t>(screen), -1, screens[screen]->GetName());
  }
  const ComponentsByNode byNode(nodes_.begin(), nodes_.end());
  std::unordered_map<const HierarchyNode*, const HierarchyNode*> rowOf;
  for (const Component& entry : components_) {
    const auto* grid = dynamic_cast<const GUIGrid*>(entry.component->GetWidget());
    if (grid != nullptr && grid->GetRoot().get() == entry.component) AddGridShadow(*grid, rowOf);
  }
  // The fonts' textures: what glyphs are drawn with.
  std::unordered_set<const QlxTexture*> fontTextures;
  for (int32_t slot = 0; slot <= Font::kMaxSlot; ++slot) {
    if (const IntrusivePtr<Font> font = Font::GetByIndex(slot); font && font->GetLoadedTexture() != nullptr)
      fontTextures.insert(font->GetLoadedTexture());
  }
  std::unordered_map<const HierarchyNode*, int32_t> lineOf;
  owners_.assign(ownerNodes.size() + 1, Owner());
  for (size_t i = 0; i < ownerNodes.size(); ++i) {
    Owner& owner = owners_[i + 1];
    int32_t depth = 0;
    bool inCaption = false;
    for (const HierarchyNode* node = ownerNodes[i]; node != nullptr; node = node->GetParentNode(), ++depth) {
      const auto found = byNode.find(node);
      if (found == byNode.end()) continue;
      owner.component = found->second.first;
      inCaption = found->second.second;
      break;
    }
    if (owner.component < 0) continue;
    const HierarchyNode* node = ownerNodes[i];
    const VisualNode* visual = NodeCast<VisualNode>(node);
    const QlxTexture* texture = visual != nullptr ? visual->GetTexture().get() : nullptr;
    const HierarchyNode* lineNode = nullptr;
    if (texture != nullptr && fontTextures.contains(texture)) {
      const VisualNode* parent = NodeCast<VisualNode>(node->GetParentNode());
      const bool shadow = parent != nullptr && parent->GetTexture().get() == texture;
      owner.part = shadow ? Part::kShadow : Part::kGlyph;
      lineNode = shadow ? parent->GetParentNode() : node->GetParentNode();
      // A glyph of a grid's shadow copy shades the selected row's line.
      if (const auto row = rowOf.find(lineNode); row != rowOf.end()) {
        if (const int32_t rowComponent = ComponentOf(row->second, byNode); rowComponent >= 0) {
          lineNode = row->second;
          owner.part = Part::kShadow;
          owner.component = rowComponent;
        }
      }
    } else if (inCaption) {
      // Caption node → line node → glyph; a line's background bar hangs on the caption node.
      owner.part = depth == 1 ? Part::kBar : Part::kIcon;
    } else {
      owner.part = Part::kPicture;
    }
    if (lineNode == nullptr) continue;
    const auto [line, added] = lineOf.try_emplace(lineNode, static_cast<int32_t>(lines_.size()));
    if (added) lines_.push_back(Line{owner.component});
    owner.line = line->second;
  }
}

void LookParts::Walk(const GUIComponent& component, int32_t screen, int32_t parent, const std::string& path) {
  const int32_t index = static_cast<int32_t>(components_.size());
  Component entry;
  entry.component = &component;
  entry.screen = screen;
  entry.parent = parent;
  entry.subject = path;
  entry.enabled = component.IsEnabledInTree();
  const GUIBaseObject* widget = component.GetWidget();
  entry.interactive = HasClick(component) || (widget != nullptr && widget->GetRoot().get() == &component);
  AddTexts(entry);
  components_.push_back(std::move(entry));
  nodes_.push_back({component.GetNode().get(), {index, false}});
  if (component.GetCaptionNode() && !component.GetCaption().empty())
    nodes_.push_back({component.GetCaptionNode().get(), {index, true}});
  const std::vector<IntrusivePtr<GUIComponent>>& children = component.GetChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    if (!children[i] || !IsShown(*children[i])) continue;
    const std::string& name = children[i]->GetName();
    Walk(*children[i], screen, index, path + "/" + (name.empty() ? "[" + std::to_string(i) + "]" : name));
  }
}

void LookParts::AddTexts(Component& entry) const {
  const GUIComponent& component = *entry.component;
  if (ComponentDump::IsInsideMaskedBox(component)) return;
  if (!component.GetCaption().empty()) entry.texts.emplace_back("caption", component.GetCaption());
  if (!component.GetHint().empty()) entry.texts.emplace_back("hint", component.GetHint());
  const GUIBaseObject* widget = component.GetWidget();
  if (widget == nullptr || widget->GetRoot().get() != &component) return;
  if (const auto* box = dynamic_cast<const GUIEditBox*>(widget)) {
    entry.texts.emplace_back("text", box->GetText(false, true));
  } else if (const auto* list = dynamic_cast<const GUIList*>(widget)) {
    for (int32_t i = 0; i < list->GetLineCount(); ++i)
      entry.texts.emplace_back("line[" + std::to_string(i) + "]", list->GetLineText(i));
  }
}

bool LookParts::Holds(int32_t a, int32_t b) const {
  for (int32_t at = b; at >= 0; at = components_[at].parent) {
    if (at == a) return true;
  }
  return false;
}

}  // namespace qlx
