#pragma once

namespace qlx {

// What a screen asks of an edit box (widget kind 3) when it moves the keyboard focus between boxes.
class EditBoxFocus {
 public:
  virtual ~EditBoxFocus() = default;

  virtual bool IsFocused() const = 0;
  // Any box that reacts to input and is visible and enabled may hold the focus (a click gives it).
  virtual bool CanTakeFocus() const = 0;
  // Only an input box (mode 2) is a stop of Tab travel and receives forwarded characters.
  virtual bool IsEditable() const = 0;
  virtual void SetFocusFlag(bool focused) = 0;
  virtual void SelectAll() = 0;
};

}  // namespace qlx
