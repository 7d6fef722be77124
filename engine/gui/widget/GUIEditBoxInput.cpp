// The per-frame work of GUIEditBox: link refresh, focus and font check, caret blink, typed characters,
// the key table, the mouse on the text and the clipboard.

#include <algorithm>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/window/Clipboard.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/InputHistory.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/ForwardedCharacter.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/gui/widget/SubstitutionTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/StripMarkup.h"
#include "engine/scene/text/TextObject.h"

namespace qlx {

namespace {

constexpr uint64_t kLinkRefreshInterval = 1000;
constexpr uint64_t kFocusCheckInterval = 200;
constexpr uint64_t kBlinkPeriod = 1000;
// The caret shows for the first half of each period: with a start at 5000 it is visible up to
// 5500, hidden up to 6000, and the first update after that begins a new period.
constexpr uint64_t kBlinkShown = 500;
constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;

// Enter (13) and Backspace (8) pass although they lie below 32; Tab (9) does not. A refused code
// ends the reading loop in Update just as 0 does, and HandleKey still runs afterwards.
bool IsTypedCharacter(char16_t c) { return c >= 32 || c == kEnter || c == kBackspace; }

}  // namespace

void GUIEditBox::Update() {
  if (!GetRoot()) return;
  // Holds the box alive while focus changes and other calls below may drop the last outside
  // reference. With a count of zero nobody owns it through a pointer, and a temporary reference
  // could destroy it on release.
  const IntrusivePtr<GUIEditBox> held = RefCount() > 0 ? IntrusivePtr<GUIEditBox>(this) : nullptr;
  Core& core = Core::Instance();
  const uint64_t now = core.GetSystemTimer()->GetTime();

  // Changed link ids are collected and applied together, at most once per interval, so a burst of
  // changes costs one measurement and one layout.
  if (now > linkCheckTime_ + kLinkRefreshInterval && !pendingLinkIds_.empty()) {
    for (const auto& line : lines_) {
      if (!line->HasLinks()) continue;
      for (int32_t id : pendingLinkIds_) line->RefreshLinks(id);
    }
    linkCheckTime_ = now;
    pendingLinkIds_.clear();
    MeasureAfterChange();
    Relayout();
  }

  if (now > fontCheckTime_ + kFocusCheckInterval) {
    fontCheckTime_ = now;
    if (focus_ && !CanTakeFocus()) {
      SetFocusFlag(false);
      if (ComponentHost* host = Host()) host->MoveEditFocus(false, true);
    }
    // Only a font that is really in the slot is compared, with the font the box measures with (the
    // fallback of a box whose slot never held one).
    const IntrusivePtr<Font> font = Font::GetByIndex(fontSlot_);
    if (font && font != GetMeasureFont()) {
      LogLine(LogLevel::Info) << "* GUIEditBox: font changing detected! Updated.";
      // Setting the same slot again makes the box take up the font that now sits there.
      SetFont(fontSlot_);
    }
  }

  ComponentHost* host = Host();
  if (host == nullptr) return;
  const PointerSample& sample = host->Sample();
  const bool ctrl = sample.ctrl;
  const bool shift = sample.shift;
  InputManager& input = InputManager::Instance();
  const bool alt = input.IsKeyDown(kKeyLeftAlt) || input.IsKeyDown(kKeyRightAlt);
  // In an editable box a click reaches a link only with Ctrl held, so the hover state is worked
  // out again when Ctrl changes, even if the mouse rests.
  if (ctrl != previousControl_) UpdateHover();
  previousControl_ = ctrl;

  if (caretNode_) {
    if (now > caretBlinkStart_ + kBlinkPeriod) {
      caretNode_->SetAlpha(255);
      caretBlinkStart_ = now;
    }
    if (!focus_ || now > caretBlinkStart_ + kBlinkShown || !core.IsActive()) caretNode_->SetAlpha(0);
  }

  // A box on a screen below the keyboard's holder keeps its focus but reads no keys.
  if (!focus_ || !host->HoldsKeyboard()) return;
  ForwardedCharacter& forwarded = ForwardedCharacter::Instance();
  // Drains the typed characters waiting in this frame. One forwarded by another box comes first,
  // because it was typed before those still in the queue.
  for (;;) {
    char16_t character = 0;
    if (forwarded.pending != 0) {
      character = forwarded.pending;
      forwarded.pending = 0;
    } else {
      character = input.GetTypedChar();
    }
    if (character == 0 || !IsTypedCharacter(character)) break;
    // A selectable box takes no text. It parks the character in the shared slot and gives up the
    // focus, so the box that receives it can read the character in its own Update. The return
    // leaves later characters in the queue for that box.
    if (mode_ == kModeSelectable) {
      forwarded.pending = character;
      host->MoveEditFocus(false, true);
      // No other box took the focus: the character goes nowhere.
      if (focus_) forwarded.pending = 0;
      return;
    }
    if (mode_ != kModeEditable) return;
    if (character == kBackspace) {
      // With nothing selected, the caret is moved left while extending, which selects what is to
      // be erased; both cases then end in DeleteSelection.
      if (!HasSelection()) MoveCaretHorizontal(true, ctrl, true);
      DeleteSelection();
      continue;
    }
    TypeCharacter(character, ctrl, alt);
  }
  if (sample.key != 0) HandleKey(sample.key, ctrl, shift);
}

// New text takes the colour of the chunk left of the caret: at column 3 that is chunk 2, and at
// column 0 the last chunk of the line above. If there is none, the box's text colour is used. The
// caret column must not exceed the line's chunk count.
uint32_t GUIEditBox::ColourBeforeCaret() const {
  const Line* line = GetLine(caret_.line);
  if (line == nullptr) return textColour_;
  if (caret_.column > 0 && line->GetChunkCount() > 0) return line->GetChunk(caret_.column - 1)->GetColour();
  if (caret_.column == 0 && caret_.line > 0) {
    const Line& above = *lines_[caret_.line - 1];
    if (above.GetChunkCount() > 0) return above.GetChunk(above.GetChunkCount() - 1)->GetColour();
  }
  return textColour_;
}

void GUIEditBox::TypeCharacter(char16_t character, bool ctrl, bool alt) {
  InsertText(std::u16string(1, character), ColourBeforeCaret());
  // A character typed with Ctrl or Alt is still inserted but does not join the run that is looked
  // up for substitution.
  if (!substitution_ || ctrl || alt) return;
  typed_.push_back(character);
  const std::u16string replacement = SubstitutionTable::Instance().Find(typed_);
  if (replacement.empty()) return;
  const int32_t length = static_cast<int32_t>(typed_.size());
  // Replaces the whole run: with three units typed and the caret at column 10, columns 7 to 10 are
  // selected and deleted. This needs the run to stand directly left of the caret on one line.
  SetSelection({caret_.column - length, caret_.line}, caret_);
  DeleteSelection();
  InsertText(replacement, 0);
  typed_.clear();
}

void GUIEditBox::HandleKey(int32_t key, bool ctrl, bool shift) {
  if (ctrl && key == kKeyA) {
    SelectAll();
  } else if (ctrl && key == kKeyZ) {
    Undo();
  } else if (ctrl && key == kKeyY) {
    // The order of the branches matters from here on: Delete without Shift erases, while
    // Shift+Delete falls through to the cut branch further down.
    Redo();
  } else if (key == kKeyDelete && !shift) {
    if (mode_ != kModeEditable) return;
    if (!HasSelection()) MoveCaretHorizontal(false, ctrl, true);
    DeleteSelection();
  } else if (key == kKeyLeft || key == kKeyRight) {
    MoveCaretHorizontal(key == kKeyLeft, ctrl, shift);
  } else if (key == kKeyUp || key == kKeyDown) {
    MoveCaretVertical(key == kKeyUp, shift, ctrl);
  } else if (key == kKeyPageUp || key == kKeyPageDown) {
    MovePage(key == kKeyPageUp, shift, ctrl);
  } else if (key == kKeyHome) {
    SetCaret({0, ctrl ? 0 : caret_.line}, shift);
  } else if (key == kKeyEnd) {
    const int32_t line = ctrl ? GetLineCount() - 1 : caret_.line;
    const Line* target = GetLine(line);
    SetCaret({target != nullptr ? target->GetChunkCount() : 0, line}, shift);
  } else if ((ctrl && (key == kKeyC || key == kKeyInsert || key == kKeyX)) || (shift && key == kKeyDelete)) {
    // Leaving here, and not just inside Copy, also skips the deletion below, so a cut that copied
    // nothing cannot lose the selection.
    if (mode_ == kModeReadOnly || maskingChar_ != 0) return;
    Copy();
    if (mode_ == kModeEditable && (key == kKeyX || key == kKeyDelete)) DeleteSelection();
  } else if ((ctrl && key == kKeyV) || (shift && key == kKeyInsert)) {
    if (mode_ == kModeEditable) Paste();
  }
}

void GUIEditBox::MoveCaretVertical(bool up, bool shift, bool ctrl) {
  // In mode 2 the up and down keys always recall history; in other non-zero modes they do so only
  // with Ctrl or when the box already has text. Otherwise they move the caret.
  if (singleLine_ && inputHistoryMode_ != 0) {
    const bool hasText = GetLineCount() > 1 || (!lines_.empty() && lines_.front()->GetChunkCount() > 0);
    if (inputHistoryMode_ == 2 || ctrl || hasText) {
      InputHistory& history = InputHistory::Instance();
      std::u16string entry;
      // A negative cursor answers true without an entry.
      const bool none = up && history.GetCursor() < 0;
      const bool found = up ? history.Back(entry) : history.Forward(entry);
      if (!found || none) return;
      // Parsing is off only during SetText, so the recalled entry is not parsed as markup; it must
      // come back on before any later text is set.
      markupParse_ = false;
      SetText(entry);
      markupParse_ = true;
      SetCaret({kEnd, 0}, false);
      return;
    }
  }
  // The inner max keeps the upper bound at 0 for a box without lines, since clamp needs its upper
  // bound to be no less than the lower one.
  const int32_t line = std::clamp(caret_.line + (up ? -1 : 1), 0, std::max(GetLineCount() - 1, 0));
  SetCaret({caret_.column, line}, shift);
}

void GUIEditBox::MovePage(bool up, bool shift, bool ctrl) {
  const int32_t count = GetVisibleLineCount();
  if (ctrl) {
    const int32_t line = up ? firstVisibleLine_ : firstVisibleLine_ + count - 1;
    SetCaret({caret_.column, line}, shift);
    return;
  }
  const int32_t step = up ? -count : count;
  SetScrollLine(firstVisibleLine_ + step);
  SetCaret({caret_.column, caret_.line + step}, shift);
}

// Mouse.

void GUIEditBox::OnEvent(int32_t event, int32_t x, int32_t y) {
  // The callback runs before the box's own handling, so it sees the state from before the event.
  if (event >= 0 && event < kCallbackCount && callbacks_[event] != nullptr)
    callbacks_[event](IntrusivePtr<GUIEditBox>(this));
  ComponentHost* host = Host();
  const bool ctrl = host != nullptr && host->Sample().ctrl;
  switch (event) {
    case kEventWheelFront:
    case kEventWheelBack:
      if (verticalBar_) {
        // The local reference keeps the bar alive through both calls, even if verticalBar_ is
        // replaced meanwhile.
        const IntrusivePtr<GUIScrollBar> bar = verticalBar_;
        bar->SetValue(bar->GetValue() + (event == kEventWheelFront ? -1 : 1), false);
        OnScrollBar(bar);
      }
      break;
    case kEventClick:
    case kEventRightClick:
    case kEventDoubleClick: {
      // A plain click in an editable box is for placing the caret, so following a link there takes
      // Ctrl; other modes follow it without.
      if (!ctrl && mode_ == kModeEditable) break;
      EditPosition position;
      if (!PointToPosition(x, y, position)) break;
      const Line* line = GetLine(position.line);
      // A position may lie behind the last chunk, where the column equals the chunk count and
      // there is nothing to click.
      if (line == nullptr || position.column >= line->GetChunkCount()) break;
      const Chunk& chunk = *line->GetChunk(position.column);
      if (chunk.GetKind() == Chunk::kLink && chunk.GetTextObject() && chunk.GetTextObject()->IsActive())
        LinkManager::Instance().HandleLinkEvent(chunk.GetToken(), event);
      break;
    }
    case kEventMouseLeftPressed: {
      if (mode_ == kModeReadOnly) break;
      if (!focus_) SetFocus(true);
      const PointerSample* sample = host != nullptr ? &host->Sample() : nullptr;
      // A button or touch already down in the previous sample counts as a continued drag, so it
      // extends the selection just as Shift does.
      const bool extend =
          sample != nullptr && (sample->shift || sample->previousLeft || sample->previousTouch);
      EditPosition position;
      PointToPosition(x, y, position);
      SetCaret(position, extend);
      // From here OnLayerMove extends the selection with each move, until OnLayerRelease clears
      // the flag.
      SetActive(true);
      break;
    }
    case kEventMouseMove:
      UpdateHover();
      break;
    default:
      break;
  }
}

void GUIEditBox::OnLayerMove(int32_t x, int32_t y) {
  if (!active_) return;
  EditPosition position;
  PointToPosition(x, y, position);
  SetCaret(position, true);
  // The caret has left the typed run, so a later substitution must not count back over it.
  typed_.clear();
}

void GUIEditBox::OnLayerRelease() { SetActive(false); }

// Clipboard.

void GUIEditBox::Copy() {
  if (mode_ == kModeReadOnly || maskingChar_ != 0 || !HasSelection()) return;
  CopyToClipboard(GetText(true, false), GetText(true, true));
}

void GUIEditBox::Paste() {
  // Starts as false, so text counts as foreign unless the clipboard call says otherwise.
  bool own = false;
  std::u16string text = PasteFromClipboard(format_ || icons_ || links_, &own);
  // Text another program put there is outside input: it makes no links.
  if (links_ && !own) text = StripLinkMarkup(text);
  InsertText(text, 0);
}

}  // namespace qlx
