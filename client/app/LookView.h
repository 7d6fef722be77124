#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/app/LookBox.h"
#include "client/app/LookFinding.h"
#include "client/app/LookParts.h"

namespace qlx {

struct LookFrame;

// What every kind of the look reads of one frame: the parts, the owner of each pixel, and for each shown
// component (or free text) where it draws and how much of the frame it owns.
class LookView {
 public:
  using Box = LookBox;
  using Part = LookParts::Part;

  // What the look measures of each shown component.
  struct Measured {
    Box drawn;          // where its nodes may draw
    Box text;           // where its glyphs may draw
    Box pictures;       // where its own pictures may draw (no text)
    int64_t owned = 0;  // pixels it owns
  };
  // A drawn glyph: its line, its owner id and its box.
  struct Glyph {
    int32_t line = -1;
    uint32_t owner = 0;
    Box box;
  };

  // The frame must hold its pixels and owners.
  LookView(const LookParts& parts, const LookFrame& frame);

  const LookParts& Parts() const { return parts_; }
  const LookFrame& Frame() const { return frame_; }
  const Box& Window() const { return window_; }
  size_t Pixel(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(windowWidth_) + static_cast<size_t>(x);
  }
  // The owner record of a pixel's owner id (none for ids the parts do not know).
  const LookParts::Owner* OwnerAt(size_t pixel) const;
  bool IsOwn(size_t pixel, int32_t c, Part part) const;
  // Whether the owner owns a pixel of the box.
  bool Draws(uint32_t owner, const Box& box) const;
  bool UnderPointer(int32_t x, int32_t y) const;

  const Measured& Measure(int32_t c) const { return measures_[static_cast<size_t>(c)]; }
  // A screen is shown unless it owns no pixel and screens above it own every pixel of where it draws.
  bool IsScreenShown(int32_t screen) const { return screenShown_[static_cast<size_t>(screen)]; }
  // A free text, or a component of a shown screen.
  bool IsShown(int32_t c) const;
  const Box& LineBox(int32_t line) const { return lineBoxes_[static_cast<size_t>(line)]; }
  // The drawn glyphs by line, each line's from left to right.
  const std::vector<Glyph>& Glyphs() const { return glyphs_; }
  // Whether a free text draws a plate.
  bool IsPlated(int32_t c) const { return plated_[static_cast<size_t>(c)]; }
  // A backdrop: a picture without text that takes no clicks and covers the whole window.
  bool IsBackdrop(int32_t c, const Box& box) const;
  // Where a component takes clicks in window pixels (its size about its centre); empty without a size.
  Box HitArea(int32_t c) const;
  // The hit area within the clip of the component's node: where a press reaches it.
  Box ClickArea(int32_t c) const;

  LookFinding Finding(int32_t c, const std::string& kind, const std::string& detail,
                      const std::string& figures) const;

 private:
  void Measure();

  const LookParts& parts_;
  const LookFrame& frame_;
  const Box window_;
  const int32_t windowWidth_;
  std::vector<Measured> measures_;
  std::vector<bool> screenShown_;
  std::vector<Box> lineBoxes_;
  std::vector<Glyph> glyphs_;
  std::vector<bool> plated_;
};

}  // namespace qlx
