#include "engine/gui/widget/GUIEditBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLayout.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/GUIEditBoxUndoRecord.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/text/Font.h"

namespace qlx {

namespace {

IntrusivePtr<GUIBaseObject> BuildEditBox(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  if (!element) return nullptr;
  return MakeIntrusive<GUIEditBox>(owner, element);
}

int32_t TruncatedPixels(float value) { return std::isfinite(value) ? static_cast<int32_t>(value) : 0; }

}  // namespace

GUIEditBox::GUIEditBox(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  SetOwner(&owner);
  const Layout layout = element ? Layout::Read(*element) : Layout();
  Apply(layout);
}

GUIEditBox::~GUIEditBox() {
  if (caretNode_) caretNode_->Expire(true);
  if (selectionNode_) selectionNode_->Expire(true);
  undo_.clear();
  lines_.clear();
  disconnect_all();
}

void GUIEditBox::Register() { WidgetFactory::Instance().Register("editbox", &BuildEditBox); }

void GUIEditBox::Apply(const Layout& layout) {
  SetName(layout.name);
  width_ = layout.width;
  height_ = layout.height;
  allowed_ = layout.charset;
  SetMode(layout.mode);
  SetUserValue(layout.tag);
  backgroundColour_ = layout.backgroundColour;
  textColour_ = layout.textColour;
  shadowColour_ = layout.shadowColour;
  selectionColour_ = layout.selectionColour;
  caretColour_ = layout.caretColour;
  secondCaretColour_ = layout.secondCaretColour;
  singleLine_ = !layout.multiline;
  SetMaskingChar(layout.maskingChar);
  lineHeightFactor_ = layout.lineHeightFactor;
  Vector3f centre = layout.centre;
  if (layout.cornerA || layout.cornerB) {
    const Vector3f size(width_, height_, 0.0f);
    const Vector3f a = layout.cornerA ? *layout.cornerA : *layout.cornerB - size;
    const Vector3f b = layout.cornerB ? *layout.cornerB : *layout.cornerA + size;
    centre = Vector3f((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f);
    width_ = b.x - a.x;
    height_ = b.y - a.y;
  }
  if (singleLine_) height_ = 0.0f;
  panel_ = layout.panel;
  SetHint(layout.hint);
  verticalWanted_ = layout.verticalScrollBar;
  horizontalWanted_ = layout.horizontalScrollBar;
  SetFont(layout.fontSlot);
  CreateElements();
  inputHistoryMode_ = layout.inputHistoryMode;
  SetMaxLength(layout.maxTextLength);
  format_ = layout.format;
  icons_ = layout.icons;
  links_ = layout.links;
  substitution_ = layout.substitution;
  centre_ = Vector2f(centre.x, centre.y);
  SetPosition(centre.x, centre.y, centre.z);
  if (links_) LinkManager::Instance().connect(this, &GUIEditBox::OnLinksChanged);
  if (layout.text && !layout.text->empty()) SetText(Utf8ToWide(*layout.text));
}

void GUIEditBox::CreateElements() {
  rawMarkup_ = false;
  markupParse_ = true;
  linkCheckTime_ = 0;
  fontCheckTime_ = 0;
  previousControl_ = false;
  focus_ = false;
  maxLength_ = 0;
  format_ = false;
  icons_ = false;
  links_ = false;
  substitution_ = false;
  verticalThumbRatio_ = 0.0f;
  horizontalThumbRatio_ = 0.0f;
  caretBlinkStart_ = 0;
  firstVisibleLine_ = 0;
  horizontalOffset_ = 0.0f;
  updateLock_ = 0;
  active_ = false;
  inputHistoryMode_ = 2;
  Clear();
  if (GUIComponent* owner = GetOwner(); owner != nullptr && owner->GetHost() != nullptr)
    owner->GetHost()->AddWidget(IntrusivePtr<GUIBaseObject>(this));
  SetSize(width_, height_);
  SetMode(mode_);
}

GUIEditBox::Line* GUIEditBox::GetLine(int32_t index) const {
  if (index < 0 || index >= GetLineCount()) return nullptr;
  return lines_[index].get();
}

// Caret and selection.

bool GUIEditBox::SetCaret(EditPosition position, bool extend) {
  if (lines_.empty()) return false;
  position.line = std::clamp(position.line, 0, GetLineCount() - 1);
  position.column = std::clamp(position.column, 0, lines_[position.line]->GetChunkCount());
  const bool changed = position != caret_ || (!extend && anchor_ != position);
  caret_ = position;
  selectionEnd_ = position;
  if (!extend) anchor_ = position;
  if (changed) Follow();
  return true;
}

void GUIEditBox::Follow() {
  const Line& line = *lines_[caret_.line];
  const float x = line.GetPrefixWidth(caret_.column);
  if (horizontalOffset_ + kCaretMargin > x) {
    SetHorizontalScroll(x - kCaretMargin);
    UpdateScrollBars();
  } else if (x >= width_ + horizontalOffset_ - kCaretMargin) {
    SetHorizontalScroll(x - width_ + kCaretMargin);
    UpdateScrollBars();
  }
  if (caret_.line < firstVisibleLine_) {
    firstVisibleLine_ = caret_.line;
    Relayout();
  } else if (caret_.line >= firstVisibleLine_ + GetVisibleLineCount()) {
    // The highest first line from which the lines down to the caret's fit the height.
    const int32_t limit = TruncatedPixels(height_);
    float sum = lines_[caret_.line]->GetHeight();
    int32_t first = caret_.line;
    while (first > 0 && TruncatedPixels(sum + lines_[first - 1]->GetHeight()) <= limit) {
      sum += lines_[first - 1]->GetHeight();
      --first;
    }
    firstVisibleLine_ = first;
    Relayout();
  } else {
    UpdateCaret();
  }
}

void GUIEditBox::SetSelection(EditPosition anchor, EditPosition end) {
  SetCaret(anchor, false);
  SetCaret(end, true);
}

void GUIEditBox::SelectAll() { SetSelection({0, 0}, {kEnd, kEnd}); }

void GUIEditBox::GetSelectionRange(EditPosition& start, EditPosition& end) {
  const int32_t last = std::max(GetLineCount() - 1, 0);
  anchor_.line = std::min(anchor_.line, last);
  selectionEnd_.line = std::min(selectionEnd_.line, last);
  start = std::min(anchor_, selectionEnd_);
  end = std::max(anchor_, selectionEnd_);
}

void GUIEditBox::MoveCaretHorizontal(bool left, bool byWord, bool extend) {
  if (lines_.empty()) return;
  EditPosition position = caret_;
  const Line& line = *lines_[position.line];
  if (left) {
    if (position.column > 0) {
      position.column = byWord ? line.FindWordBoundary(position.column, true) : position.column - 1;
    } else if (position.line > 0) {
      --position.line;
      position.column = lines_[position.line]->GetChunkCount();
    }
  } else {
    if (position.column < line.GetChunkCount()) {
      position.column = byWord ? line.FindWordBoundary(position.column, false) : position.column + 1;
    } else if (position.line < GetLineCount() - 1) {
      ++position.line;
      position.column = 0;
    }
  }
  SetCaret(position, extend);
}

bool GUIEditBox::PointToPosition(int32_t x, int32_t y, EditPosition& position) const {
  if (lines_.empty()) return false;
  // The line root's drawn place: the box's centre moved left by the horizontal offset.
  Vector2f origin = centre_;
  if (lineRoot_) {
    const Vector3f world = lineRoot_->GetWorldPosition();
    origin = Vector2f(world.x, world.y);
  } else {
    origin.x -= horizontalOffset_;
  }
  const int32_t left = TruncatedPixels(origin.x - width_ / 2.0f);
  const int32_t top = TruncatedPixels(origin.y - height_ / 2.0f);
  const int32_t ry = y - top;
  const int32_t rx = x - left;
  const int32_t count = GetLineCount();
  int32_t line = std::clamp(firstVisibleLine_, 0, count - 1);
  float sum = 0.0f;
  if (ry >= 0) {
    sum = lines_[line]->GetHeight();
    while (TruncatedPixels(sum) < ry && line < count - 1) {
      ++line;
      sum += lines_[line]->GetHeight();
    }
  } else {
    while (line > 0 && TruncatedPixels(sum - lines_[line - 1]->GetHeight()) >= ry) {
      --line;
      sum -= lines_[line]->GetHeight();
    }
  }
  const Line& found = *lines_[line];
  position = EditPosition{found.ColumnAt(static_cast<float>(rx)), line};
  return rx > 0 && static_cast<float>(rx) <= found.GetWidth() && ry >= 0 && TruncatedPixels(sum) >= ry;
}

// Measures.

float GUIEditBox::GetTextWidth() const {
  float widest = 0.0f;
  for (const auto& line : lines_) widest = std::max(widest, line->GetWidth());
  return widest + 6.0f;
}

int32_t GUIEditBox::GetLastScrollLine() const {
  if (singleLine_ || lines_.empty()) return 0;
  float sum = 0.0f;
  for (int32_t i = GetLineCount() - 1; i >= 0; --i) {
    sum += lines_[i]->GetHeight();
    if (static_cast<float>(TruncatedPixels(sum)) >= height_) return i + 1;
  }
  return 0;
}

int32_t GUIEditBox::GetVisibleLineCount() const {
  const int32_t count = GetLineCount();
  if (firstVisibleLine_ >= count) return 0;
  const int32_t limit = TruncatedPixels(height_ + 2.0f);
  float sum = 0.0f;
  for (int32_t i = std::max(firstVisibleLine_, 0); i < count; ++i) {
    sum += lines_[i]->GetHeight();
    if (TruncatedPixels(sum) >= limit) return i - firstVisibleLine_;
  }
  return count - firstVisibleLine_;
}

void GUIEditBox::SetHorizontalScroll(float offset) {
  const float excess = textWidth_ - width_;
  if (!std::isfinite(offset) || excess < 0.0f || offset < 0.0f) offset = 0.0f;
  horizontalOffset_ = std::min(offset, std::max(excess, 0.0f));
}

void GUIEditBox::MeasureAfterChange() {
  if (IsLocked()) return;
  textWidth_ = GetTextWidth();
  lastScrollLine_ = GetLastScrollLine();
}

// Update lock and callbacks.

void GUIEditBox::EndUpdate() {
  lastScrollLine_ = GetLastScrollLine();
  updateLock_ = std::max(updateLock_ - 1, 0);
  if (updateLock_ != 0) return;
  textWidth_ = GetTextWidth();
  Relayout();
  FireChange();
  UpdateScrollBars();
}

void GUIEditBox::FireChange() {
  if (updateLock_ != 0 || callbacks_[kEventChange] == nullptr) return;
  callbacks_[kEventChange](IntrusivePtr<GUIEditBox>(this));
}

void GUIEditBox::SetHandler(int32_t event, Callback callback) {
  if (event < 0 || event >= kCallbackCount) {
    LogLine(LogLevel::Warning) << "GUIEditBox::SetHandler: event " << event << " out of range in "
                               << GetName();
    return;
  }
  callbacks_[event] = callback;
}

// Undo.

void GUIEditBox::PushUndo(UndoRecord record) {
  if (mode_ != kModeEditable) return;
  ++undoIndex_;
  undo_.erase(undo_.begin() + undoIndex_, undo_.end());
  undo_.push_back(std::move(record));
}

void GUIEditBox::ClearUndo() {
  undo_.clear();
  undoIndex_ = -1;
  recording_ = true;
  collapseRecord_ = -1;
}

void GUIEditBox::Undo() {
  if (mode_ != kModeEditable || undo_.empty() || undoIndex_ < 0) return;
  const UndoRecord record = undo_[undoIndex_];
  --undoIndex_;
  recording_ = false;
  ExpandCollapses(record);
  if (record.kind == UndoRecord::kInsertion) {
    SetSelection(record.start, record.end);
    DeleteSelection();
  } else {
    SetCaret(record.start, false);
    InsertText(record.text, 0);
    // The deleted icons and links come back as objects, so that later records meet the columns they
    // were made with.
    for (int32_t line = record.start.line; line <= caret_.line; ++line) ConvertTokens(line);
  }
  recording_ = true;
}

void GUIEditBox::Redo() {
  if (mode_ != kModeEditable || undoIndex_ >= static_cast<int32_t>(undo_.size()) - 1) return;
  ++undoIndex_;
  const UndoRecord record = undo_[undoIndex_];
  recording_ = false;
  if (record.kind == UndoRecord::kInsertion) {
    SetCaret(record.start, false);
    InsertText(record.text, 0);
  } else {
    SetSelection(record.start, record.end);
    DeleteSelection();
  }
  CollapseAgain(record);
  recording_ = true;
}

void GUIEditBox::ExpandCollapses(const UndoRecord& record) {
  for (auto it = record.collapses.rbegin(); it != record.collapses.rend(); ++it) {
    Line* line = GetLine(it->line);
    if (line == nullptr || it->column < 0 || it->column >= line->GetChunkCount()) continue;
    const Chunk& object = *line->GetChunks()[it->column];
    if (object.IsCharacter()) continue;
    std::vector<IntrusivePtr<Chunk>> characters;
    for (size_t i = 0; i < it->text.size(); ++i) {
      characters.push_back(MakeIntrusive<Chunk>(this, Chunk::kCharacter, std::u16string_view(&it->text[i], 1),
                                                object.GetColour(), i == 0 ? object.GetPenX() : 0));
    }
    line->Chunks().erase(line->Chunks().begin() + it->column);
    line->InsertChunks(it->column, characters);
    line->Rebuild(true);
    const int32_t added = static_cast<int32_t>(characters.size()) - 1;
    for (EditPosition* p : {&caret_, &anchor_, &selectionEnd_}) {
      if (p->line == it->line && p->column > it->column) p->column += added;
    }
  }
}

void GUIEditBox::CollapseAgain(const UndoRecord& record) {
  for (const auto& collapse : record.collapses) {
    CollapseRun(collapse.line, collapse.column, static_cast<int32_t>(collapse.text.size()));
  }
}

// Settings.

void GUIEditBox::SetMode(int32_t mode) {
  mode_ = mode;
  typed_.clear();
  if (IntrusivePtr<GUIComponent> root = GetRoot()) root->SetCursor(mode != kModeReadOnly ? 3 : 0);
  Relayout();
}

void GUIEditBox::SetMaskingChar(char16_t character) {
  maskingChar_ = character;
  const IntrusivePtr<Font> font = GetMeasureFont();
  if (!font) return;
  maskWidth_ = font->GetCharWidth(character);
  for (const auto& line : lines_) line->Rebuild(false);
  if (!IsLocked()) textWidth_ = GetTextWidth();
  Relayout();
}

void GUIEditBox::SetTextColor(uint32_t colour) {
  textColour_ = colour;
  // The export leaves out a first colour equal to the text colour, and unformatted lines draw in it.
  for (const auto& line : lines_) line->Rebuild(false);
  if (!format_) Relayout();
}

IntrusivePtr<Font> GUIEditBox::GetMeasureFont() const { return font_ ? font_ : Font::GetByIndex(0); }

void GUIEditBox::SetFont(int32_t slot) {
  IntrusivePtr<Font> font = Font::GetByIndex(slot);
  if (!font) {
    if (!font_ && !fontWarned_) {
      fontWarned_ = true;
      LogLine(LogLevel::Warning) << "GUIEditBox::SetFont: no font in slot " << slot << " for " << GetName()
                                 << ", slot 0 is used";
    }
    return;
  }
  fontSlot_ = slot;
  if (font == font_) return;
  font_ = font;
  if (maskingChar_ != 0) maskWidth_ = font_->GetCharWidth(maskingChar_);
  const float lineHeight = lineHeightFactor_ * font_->GetLineHeight();
  if (lineHeight > height_ || singleLine_) SetSize(width_, lineHeight);
  rawMarkup_ = true;
  const std::u16string text = GetText(false, true);
  rawMarkup_ = false;
  Clear();
  InsertText(text, 0);
  ClearUndo();
  MeasureAfterChange();
  Relayout();
}

void GUIEditBox::SetSize(float width, float height) {
  width_ = std::isfinite(width) ? width : 0.0f;
  const IntrusivePtr<Font> font = GetMeasureFont();
  if (singleLine_) {
    height_ = (font ? lineHeightFactor_ * font->GetLineHeight() : Line::kFontlessHeight) + 0.1f;
  } else {
    height_ = std::isfinite(height) ? height : 0.0f;
  }
  UpdateScrollBars();
}

// Links.

void GUIEditBox::OnLinksChanged(int32_t id) { pendingLinkIds_.insert(id); }

// Drawing and layout: the widget's parts; nothing without a root.

void GUIEditBox::Relayout() {
  if (IsLocked() || !GetRoot()) return;
}

void GUIEditBox::UpdateCaret() {
  if (!GetRoot()) return;
}

void GUIEditBox::UpdateSelection() {
  if (!GetRoot()) return;
}

void GUIEditBox::UpdateHover() {
  if (!GetRoot()) return;
}

void GUIEditBox::UpdateScrollBars() {
  if (!GetRoot()) return;
}

}  // namespace qlx
