/*
 * Holds the text as lines of chunks and turns caret moves, scrolling, undo and settings into
 * changes of those lines and of the component tree that shows them. The layout is applied once, at
 * construction; mouse events then come back through a static handler that finds the box from the
 * sender. A changed caret scrolls the view until it is visible. Text width and last scroll line
 * are cached, so an edit has to measure before it scrolls. Bulk edits hold a lock count, and the
 * width measure and change callback wait for the outermost end.
 */
#include "engine/gui/widget/GUIEditBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/ComponentTypeFromName.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/component/WidgetHandler.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/DragLayer.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLayout.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/GUIEditBoxUndoRecord.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/text/Font.h"

namespace qlx {

namespace {

IntrusivePtr<GUIBaseObject> BuildEditBox(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  if (!element) return nullptr;
  return MakeIntrusive<GUIEditBox>(owner, element);
}

// NaN and infinity become 0 here, before the integer conversion sees them.
int32_t TruncatedPixels(float value) { return std::isfinite(value) ? TruncToInt32(value) : 0; }

// Sizes beyond this are taken as this.
constexpr float kMaxEditBoxSize = 100000.0f;

// An infinite size counts as 0, not as the maximum; a finite 250000 becomes 100000 and -5 becomes
// 0.
float EditBoxSize(float size) { return std::isfinite(size) ? std::clamp(size, 0.0f, kMaxEditBoxSize) : 0.0f; }

// The root's events that reach OnEvent.
template <int32_t... Events>
void SetEditBoxHandlers(GUIComponent& component) {
  (component.SetHandler(Events, &WidgetHandler<GUIEditBox, Events>), ...);
}

}  // namespace

GUIEditBox::GUIEditBox(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  SetOwner(&owner);
  // Without an element the box is built from a default Layout.
  const Layout layout = element ? Layout::Read(*element) : Layout();
  Apply(layout);
}

GUIEditBox::~GUIEditBox() {
  // The overwriting has to come first: it needs the characters and undo texts that are released
  // further down.
  if (maskingChar_ != 0) WipeSecrets();
  if (caretNode_) caretNode_->Expire(true);
  if (selectionNode_) selectionNode_->Expire(true);
  if (panelNode_) panelNode_->Expire(true);
  // The parts may outlive the box in their parent's list; their handlers then find no widget.
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) root->SetWidget(nullptr);
  if (dragLayer_) dragLayer_->SetWidget(nullptr);
  undo_.clear();
  lines_.clear();
  disconnect_all();
}

void GUIEditBox::HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t x,
                                   int32_t y) {
  auto* box = sender ? dynamic_cast<GUIEditBox*>(sender->GetWidget()) : nullptr;
  if (box == nullptr) return;
  // A handler may drop the last other reference to the box; this one keeps it alive until the
  // event is done.
  const IntrusivePtr<GUIEditBox> held(box);
  // The root and the drag layer carry the same widget pointer, so only the sender tells a drag
  // event from an ordinary one. The layer's events end here and never reach OnEvent.
  if (sender == box->dragLayer_) {
    if (event == kEventMouseMove) box->OnLayerMove(x, y);
    if (event == kEventMouseLeftReleased) box->OnLayerRelease();
    return;
  }
  box->OnEvent(event, x, y);
}

ComponentHost* GUIEditBox::Host() const {
  if (const IntrusivePtr<GUIComponent> root = GetRoot(); root && root->GetHost() != nullptr)
    return root->GetHost();
  return GetOwner() != nullptr ? GetOwner()->GetHost() : nullptr;
}

void GUIEditBox::Register() { WidgetFactory::Instance().Register("editbox", &BuildEditBox); }

// The order matters: CreateElements resets the focus, length limit, history mode and the format,
// icon, link and substitution flags, so those are taken from the layout after it. Font, colours
// and size go in before it because the parts are sized and drawn from them.
void GUIEditBox::Apply(const Layout& layout) {
  SetName(layout.name);
  width_ = layout.width;
  height_ = layout.height;
  allowed_ = layout.charset;
  int32_t mode = layout.mode;
  if (mode < kModeReadOnly || mode > kModeEditable) {
    LogLine(LogLevel::Warning) << "GUIEditBox::GUIEditBox: mode " << mode << " out of range in " << GetName()
                               << ", 2 is used";
    mode = kModeEditable;
  }
  SetMode(mode);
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
  // Two corners override both centre and size; a single corner is completed with the declared
  // width and height. Corner A (10, 20) with B (110, 60) gives the centre (60, 40) and the size
  // 100 x 40, and so does A alone with a declared 100 x 40.
  if (layout.cornerA || layout.cornerB) {
    const Vector3f size(width_, height_, 0.0f);
    const Vector3f a = layout.cornerA ? *layout.cornerA : *layout.cornerB - size;
    const Vector3f b = layout.cornerB ? *layout.cornerB : *layout.cornerA + size;
    centre = Vector3f((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f);
    width_ = b.x - a.x;
    height_ = b.y - a.y;
  }
  // The height of a single line comes from the font, in SetSize, whatever the layout declares.
  if (singleLine_) height_ = 0.0f;
  panel_ = layout.panel;
  SetHint(layout.hint);
  verticalWanted_ = layout.verticalScrollBar;
  horizontalWanted_ = layout.horizontalScrollBar;
  SetFont(layout.fontSlot);
  CreateElements();
  if (!layout.enabled) SetEnabled(false);
  if (!layout.visible) SetVisible(false);
  inputHistoryMode_ = layout.inputHistoryMode;
  SetMaxLength(layout.maxTextLength);
  if (layout.hasFocus) SetFocus(true);
  format_ = layout.format;
  icons_ = layout.icons;
  links_ = layout.links;
  substitution_ = layout.substitution;
  if (!singleLine_) {
    CreateHorizontalScrollBar(horizontalWanted_);
    CreateVerticalScrollBar(verticalWanted_);
  }
  centre_ = Vector2f(centre.x, centre.y);
  SetPosition(centre.x, centre.y, centre.z);
  if (links_) LinkManager::Instance().connect(this, &GUIEditBox::OnLinksChanged);
  // The text goes in last, when the flags, the length limit and the scroll bars are already in
  // place.
  if (layout.text && !layout.text->empty()) SetText(Utf8ToWide(*layout.text));
}

// Resets the running state and, when the owner has a screen and no root exists yet, builds the
// parts. A second call therefore empties the box again but does not build a second tree.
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
  GUIComponent* owner = GetOwner();
  if (owner != nullptr && owner->GetHost() != nullptr && !GetRoot()) {
    const IntrusivePtr<GUIComponent> root = MakePart(*owner, "_root", 3);
    SetRoot(root);
    // Only the root and the drag layer get handlers; the other parts are there for drawing and
    // placement.
    SetEditBoxHandlers<kEventWheelFront, kEventWheelBack, kEventMouseMove, kEventClick, kEventRightClick,
                       kEventDoubleClick, kEventMouseIn, kEventMouseOut, kEventMouseLeftPressed,
                       kEventMouseLeftReleased, kEventPointerPressed, kEventPointerReleased>(*root);
    background_ = MakePart(*root, "_bg", 0);
    // A larger z lies further back: the background at 1 is behind the lines at -0.5, and the drag
    // layer at -10000 is in front of both.
    background_->SetPosition(0.0f, 0.0f, 1.0f);
    dragLayer_ =
        BuildDragLayer(*root, *this, GetName() + "_layer", &WidgetHandler<GUIEditBox, kEventMouseMove>,
                       &WidgetHandler<GUIEditBox, kEventMouseLeftReleased>);
    // Two nested parts are needed for scrolling: the outer one holds the clip rectangle still
    // while the inner one slides left by the horizontal offset.
    clipRoot_ = MakePart(*root, "_cliproot", 0);
    lineRoot_ = MakePart(*clipRoot_, "_lineroot", 0);
    lineRoot_->SetPosition(0.0f, 0.0f, -0.5f);
    root->SetHint(GetHint());
    owner->GetHost()->AddWidget(IntrusivePtr<GUIBaseObject>(this));
    SetScreen(owner->GetScreen());
  }
  // Earlier calls found no root and could only store the values; repeating them now gives the
  // parts their size and the root its cursor.
  SetSize(width_, height_);
  SetMode(mode_);
}

IntrusivePtr<GUIComponent> GUIEditBox::MakePart(GUIComponent& parent, const std::string& suffix,
                                                int32_t type) {
  auto part = MakeIntrusive<GUIComponent>(&parent, nullptr, type);
  part->SetName(GetName() + suffix);
  part->SetWidget(this);
  part->SetCursor(0);
  return part;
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
  // Dropping a selection counts as a change even when the caret stays where it is, because the
  // anchor moves.
  const bool changed = position != caret_ || (!extend && anchor_ != position);
  caret_ = position;
  selectionEnd_ = position;
  if (!extend) anchor_ = position;
  if (changed) {
    RestartBlink();
    Follow();
  }
  return true;
}

void GUIEditBox::RestartBlink() {
  if (GetRoot()) caretBlinkStart_ = Core::Instance().GetSystemTimer()->GetTime();
}

// Needs at least one line. In a box 200 wide at offset 0, a caret at x 250 is past 194, so the
// offset becomes 250 - 200 + 6 = 56 and the caret is drawn at 194. The bars are updated only when
// the view scrolled.
void GUIEditBox::FollowHorizontally() {
  const Line& line = *lines_[std::clamp(caret_.line, 0, GetLineCount() - 1)];
  const float x = line.GetPrefixWidth(caret_.column);
  if (horizontalOffset_ + kCaretMargin > x) {
    SetHorizontalScroll(x - kCaretMargin);
    UpdateScrollBars();
  } else if (x >= width_ + horizontalOffset_ - kCaretMargin) {
    SetHorizontalScroll(x - width_ + kCaretMargin);
    UpdateScrollBars();
  }
}

void GUIEditBox::Follow() {
  FollowHorizontally();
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

// The first call puts caret and anchor together, the second moves only the caret's end. The anchor
// may lie after the end; GetSelectionRange sorts them.
void GUIEditBox::SetSelection(EditPosition anchor, EditPosition end) {
  SetCaret(anchor, false);
  SetCaret(end, true);
}

void GUIEditBox::SelectAll() { SetSelection({0, 0}, {kEnd, kEnd}); }

// Not a pure getter: it first pulls the stored anchor and end back to the last line, since lines
// may have been removed after they were set. Columns are left alone. Start is never after end,
// even for a selection made backwards.
void GUIEditBox::GetSelectionRange(EditPosition& start, EditPosition& end) {
  const int32_t last = std::max(GetLineCount() - 1, 0);
  anchor_.line = std::min(anchor_.line, last);
  selectionEnd_.line = std::min(selectionEnd_.line, last);
  start = std::min(anchor_, selectionEnd_);
  end = std::max(anchor_, selectionEnd_);
}

// Past the edge of a line the caret goes on to the end of the previous or the start of the next
// one. At either end of the text it stays put, but without extend SetCaret still drops the
// selection.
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

// Whenever there are lines, the position is filled in, also for a point outside the text, so a
// drag beyond the border can use it; the result only says whether the text was hit.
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
    // The sum is the lower edge of the current line. With lines of 20 and a point at 45, it goes
    // 20, 40, 60 and stops two lines below the first visible one; beyond the last line it stops
    // there.
    sum = lines_[line]->GetHeight();
    while (TruncatedPixels(sum) < ry && line < count - 1) {
      ++line;
      sum += lines_[line]->GetHeight();
    }
  } else {
    // Above the box a line is stepped over only when the point is past its whole height: with
    // lines of 20, a point at -30 moves up one line and one at -10 none.
    while (line > 0 && TruncatedPixels(sum - lines_[line - 1]->GetHeight()) >= ry) {
      --line;
      sum -= lines_[line]->GetHeight();
    }
  }
  const Line& found = *lines_[line];
  position = EditPosition{found.ColumnAt(static_cast<float>(rx)), line};
  // For a point below the last line the sum stays less than its y, which makes the result false.
  return rx > 0 && static_cast<float>(rx) <= found.GetWidth() && ry >= 0 && TruncatedPixels(sum) >= ry;
}

// Measures.

float GUIEditBox::GetTextWidth() const {
  // The 6 px on top of the widest line let the caret reach its end: with a line of 250 in a box of
  // 200 the scroll limit is 56, just what FollowHorizontally asks for.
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

// Counts the lines that end before the height plus 2. With a height of 60 and lines of 20, the sum
// 60 is below 62 and 80 is not, so three lines count and a partly shown fourth does not.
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

// The offset is kept between 0 and the cached text width minus the box width; text narrower than
// the box and non-finite offsets give 0. Measure first after an edit, or the limit is the old one.
void GUIEditBox::SetHorizontalScroll(float offset) {
  const float excess = textWidth_ - width_;
  if (!std::isfinite(offset) || excess < 0.0f || offset < 0.0f) offset = 0.0f;
  horizontalOffset_ = std::min(offset, std::max(excess, 0.0f));
  if (lineRoot_) lineRoot_->SetPosition(-horizontalOffset_, 0.0f, -0.5f);
  SetHorizontalBarValue();
}

void GUIEditBox::MeasureAfterChange() {
  if (IsLocked()) return;
  textWidth_ = GetTextWidth();
  lastScrollLine_ = GetLastScrollLine();
}

// Update lock and callbacks.

void GUIEditBox::EndUpdate() {
  // Each end refreshes the last scroll line, but the rest waits for the outermost one. The count
  // stops at 0, so an end without a begin still runs the full refresh.
  lastScrollLine_ = GetLastScrollLine();
  updateLock_ = std::max(updateLock_ - 1, 0);
  if (updateLock_ != 0) return;
  textWidth_ = GetTextWidth();
  // The text width was not known while locked: the caret is followed again with it.
  if (!lines_.empty()) FollowHorizontally();
  Relayout();
  FireChange();
  UpdateScrollBars();
}

// The callback gets a counted reference, which keeps the box alive while it runs.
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
  // undoIndex_ is the last record in effect, -1 for none; later records are those Redo can apply.
  // With five records and two undone it is 2, so a new record drops 3 and 4 and takes place 3.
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
  // Copied, so the replay does not depend on what the edits below do to the list.
  const UndoRecord record = undo_[undoIndex_];
  --undoIndex_;
  recording_ = false;
  // Collapsed icons and links are spread into characters first, because the record's columns count
  // those characters. Redo runs the other way round: the edit first, then the collapses.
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
  // Nothing is left to redo when the index already stands on the last record.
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
  // Backwards, because each collapse shifts the columns that later ones were noted with. An entry
  // whose place is gone or holds a plain character is skipped.
  for (auto it = record.collapses.rbegin(); it != record.collapses.rend(); ++it) {
    Line* line = GetLine(it->line);
    if (line == nullptr || it->column < 0 || it->column >= line->GetChunkCount()) continue;
    const Chunk& object = *line->GetChunks()[it->column];
    if (object.IsCharacter()) continue;
    std::vector<IntrusivePtr<Chunk>> characters;
    for (size_t i = 0; i < it->text.size(); ++i) {
      // The characters take the object's colour, and the first alone takes over its pen position.
      characters.push_back(MakeIntrusive<Chunk>(this, Chunk::kCharacter, std::u16string_view(&it->text[i], 1),
                                                object.GetColour(), i == 0 ? object.GetPenX() : 0));
    }
    line->Chunks().erase(line->Chunks().begin() + it->column);
    line->InsertChunks(it->column, characters);
    line->Rebuild(true);
    // One object becomes several chunks, so positions after it move right: five characters in
    // place of an object at column 2 add 4, and a caret at column 6 goes to 10. A position at
    // column 2 stays.
    const int32_t added = static_cast<int32_t>(characters.size()) - 1;
    for (EditPosition* p : {&caret_, &anchor_, &selectionEnd_}) {
      if (p->line == it->line && p->column > it->column) p->column += added;
    }
  }
}

// Runs in recorded order, since each column assumes the collapses before it are already done.
void GUIEditBox::CollapseAgain(const UndoRecord& record) {
  for (const auto& collapse : record.collapses) {
    CollapseRun(collapse.line, collapse.column, static_cast<int32_t>(collapse.text.size()));
  }
}

// Settings.

void GUIEditBox::SetMode(int32_t mode) {
  // The value is stored unchecked; Apply is where a layout's mode is brought into range.
  mode_ = mode;
  typed_.clear();
  if (IntrusivePtr<GUIComponent> root = GetRoot()) root->SetCursor(mode != kModeReadOnly ? 3 : 0);
  Relayout();
}

// Lines are rebuilt after the mask width is known, as their widths can depend on it. Without any
// font only the character is stored.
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
  // An empty slot leaves the current font and slot number as they are. The warning appears once
  // per box, and only while it has no font of its own.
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
  // A multi-line box grows to hold at least one line: a factor of 1.3 and a font height of 20 need
  // 26, so a height of 24 is raised to 26.
  if (lineHeight > height_ || singleLine_) SetSize(width_, lineHeight);
  // The text is exported with its markup, cleared and inserted again, so its chunks are made anew
  // under the new font. The undo list is emptied afterwards, which also drops anything recorded by
  // the insertion; no undo step survives a font change.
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
  width_ = EditBoxSize(width);
  const IntrusivePtr<Font> font = GetMeasureFont();
  // A single-line box ignores the height passed in: a factor of 1.3 and a font height of 20 give
  // 26.1.
  if (singleLine_) {
    height_ = (font ? lineHeightFactor_ * font->GetLineHeight() : Line::kFontlessHeight) + 0.1f;
  } else {
    height_ = EditBoxSize(height);
  }
  const IntrusivePtr<GUIComponent> root = GetRoot();
  // Without a root the size is only stored; CreateElements calls again once the parts exist.
  if (!root) return;
  ApplySize();
  if (!IsLocked()) lastScrollLine_ = GetLastScrollLine();
  Relayout();
  UpdateScrollBars();
}

// The root must exist; SetSize checks that before calling.
void GUIEditBox::ApplySize() {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  root->SetWidth(TruncatedPixels(width_));
  root->SetHeight(TruncatedPixels(height_));
  if (background_ && background_->GetNode()) {
    VisualProperties rectangle(width_, height_, -1.0f, -1.0f);
    rectangle.SetColor(backgroundColour_);
    background_->GetNode()->SetVisualProperties(rectangle);
  }
  if (clipRoot_ && clipRoot_->GetNode())
    clipRoot_->GetNode()->SetClipRegion(-width_ / 2.0f, -height_ / 2.0f, width_ / 2.0f, height_ / 2.0f);
  // The panel's node gets its size when it is created, so each resize takes the old one out and
  // builds another.
  if (panelNode_) {
    panelNode_->Expire(true);
    if (HierarchyNode* parent = panelNode_->GetParentNode()) parent->RemoveChild(panelNode_, true);
    panelNode_.reset();
  }
  if (panel_.panel && root->GetNode()) {
    panelNode_ =
        panel_.panel->CreateNode(width_ + panel_.extraWidth, height_ + panel_.extraHeight, panel_.bgColor,
                                 panel_.frameColor, panel_.hiddenParts, Vector2f(), Vector2f());
    // The new node takes the root's current layer before it joins the root.
    panelNode_->SetLayer(root->GetNode()->GetLayer(), true);
    root->GetNode()->AddChild(panelNode_);
  }
}

// Links.

void GUIEditBox::OnLinksChanged(int32_t id) { pendingLinkIds_.insert(id); }

}  // namespace qlx
