#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/base/Counted.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

// What the battle model asks of a unit's picture on the map. The battle view's unit picture derives
// from it and keeps the flag, the marker colour and the text up to date.
class VisualUnitBase : public Counted {
 public:
  ~VisualUnitBase() override = default;

  // Turns and walks to the cell; direction -1 keeps the current one.
  virtual void MoveTo(CellPoint cell, int32_t direction) = 0;
  // The health bar's fraction, 0..1.
  virtual void SetHealth(float fraction) = 0;
  // Kind 0 is the hit flash.
  virtual void PlayNodeEffect(int32_t kind) = 0;

  // Set while a placement effect waits for the unit's next move.
  bool HasPendingPlacement() const { return pendingPlacement_; }
  void SetPendingPlacement(bool pending) { pendingPlacement_ = pending; }
  // The owner's marker colour (ARGB), -1 for none.
  int32_t GetMarkerColor() const { return markerColor_; }
  void SetMarkerColor(int32_t color) { markerColor_ = color; }
  // The text the picture shows with the unit; the hint repeats it.
  const std::u16string& GetText() const { return text_; }
  void SetText(std::u16string text) { text_ = std::move(text); }

 private:
  bool pendingPlacement_ = false;
  int32_t markerColor_ = -1;
  std::u16string text_;
};

}  // namespace qlx
