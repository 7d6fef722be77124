#pragma once

namespace qlx {

// What a screen asks of an edit box (widget kind 3) when it moves the keyboard focus between boxes.
class EditBoxFocus {
 public:
  virtual ~EditBoxFocus() = default;

  virtual bool IsFocused() const = 0;
  // Only an input box (mode 2) takes the focus.
  virtual bool CanTakeFocus() const = 0;
  virtual void SetFocusFlag(bool focused) = 0;
  virtual void SelectAll() = 0;
};

}  // namespace qlx
