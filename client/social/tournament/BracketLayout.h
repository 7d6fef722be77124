#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Vector2.h"

namespace qlx {

class Tournament;

// The state colours of a match frame, by state (no result, nobody goes on, someone goes on) and whether
// the signed-in player plays in it.
inline constexpr std::array<std::array<uint32_t, 2>, 3> MatchFrameColours{{
    {0xFF888888, 0xFFDDDDDD},
    {0xFF880000, 0xFFBB0000},
    {0xFFDDDD22, 0xFFFFFF00},
}};

// The result label of a match frame, by state.
inline constexpr std::array<const char16_t*, 3> ResultLabelCaptions{
    u"#{!0xFFFFFF00}#{btn_info}",
    u"#{!0xFFFF0000}#{btn_cancel}",
    u"#{!0xFF00FF00}#{btn_ok}",
};

// One side of a match frame; nick markup goes before the suffix.
struct BracketSlot {
  bool present = false;
  std::string nick;
  std::u16string suffix;  // the result icon after the nick
  uint32_t captionColour = 0xFFFFFFFF;
};

struct BracketMatchFrame {
  int32_t round = 0;
  int32_t match = 0;
  int32_t tag = 0;
  Vector2<float> position;
  int32_t state = 0;
  bool own = false;
  uint32_t colour = 0;
  std::u16string resultCaption;
  std::u16string hint;
  std::array<BracketSlot, 2> slots;
};

struct BracketHeader {
  int32_t round = 0;
  Vector2<float> position;
  std::u16string title;
  std::u16string time;
};

struct BracketPlaceBox {
  int32_t place = 0;  // 0 first, 1 second
  Vector2<float> position;
  std::u16string title;
  std::string nick;
};

// What the bracket page shows of a tournament, frame by frame.
struct BracketContent {
  std::vector<BracketHeader> headers;
  std::vector<BracketMatchFrame> frames;
  std::vector<BracketPlaceBox> places;
};

// The view rectangle and the tree's bounds in screen coordinates (origin at the window centre, y down),
// and the scrolling rules between them.
struct BracketGeometry {
  Vector2<float> viewMin;
  Vector2<float> viewMax;
  Vector2<float> treeMin;
  Vector2<float> treeMax;

  // The view of a window of the reference size, the scroll bar's room taken off on the right.
  static BracketGeometry ForReference(float width, float height);

  Vector2<float> TreeSize() const { return treeMax - treeMin; }
  Vector2<float> ViewSize() const { return viewMax - viewMin; }
  Vector2<float> Slack() const { return ViewSize() - TreeSize(); }

  // A tree that fits stays inside the view; a larger one shows no margin inside it.
  Vector2<float> Clamp(Vector2<float> position) const;
  // The saved position while its x is not 0, else far left and, by the x slack, far up or far down.
  Vector2<float> InitialPosition(Vector2<int32_t> saved) const;
  bool ScrollBarShown() const { return TreeSize().y - 5.0f > ViewSize().y; }
  int32_t ScrollBarRange() const { return static_cast<int32_t>(TreeSize().y - ViewSize().y); }
  float ThumbRatio() const;
  // The scroll value of a clamped tree position: how far its top lies above the view's top.
  int32_t ScrollBarValue(Vector2<float> clamped) const;
  // The tree's y for a scroll value.
  float TreeYForScrollValue(int32_t value) const { return viewMin.y - static_cast<float>(value) - treeMin.y; }
  // The move that brings a frame centred at the screen position into the view with its margins.
  Vector2<float> ShowMatchDelta(Vector2<float> frame) const;
  // Inside the view or the header row above it.
  bool InDragArea(Vector2<int32_t> mouse) const;
};

enum class BracketClick { kNothing, kPanel, kWhois };

struct BracketClickOutcome {
  BracketClick action = BracketClick::kNothing;
  int32_t match = -1;  // for the panel
  std::string nick;    // for whois
};

// Builds the bracket content and answers the bracket's mouse rules.
class BracketLayout {
 public:
  static constexpr float kRoundStep = 240.0f;
  static constexpr float kMatchStep = 68.0f;
  static constexpr int32_t kTagRound = 10000;

  static BracketContent Build(const Tournament& tournament, const std::string& ownNick);
  // The bounds of the frames after the tree is centred in x with its top on y = 0.
  static void TreeBounds(const BracketContent& content, Vector2<float>& min, Vector2<float>& max);
  // The mouse relative to the window centre, the reference size truncated before halving.
  static Vector2<int32_t> MousePosition(int32_t x, int32_t y, float width, float height);
  // A double click at (x, y) on the frame of the tag whose centre is at framePosition.
  static BracketClickOutcome DoubleClick(const Tournament& tournament, bool moderator, int32_t tag,
                                         Vector2<float> framePosition, int32_t x, int32_t y, float height);
};

}  // namespace qlx
