#include "client/app/LookParts.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/debug/ComponentDump.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualNode.h"
#include "engine/scene/node/VisualProperties.h"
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

using FontTextures = std::unordered_map<const QlxTexture*, const Font*>;

// The font a glyph (or its shadow) is drawn with.
const Font* FontOf(const HierarchyNode& glyph, const FontTextures& fonts) {
  const VisualNode* visual = NodeCast<VisualNode>(&glyph);
  const auto found = visual != nullptr ? fonts.find(visual->GetTexture().get()) : fonts.end();
  return found != fonts.end() ? found->second : nullptr;
}

// The line of a glyph (a node with a font's texture, its parent) or of a glyph's shadow (the glyph's child
// of the same texture); null for any other node.
const HierarchyNode* LineOfGlyph(const HierarchyNode& node, const FontTextures& fonts, bool& shadow) {
  const VisualNode* visual = NodeCast<VisualNode>(&node);
  const QlxTexture* texture = visual != nullptr ? visual->GetTexture().get() : nullptr;
  if (texture == nullptr || !fonts.contains(texture)) return nullptr;
  const VisualNode* parent = NodeCast<VisualNode>(node.GetParentNode());
  shadow = parent != nullptr && parent->GetTexture().get() == texture;
  return shadow ? parent->GetParentNode() : node.GetParentNode();
}

// Whether the node draws a picture: a sprite of some size (a holder of other nodes draws none).
bool DrawsPicture(const HierarchyNode& node) {
  const VisualNode* visual = NodeCast<VisualNode>(&node);
  return visual != nullptr && visual->GetSprite() && visual->GetVisualProperties()->width > 0.0f &&
         visual->GetVisualProperties()->height > 0.0f;
}

// The characters of the fonts' glyphs by their place on the font's texture.
class GlyphCharacters {
 public:
  GlyphCharacters() {
    for (int32_t slot = 0; slot <= Font::kMaxSlot; ++slot) {
      const IntrusivePtr<Font> font = Font::GetByIndex(slot);
      if (!font || font->GetLoadedTexture() == nullptr) continue;
      const std::vector<IntrusivePtr<Font::Character>>& glyphs = font->GetGlyphs();
      for (size_t code = glyphs.size(); code-- > 0;) {
        if (glyphs[code])
          characters_[Key(font->GetLoadedTexture(), glyphs[code]->x, glyphs[code]->y)] =
              static_cast<char16_t>(code);
      }
    }
  }
  // The character a glyph node shows; none for another node.
  std::optional<char16_t> Of(const HierarchyNode& node) const {
    const VisualNode* visual = NodeCast<VisualNode>(&node);
    if (visual == nullptr || !visual->GetTexture()) return std::nullopt;
    const VisualProperties& looks = *visual->GetVisualProperties();
    const auto found =
        characters_.find(Key(visual->GetTexture().get(), looks.textureoffsetx, looks.textureoffsety));
    if (found == characters_.end()) return std::nullopt;
    return found->second;
  }

 private:
  using Place = std::tuple<const QlxTexture*, float, float>;
  static Place Key(const QlxTexture* texture, float x, float y) { return Place{texture, x, y}; }
  std::map<Place, char16_t> characters_;
};

// A line's characters in the order the pen placed them (each glyph a little nearer than the one before).
std::u16string LineText(const HierarchyNode& line, const GlyphCharacters& characters) {
  std::vector<std::pair<float, char16_t>> placed;
  if (const IntrusivePtr<HierarchyNode::Attachment>& children = line.GetChildren()) {
    for (const IntrusivePtr<HierarchyNode>& child : children->nodes) {
      const VisualNode* visual = NodeCast<VisualNode>(child.get());
      if (visual == nullptr) continue;
      if (const std::optional<char16_t> character = characters.Of(*child))
        placed.emplace_back(-visual->GetPosition()->z, *character);
    }
  }
  std::sort(placed.begin(), placed.end());
  std::u16string text;
  for (const auto& [z, character] : placed) text += character;
  return text;
}

// "scene@<layer>/\"<first words>…\"" ("passing@…" for a text that goes by itself): the first five words of
// the lines, top to bottom, each number as '#', without the colons that end words.
std::string FreeSubject(const HierarchyNode& group, std::vector<const HierarchyNode*> lines, bool passing,
                        const GlyphCharacters& characters) {
  constexpr size_t kWords = 5;
  const auto placeOf = [](const HierarchyNode* node) {
    const VisualNode* visual = NodeCast<VisualNode>(node);
    return visual != nullptr ? std::pair(visual->GetWorldPosition()->y, visual->GetWorldPosition()->x)
                             : std::pair(0.0f, 0.0f);
  };
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const HierarchyNode* a, const HierarchyNode* b) { return placeOf(a) < placeOf(b); });
  std::vector<std::u16string> words;
  bool more = false;
  for (const HierarchyNode* line : lines) {
    std::u16string word;
    for (const char16_t character : LineText(*line, characters) + u' ') {
      if (character != u' ' && character != u'\t' && character != u'\u00A0') {
        if (character >= u'0' && character <= u'9') {
          if (word.empty() || word.back() != u'#') word += u'#';
        } else {
          word += character;
        }
        continue;
      }
      // A colon after a word would read as the mark before a finding's figures.
      while (!word.empty() && word.back() == u':') word.pop_back();
      if (word.empty()) continue;
      if (words.size() == kWords) more = true;
      if (words.size() < kWords) words.push_back(word);
      word.clear();
    }
  }
  std::u16string text;
  for (const std::u16string& word : words) text += (text.empty() ? u"" : u" ") + word;
  if (more) text += u"\u2026";
  const VisualNode* visual = NodeCast<VisualNode>(&group);
  const int32_t layer = visual != nullptr ? visual->GetLayer() : 0;
  return (passing ? "passing@" : "scene@") + std::to_string(layer) + "/\"" + WideToUtf8(text) + "\"";
}

}  // namespace

LookParts::LookParts(const std::vector<const GUIScreen*>& screens,
                     const std::vector<HierarchyNode*>& ownerNodes,
                     const std::vector<const HierarchyNode*>& seeThrough) {
  for (size_t screen = 0; screen < screens.size(); ++screen) {
    screenNames_.push_back(screens[screen]->GetName());
    modal_.push_back(screens[screen]->GetInputMode() == Screen::kInputModal);
    takesInput_.push_back(GUIManager::Peek() != nullptr && screens[screen]->IsStarted() &&
                          screens[screen]->IsInputAllowed() && !screens[screen]->IsInputSuspended());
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
  FontTextures fontTextures;
  for (int32_t slot = 0; slot <= Font::kMaxSlot; ++slot) {
    if (const IntrusivePtr<Font> font = Font::GetByIndex(slot); font && font->GetLoadedTexture() != nullptr)
      fontTextures.emplace(font->GetLoadedTexture(), font.get());
  }
  const GlyphCharacters characters;
  std::unordered_map<const HierarchyNode*, int32_t> lineOf;
  std::vector<size_t> freeOwners;
  std::vector<std::pair<size_t, const HierarchyNode*>> iconLines;
  owners_.assign(ownerNodes.size() + 1, Owner());
  for (size_t i = 0; i < ownerNodes.size(); ++i) {
    Owner& owner = owners_[i + 1];
    int32_t depth = 0;
    bool inCaption = false;
    // The node of the path just below the component's node: under a caption node, an icon's line.
    const HierarchyNode* below = nullptr;
    for (const HierarchyNode* node = ownerNodes[i]; node != nullptr;
         below = node, node = node->GetParentNode(), ++depth) {
      const auto found = byNode.find(node);
      if (found == byNode.end()) continue;
      owner.component = found->second.first;
      inCaption = found->second.second;
      owner.caption = inCaption;
      break;
    }
    bool shadow = false;
    const HierarchyNode* lineNode = LineOfGlyph(*ownerNodes[i], fontTextures, shadow);
    if (lineNode != nullptr) owner.character = characters.Of(*ownerNodes[i]).value_or(u'\0');
    if (owner.component < 0) {
      freeOwners.push_back(i);
      continue;
    }
    if (lineNode != nullptr) {
      owner.part = shadow ? Part::kShadow : Part::kGlyph;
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
      if (depth > 1) iconLines.emplace_back(i, below);
    } else {
      owner.part = Part::kPicture;
    }
    if (lineNode == nullptr) continue;
    const auto [line, added] = lineOf.try_emplace(lineNode, static_cast<int32_t>(lines_.size()));
    if (added) lines_.push_back(Line{owner.component, FontOf(*ownerNodes[i], fontTextures), lineNode});
    owner.line = line->second;
  }
  AddFreeTexts(ownerNodes, freeOwners, seeThrough, fontTextures, lineOf);
  for (const auto& [i, lineNode] : iconLines) {
    if (const auto line = lineOf.find(lineNode); line != lineOf.end()) owners_[i + 1].line = line->second;
  }
}

void LookParts::AddFreeTexts(const std::vector<HierarchyNode*>& ownerNodes,
                             const std::vector<size_t>& freeOwners,
                             const std::vector<const HierarchyNode*>& seeThrough, const FontTextures& fonts,
                             std::unordered_map<const HierarchyNode*, int32_t>& lineOf) {
  // The free glyphs with their lines, in draw order, and the other free nodes.
  std::vector<std::pair<size_t, const HierarchyNode*>> glyphs;
  std::vector<const HierarchyNode*> lines;
  std::unordered_set<const HierarchyNode*> isLine;
  std::vector<size_t> pictures;
  for (const size_t i : freeOwners) {
    bool shadow = false;
    const HierarchyNode* line = LineOfGlyph(*ownerNodes[i], fonts, shadow);
    if (line == nullptr) {
      if (DrawsPicture(*ownerNodes[i])) pictures.push_back(i);
      continue;
    }
    owners_[i + 1].part = shadow ? Part::kShadow : Part::kGlyph;
    glyphs.emplace_back(i, line);
    if (isLine.insert(line).second) lines.push_back(line);
  }
  if (glyphs.empty()) return;
  // The plates: pictures that lie in no line (an icon's parent is its line; a line may be its own plate)
  // mark themselves and their ancestors. A marked node lies in no line, so a walk ends at one.
  std::unordered_set<const HierarchyNode*> holdsPlate;
  std::vector<bool> inLine(pictures.size(), false);
  std::vector<const HierarchyNode*> lineOfIcon(pictures.size(), nullptr);
  std::vector<const HierarchyNode*> path;
  for (size_t p = 0; p < pictures.size(); ++p) {
    path.clear();
    for (const HierarchyNode* at = ownerNodes[pictures[p]]; at != nullptr && !holdsPlate.contains(at);
         at = at->GetParentNode()) {
      if (at != ownerNodes[pictures[p]] && isLine.contains(at)) {
        inLine[p] = true;
        lineOfIcon[p] = at;
        break;
      }
      path.push_back(at);
    }
    if (!inLine[p]) holdsPlate.insert(path.begin(), path.end());
  }
  // Each line's group.
  const size_t firstGroup = components_.size();
  std::unordered_map<const HierarchyNode*, int32_t> groupOf;
  std::vector<std::vector<const HierarchyNode*>> groupLines;
  // Whether a text of the group goes by itself: a node from its line up has a death time.
  std::vector<bool> groupPassing;
  std::unordered_map<const HierarchyNode*, int32_t> lineGroup;
  for (const HierarchyNode* line : lines) {
    path.clear();
    bool seenThrough = false;
    bool passing = false;
    for (const HierarchyNode* at = line; at != nullptr && !seenThrough; at = at->GetParentNode()) {
      seenThrough = std::find(seeThrough.begin(), seeThrough.end(), at) != seeThrough.end();
      passing = passing || at->GetDeathTime() != 0;
      path.push_back(at);
    }
    if (seenThrough) continue;
    // The nearest ancestor below the root that holds a plate; else the root when the text hangs on it or
    // nothing of it is a plate (a text with its plate registered alone, a feed of lines); else the root's
    // child that holds the text (a label on a map's root among its ground and figures).
    const size_t root = path.size() - 1;
    const auto plate = std::find_if(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(root),
                                    [&](const HierarchyNode* at) { return holdsPlate.contains(at); });
    const HierarchyNode* group = plate != path.begin() + static_cast<std::ptrdiff_t>(root) ? *plate
                                 : root <= 1 || !holdsPlate.contains(path[root])           ? path[root]
                                                                                           : path[root - 1];
    const auto [found, added] = groupOf.try_emplace(group, static_cast<int32_t>(components_.size()));
    if (added) {
      Component entry;
      entry.screen = -1;
      components_.push_back(std::move(entry));
      groupLines.emplace_back();
      groupPassing.push_back(false);
    }
    lineGroup.emplace(line, found->second);
    groupLines[static_cast<size_t>(found->second) - firstGroup].push_back(line);
    if (passing) groupPassing[static_cast<size_t>(found->second) - firstGroup] = true;
  }
  if (groupOf.empty()) return;
  const GlyphCharacters characters;
  for (const auto& [group, index] : groupOf) {
    const size_t at = static_cast<size_t>(index) - firstGroup;
    components_[static_cast<size_t>(index)].subject =
        FreeSubject(*group, groupLines[at], groupPassing[at], characters);
  }
  for (const auto& [i, lineNode] : glyphs) {
    const auto group = lineGroup.find(lineNode);
    if (group == lineGroup.end()) continue;
    Owner& owner = owners_[i + 1];
    owner.component = group->second;
    const auto [line, added] = lineOf.try_emplace(lineNode, static_cast<int32_t>(lines_.size()));
    if (added) lines_.push_back(Line{owner.component, FontOf(*ownerNodes[i], fonts), lineNode});
    owner.line = line->second;
  }
  // The pictures below a group's node are its plates, or icons of its lines.
  std::unordered_map<const HierarchyNode*, int32_t> below(groupOf.begin(), groupOf.end());
  for (size_t p = 0; p < pictures.size(); ++p) {
    path.clear();
    const HierarchyNode* at = ownerNodes[pictures[p]];
    for (; at != nullptr && !below.contains(at); at = at->GetParentNode()) path.push_back(at);
    const int32_t group = at != nullptr ? below.at(at) : -1;
    for (const HierarchyNode* node : path) below.emplace(node, group);
    if (group < 0) continue;
    owners_[pictures[p] + 1].component = group;
    owners_[pictures[p] + 1].part = inLine[p] ? Part::kIcon : Part::kPicture;
    if (const auto line = lineOf.find(lineOfIcon[p]); inLine[p] && line != lineOf.end())
      owners_[pictures[p] + 1].line = line->second;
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
  entry.clickable = HasClick(component);
  entry.interactive = entry.clickable || (widget != nullptr && widget->GetRoot().get() == &component);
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

bool LookParts::InWidget(int32_t component) const {
  for (int32_t at = component; at >= 0; at = components_[static_cast<size_t>(at)].parent) {
    const GUIComponent* holder = components_[static_cast<size_t>(at)].component;
    if (holder != nullptr && holder->GetWidget() != nullptr) return true;
  }
  return false;
}

bool LookParts::InWidgetScrolledAcross(int32_t component) const {
  for (int32_t at = component; at >= 0; at = components_[static_cast<size_t>(at)].parent) {
    const GUIComponent* holder = components_[static_cast<size_t>(at)].component;
    const auto* box = holder != nullptr ? dynamic_cast<const GUIEditBox*>(holder->GetWidget()) : nullptr;
    if (box == nullptr) continue;
    const IntrusivePtr<GUIScrollBar>& bar = box->GetHorizontalScrollBar();
    return bar && bar->IsVisible();
  }
  return false;
}

bool LookParts::Holds(int32_t a, int32_t b) const {
  for (int32_t at = b; at >= 0; at = components_[at].parent) {
    if (at == a) return true;
  }
  return false;
}

int32_t MostPixels(const std::map<int32_t, int64_t>& pixels) {
  int32_t most = -1;
  int64_t mostPixels = 0;
  for (const auto& [owner, count] : pixels) {
    if (count > mostPixels) {
      most = owner;
      mostPixels = count;
    }
  }
  return most;
}

}  // namespace qlx
