#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qlx {

class Font;
class GUIComponent;
class GUIScreen;
class HierarchyNode;
class QlxTexture;

// The shown components of the screens the look examines and which of them drew each node of the frame.
// Nodes that draw text but belong to no component (a map's speech bubble, a banner, a cost label) form free
// texts: each text with its plate (a picture outside its lines), under its nearest ancestor below its root
// that holds a plate; failing that, under the root when the text hangs right on it or the root holds no
// plate, else under the root's child that holds the text (a label among a map's ground and figures).
class LookParts {
 public:
  // What of a component a drawn node is.
  enum class Part : uint8_t {
    kNone,     // a node of no shown component
    kPicture,  // the component's own nodes that are no text
    kGlyph,    // a glyph of a text (a node with a font's texture)
    kShadow,   // a glyph's shadow (a child with its glyph's texture)
    kBar,      // a caption's line background
    kIcon,     // anything else of a caption: icons, link frames
  };
  // A shown component, or a free text (component null, screen -1).
  struct Component {
    const GUIComponent* component = nullptr;
    int32_t screen = 0;   // index into the screens given
    int32_t parent = -1;  // the nearest shown ancestor's index
    // "<screen>/<name>/…", a nameless component as "[i]" (its place among its siblings); a free text
    // "scene@<layer>/\"<its first words>\"", numbers written as '#', or "passing@…" when it goes by itself
    // (a node from a line of it up has a death time: a banner, a figure that fades, a feed's line).
    std::string subject;
    bool enabled = true;
    bool interactive = false;  // a click handler or script, or the root of a widget
    bool clickable = false;    // a click handler or script
    // The texts a player reads: ("caption", …), ("hint", …), an edit box's ("text", …), a list's
    // ("line[i]", …). A grid's items are read through its cells, which carry their hints.
    std::vector<std::pair<std::string, std::u16string>> texts;
  };
  struct Owner {
    int32_t component = -1;
    Part part = Part::kNone;
    int32_t line = -1;       // a glyph's, shadow's or icon's line of text (index into Lines())
    char16_t character = 0;  // the character a glyph shows, 0 when its place names none (a default glyph)
    bool caption = false;    // it lies below the component's caption node
  };
  // A line of text: the node whose children are its glyphs (a caption's line, a list's line, …).
  struct Line {
    int32_t component = -1;
    const Font* font = nullptr;  // the font whose texture its glyphs are drawn with
    const HierarchyNode* node = nullptr;
  };

  // Walks the screens' shown components (visible in their tree, with a live, visible node) in pre-order,
  // screen by screen, and maps each owner node (owner n is ownerNodes[n - 1]) to the component whose nodes
  // hold it; then the free texts, after the components, leaving out what lies below a see-through root.
  LookParts(const std::vector<const GUIScreen*>& screens, const std::vector<HierarchyNode*>& ownerNodes,
            const std::vector<const HierarchyNode*>& seeThrough = {});

  const std::vector<Component>& Components() const { return components_; }
  // By owner id; owner 0 is no one.
  const std::vector<Owner>& Owners() const { return owners_; }
  const std::vector<Line>& Lines() const { return lines_; }
  const std::vector<std::string>& ScreenNames() const { return screenNames_; }
  // Whether the screen takes input as a modal one (input mode 2).
  bool IsModal(int32_t screen) const { return modal_[static_cast<size_t>(screen)]; }
  // Whether the screen takes input now: started, allowed by the stack, not suspended.
  bool TakesInput(int32_t screen) const { return takesInput_[static_cast<size_t>(screen)]; }
  bool IsFree(int32_t component) const {
    return components_[static_cast<size_t>(component)].component == nullptr;
  }
  // Whether a is b or holds b among its descendants.
  bool Holds(int32_t a, int32_t b) const;
  // Whether the component is, or lies in, a widget that lays its lines or cells in its clip (a list, a grid,
  // a scroll area, an edit box).
  bool InWidget(int32_t component) const;
  // Whether the component lies in a widget that shows a horizontal scroll bar: what its edge cuts, the
  // player scrolls to.
  bool InWidgetScrolledAcross(int32_t component) const;

 private:
  void Walk(const GUIComponent& component, int32_t screen, int32_t parent, const std::string& path);
  void AddTexts(Component& entry) const;
  void AddFreeTexts(const std::vector<HierarchyNode*>& ownerNodes, const std::vector<size_t>& freeOwners,
                    const std::vector<const HierarchyNode*>& seeThrough,
                    const std::unordered_map<const QlxTexture*, const Font*>& fonts,
                    std::unordered_map<const HierarchyNode*, int32_t>& lineOf);

  std::vector<Component> components_;
  std::vector<Owner> owners_;
  std::vector<Line> lines_;
  std::vector<std::string> screenNames_;
  std::vector<bool> modal_;
  std::vector<bool> takesInput_;
  // The nodes of the shown components: (node, component index, whether it is the caption node).
  std::vector<std::pair<const HierarchyNode*, std::pair<int32_t, bool>>> nodes_;
};

// The owner with the most pixels in a count of pixels by owner (the first of a tie); -1 for an empty count.
int32_t MostPixels(const std::map<int32_t, int64_t>& pixels);

}  // namespace qlx
