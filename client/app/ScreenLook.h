#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/app/LookFinding.h"
#include "client/app/LookFrame.h"

namespace qlx {

class GUIScreen;
class HierarchyNode;
class LookParts;

// The screens as a player sees them: the findings of one frame, each kind judged by what the frame draws.
// - key: a text of a shown component holds a language key or an icon code without an icon, or its caption or
//   hint was localised from a key that neither language holds or its blank caption from a key whose text is
//   empty; any other key the localiser found in neither language since the last look (LookKeys);
// - outside: what a shown component draws (or, drawing nothing, its click area) is not wholly inside the
//   window, unless it is a backdrop: a picture without clicks that covers the whole window; a free text
//   (text of no component, with its plate) partly in the window and partly beyond it;
// - overflow: glyphs of a shown component's caption show past the room it was laid in, or a clip cuts glyphs
//   of a line it shows (LookOverflow);
// - overlap: the glyphs of two components of one screen or of two screens, or of a free text and any other
//   text, meet in the box both texts span, each owning pixels there (a component and its descendants are
//   not compared); "with itself": two glyphs of one line of text lie on each other (a pen that went back);
//   "hit area": two controls of one screen lie on each other (LookControls); "picture": a picture owns pixels
//   in the box of a line's glyphs and is neither the text's own plate or icon nor a panel it lies on
//   (LookPictures);
// - covered: screens above own most of the hit area of a control of a screen that takes input, or cover
//   glyphs of its caption in part (LookControls);
// - uncovered: a region of the window that no node draws while a shown screen has a full-window ground
//   (LookGround);
// - hidden: a shown component draws something within the window yet owns no pixel of it, and what covers
//   most of it is no screen above its own (a window over a screen covers it by design);
// - contrast: in a word of a line of text of an enabled component, or of a free text on its plate that
//   nothing covers (a caption's line, a list's line, …) the glyphs have less than 3:1 luminance contrast to
//   the ground around that word, or to the outline around them ("outline": an outline is their only
//   ground); the least readable word counts;
// - above: a node of a screen below a modal screen, or of a free text, is drawn over the modal screen's box
//   (where its components draw, its full-window shade left out);
// - empty: a shown modal screen (a popup) shows controls but no text outside them;
// - placeholder: a shown component owns pixels of a sample picture that carries marks for tests; "plain": a
//   flat quad of a plain sample picture stands alone where a picture belongs (LookFlat);
// - picture, glyph: a drawn picture did not load, a shown text holds a character its font lacks
//   (LookMissing).
// - unnamed: a shown control whose caption shows only icons has no hint (LookUnnamed);
// - overflow column: a line of text met a tab stop on what it had laid and moved on out of its column
//   (LookColumns);
// - aspect: a picture is drawn at a shape clearly off its texture region's, unless flagged to stretch
//   (LookAspect).
// A screen that owns no pixel, where screens above it own every pixel of the box it draws in, is not shown
// and gives no findings. The pointer and its hint follow the pointer and the hint's delay, not the screen:
// the look sees through them; a hint of a pointer that rests on purpose is judged as a free text too.
class ScreenLook {
 public:
  // The GUI screens of the stack, bottom first.
  static std::vector<const GUIScreen*> StackScreens();
  // What the look sees through, as it does the pointer: the cursor and the hint follow the pointer, and an
  // edit box's caret blinks; none of them is the screen's content.
  static std::vector<const HierarchyNode*> SeeThroughRoots(const std::vector<const GUIScreen*>& screens);
  // Why the frame drawn last is not yet the screens' settled look: "<subject> animates" while a node of a
  // shown component has a keyframe ahead (a row that fades in, a window that slides), or while the keyframes
  // of a free text change it now (a banner that grows; not one that stands before it shrinks); "a backdrop
  // animates" while a node of no component that covers the window does (the lobby's area ground fading in);
  // empty once settled. Reads the frame's owner nodes (drawn while the renderer recorded owners).
  // With a resting pointer's hint: "the pointer's hint animates" until it has faded in.
  static std::string Unsettled(const std::vector<const GUIScreen*>& screens,
                               const HierarchyNode* restingHint = nullptr);
  // The findings of the frame, sorted by line.
  static std::vector<LookFinding> Examine(const LookParts& parts, const LookFrame& frame);
  // From the renderer's before-present hook of a frame drawn while the renderer recorded owners: runs the
  // owner pass over that frame and examines the screens against the pixels as shown (RGBA, window-sized).
  // restingHint: the hint of a pointer that rests on purpose (a script's hover); seen through as the
  // pointer is, then judged alone as a free text (its lines against its plate), above no modal screen.
  static std::vector<LookFinding> LookAtFrame(const uint8_t* pixels, int32_t width, int32_t height,
                                              const std::vector<const GUIScreen*>& screens,
                                              const HierarchyNode* restingHint = nullptr);
  // The lines of the findings, each ended by a line feed.
  static std::string Text(const std::vector<LookFinding>& findings);
};

}  // namespace qlx
