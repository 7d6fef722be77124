// The text model of GUIEditBox: inserting, splitting into lines, icon and link runs, deleting and export.

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/GUIEditBoxUndoRecord.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/MarkupNumber.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "engine/scene/text/TruncateMarkupText.h"

namespace qlx {

namespace {

// Continues behind the inserted text, so a replacement that contains the pattern is not matched
// again. The pattern must not be empty, since an empty one is found at each position and the loop
// would not end.
void ReplaceEvery(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::u16string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

bool IsEditCharacter(const GUIEditBox::Chunk& chunk, char16_t character) {
  return chunk.IsCharacter() && chunk.GetCharacter() == character;
}

// Keeps the previous value of a member for the length of a scope.
class ScopedCollapseRecord {
 public:
  ScopedCollapseRecord(int32_t& target, int32_t value) : target_(target), saved_(target) { target_ = value; }
  ~ScopedCollapseRecord() { target_ = saved_; }
  ScopedCollapseRecord(const ScopedCollapseRecord&) = delete;
  ScopedCollapseRecord& operator=(const ScopedCollapseRecord&) = delete;

 private:
  int32_t& target_;
  int32_t saved_;
};

}  // namespace

// Cleans and shortens the input, parses it into detached lines, splices those in at the caret,
// records the insertion for undo and last turns "#{…}" runs into icons or links. A colour of 0
// keeps the colours given by the markup; any other value replaces them.
void GUIEditBox::InsertText(std::u16string_view input, uint32_t colour) {
  std::u16string text(input);
  // Two-unit breaks are replaced before lone carriage returns; in the other order "\r\n" would
  // become two line breaks.
  ReplaceEvery(text, u"\n\r", u"\n");
  ReplaceEvery(text, u"\r\n", u"\n");
  std::replace(text.begin(), text.end(), u'\r', u'\n');
  if (singleLine_) std::erase(text, u'\n');
  // This filter sees the raw input before the markup is parsed, so markup characters and line
  // breaks also have to be in the allowed set to get through.
  if (!allowed_.empty())
    std::erase_if(text, [this](char16_t c) { return allowed_.find(c) == std::u16string::npos; });
  // Returning here, before the selection is deleted, leaves the selection alone when filtering
  // removed the whole input.
  if (text.empty() || lines_.empty()) return;
  // Each return after this point has to call EndUpdate, or the box would stay locked and Relayout
  // would do nothing.
  BeginUpdate();
  // The selection goes before the room is computed, so the length it occupied is available to the
  // new text.
  if (mode_ == kModeEditable) DeleteSelection();
  if (maxLength_ > 0) {
    // The room is counted in exported units, markup included: a maximum of 10 with 8 units present
    // leaves 2. It can be zero or negative when the text already fills or exceeds the limit.
    const int64_t room = static_cast<int64_t>(maxLength_) - GetTextLength();
    if (room <= 0) {
      EndUpdate();
      return;
    }
    if (static_cast<int64_t>(text.size()) > room) text = TruncateMarkupText(text, static_cast<size_t>(room));
    if (text.empty()) {
      EndUpdate();
      return;
    }
  }
  // The caret may hold kEnd or a position from before an edit. The iterator arithmetic below needs
  // real indices.
  caret_.line = std::clamp(caret_.line, 0, GetLineCount() - 1);
  caret_.column = std::clamp(caret_.column, 0, lines_[caret_.line]->GetChunkCount());
  const EditPosition start = caret_;
  std::vector<IntrusivePtr<Line>> added;
  // ParseLines yields at least one line, even for text without a break, so front() and back() are
  // valid below.
  ParseLines(text, added);
  if (colour != 0) {
    for (const auto& line : added) line->SetColour(0, kEnd, colour);
  }
  Line& caretLine = *lines_[caret_.line];
  // Taken before the caret line can receive a new font, because the tail's chunks were measured
  // with this one.
  const IntrusivePtr<Font> caretFont = caretLine.GetFont();
  if (added.size() == 1) {
    Line& only = *added.front();
    if (only.GetOwnFont()) caretLine.SetOwnFont(only.GetOwnFont());
    if (only.GetAlignment() != Line::kLeft) caretLine.SetAlignment(only.GetAlignment());
    caretLine.InsertChunks(caret_.column, only.GetChunks());
    caret_.column += only.GetChunkCount();
    caretLine.Rebuild(only.GetFont() != caretLine.GetFont());
  } else {
    // The tail after the caret moves to the end of the last new line, which keeps its font and alignment.
    std::vector<IntrusivePtr<Chunk>> tail(caretLine.GetChunks().begin() + caret_.column,
                                          caretLine.GetChunks().end());
    // The copies in tail keep their chunks referenced, so erasing them from the line does not
    // destroy them.
    caretLine.Chunks().erase(caretLine.Chunks().begin() + caret_.column, caretLine.Chunks().end());
    Line& first = *added.front();
    if (first.GetOwnFont()) caretLine.SetOwnFont(first.GetOwnFont());
    if (first.GetAlignment() != Line::kLeft) caretLine.SetAlignment(first.GetAlignment());
    caretLine.InsertChunks(caretLine.GetChunkCount(), first.GetChunks());
    // Two groups of chunks meet here: those measured with the first new line's font and those kept
    // from the caret line. If either font differs from the line's present one, the chunks are
    // measured again.
    caretLine.Rebuild(first.GetFont() != caretLine.GetFont() || caretFont != caretLine.GetFont());
    Line& last = *added.back();
    const int32_t lastCount = last.GetChunkCount();
    last.InsertChunks(lastCount, tail);
    last.Rebuild(!tail.empty() && last.GetFont() != caretFont);
    // The first parsed line was merged into the caret line, so the lines from the second on are
    // inserted.
    lines_.insert(lines_.begin() + caret_.line + 1, added.begin() + 1, added.end());
    caret_ = EditPosition{lastCount, caret_.line + static_cast<int32_t>(added.size()) - 1};
  }
  int32_t record = -1;
  if (recording_ && mode_ == kModeEditable) {
    // Recorded before the conversion below, so the range and text describe plain characters. The
    // conversions are added to this record separately as collapses.
    PushUndo(UndoRecord{start, caret_, UndoRecord::kInsertion, text, {}});
    record = undoIndex_;
  }
  SetCaret(caret_, false);
  // With recording off the runs stay as characters here, and CollapseRun can convert them one at a
  // time.
  if (recording_) {
    const ScopedCollapseRecord scope(collapseRecord_, record);
    for (int32_t line = start.line; line <= caret_.line; ++line) ConvertTokens(line);
  }
  EndUpdate();
}

// Splits at line breaks, so "a\n" gives two lines with the second empty. Colour and pen position
// start afresh on each line and do not carry over a break. Recognised markup is consumed even when
// formatting is off; anything else stays as characters.
void GUIEditBox::ParseLines(std::u16string_view text, std::vector<IntrusivePtr<Line>>& lines) {
  size_t begin = 0;
  while (true) {
    const size_t stop = text.find(u'\n', begin);
    const std::u16string_view piece =
        text.substr(begin, stop == std::u16string_view::npos ? std::u16string_view::npos : stop - begin);
    auto line = MakeIntrusive<Line>(this);
    uint32_t colour = textColour_;
    int32_t penX = 0;
    const size_t length = piece.size();
    for (size_t i = 0; i < length; ++i) {
      // The shortest markup has four units, as in "#{!}". With fewer left, the "#" is an ordinary
      // character.
      if (markupParse_ && i + 3 < length && piece[i] == u'#' &&
          (piece[i + 1] == u'{' || piece[i + 1] == u'[')) {
        const bool inline_ = piece[i + 1] == u'{';
        const size_t close = piece.find(inline_ ? u'}' : u']', i + 2);
        // Requires at least one unit between the brackets, which front() and substr(1) below
        // depend on.
        if (close != std::u16string_view::npos && close > i + 2) {
          const std::u16string_view content = piece.substr(i + 2, close - i - 2);
          const std::u16string_view rest = content.substr(1);
          bool known = true;
          if (inline_ && content.front() == u'!') {
            if (format_) {
              colour = rest.empty() ? textColour_
                                    : ColorManager::Instance().GetColor(WideToUtf8(rest), textColour_);
            }
          } else if (inline_ && content.front() == u'^') {
            if (format_) penX = std::clamp(ParseMarkupInt(rest), 0, Chunk::kMaxPenX);
          } else if (!inline_ && content.front() == u'@') {
            // Font and alignment belong to the whole line wherever the markup stands in it, and
            // the last one given wins.
            if (format_ && !singleLine_) line->SetFont(ParseMarkupInt(rest));
          } else if (!inline_ && content.front() == u'*') {
            if (format_ && !singleLine_) {
              const int32_t alignment = ParseMarkupInt(rest);
              line->SetAlignment(alignment == Line::kCentred || alignment == Line::kRight ? alignment
                                                                                          : Line::kLeft);
            }
          } else {
            // A run such as "#{name}" is kept as characters here, since ConvertTokens decides
            // later whether it is an icon or a link.
            known = false;
          }
          if (known) {
            // The loop's own increment then steps past the closing bracket.
            i = close;
            continue;
          }
        }
      }
      // One chunk holds one UTF-16 unit, so columns equal unit counts until runs are collapsed.
      line->Chunks().push_back(
          MakeIntrusive<Chunk>(this, Chunk::kCharacter, piece.substr(i, 1), colour, penX));
      // A pen position applies to the next character alone; those after it follow on from there.
      penX = 0;
    }
    // Measured once the whole piece is read, because font markup late in the line also changes the
    // chunks before it.
    line->Rebuild(true);
    lines.push_back(std::move(line));
    if (stop == std::u16string_view::npos) break;
    begin = stop + 1;
  }
}

// Looks for "}" from the left and converts the run that ends there. In "a#{x}b" the "}" is at 4
// and the "#" at 1, so columns 1 to 4 become one chunk and a caret at column 6 moves to 3. Returns
// whether anything was converted, and measures and lays out only then.
bool GUIEditBox::ConvertTokens(int32_t lineIndex) {
  Line* line = GetLine(lineIndex);
  if (line == nullptr || line->GetChunkCount() < 3) return false;
  EditPosition caret = caret_;
  bool converted = false;
  int32_t close = 2;
  while (close < line->GetChunkCount()) {
    const auto& chunks = line->GetChunks();
    if (!IsEditCharacter(*chunks[close], u'}')) {
      ++close;
      continue;
    }
    // The nearest "#{" before the "}" with characters only in between.
    int32_t open = -1;
    for (int32_t i = close - 1; i >= 1; --i) {
      // An icon or link between the brackets ends the search, so a token is made of characters
      // alone.
      if (!chunks[i]->IsCharacter()) break;
      if (IsEditCharacter(*chunks[i], u'{') && IsEditCharacter(*chunks[i - 1], u'#')) {
        open = i - 1;
        break;
      }
    }
    if (open >= 0 && ConvertToken(lineIndex, open, close + 1)) {
      CaretAfterCollapse(lineIndex, open, close - open, caret);
      converted = true;
      // The columns behind the run have shifted, so the scan starts over. It ends because each
      // conversion shortens the line by at least three chunks.
      close = 2;
      continue;
    }
    ++close;
  }
  if (!converted) return false;
  line->Rebuild(true);
  if (caret != caret_) SetCaret(caret, false);
  MeasureAfterChange();
  Relayout();
  return true;
}

// The removed count is the run's length less one, as one chunk takes its place. For a run of four
// at column 2, a caret at 6 moves to 3, right behind the new chunk, and a caret inside the run at
// 4 is held at 2.
void GUIEditBox::CaretAfterCollapse(int32_t lineIndex, int32_t start, int32_t removed,
                                    EditPosition& caret) const {
  if (caret.line != lineIndex || caret.column <= start) return;
  caret.column = std::max(start, caret.column - removed);
}

// Tries to replace the half-open range from start to end with one icon or link chunk. On false the
// line is unchanged. On true the line's measures are stale and the caret has not moved, and both
// are left to the caller.
bool GUIEditBox::ConvertToken(int32_t lineIndex, int32_t start, int32_t end) {
  Line* line = GetLine(lineIndex);
  if (line == nullptr || start < 0 || end > line->GetChunkCount() || end - start < 3) return false;
  const auto& chunks = line->GetChunks();
  std::u16string run;
  for (int32_t i = start; i < end; ++i) {
    if (!chunks[i]->IsCharacter()) return false;
    run.push_back(chunks[i]->GetCharacter());
  }
  // The minimum of four units guarantees a non-empty token, so token.front() below is valid.
  if (run.size() < 4 || !run.starts_with(u"#{") || run.back() != u'}') return false;
  // Drops "#{" and "}": a run of five units such as "#{ab}" leaves the two units "ab".
  const std::u16string token = run.substr(2, run.size() - 3);
  const uint32_t colour = chunks[start]->GetColour();
  const int32_t penX = chunks[start]->GetPenX();
  int32_t kind = -1;
  // When links are on, a token that begins with a colon is tried as a link alone; if none can be
  // made, it is not looked up as an icon.
  if (links_ && token.front() == u':') {
    const TextStyle style(token, GetMeasureFont(), colour, (shadowColour_ >> 24) != 0 ? shadowColour_ : 0u);
    if (LinkManager::Instance().CreateLink(style)) kind = Chunk::kLink;
  } else if (icons_ && IconManager::Instance().FindIcon(WideToUtf8(token))) {
    kind = Chunk::kIcon;
  }
  if (kind < 0) return false;
  line->Chunks().erase(line->Chunks().begin() + start, line->Chunks().begin() + end);
  auto chunk = MakeIntrusive<Chunk>(this, kind, token, colour, penX);
  // InsertChunks does not measure, so the new chunk needs its extents from the line's font here.
  chunk->Refresh(line->GetFont());
  line->InsertChunks(start, {chunk});
  // The column is the one valid at this moment, after earlier collapses on the line. In "#{a}#{b}"
  // the runs are stored at columns 0 and 1, so the columns hold only if the last collapse is
  // expanded first.
  if (recording_ && collapseRecord_ >= 0 && collapseRecord_ < static_cast<int32_t>(undo_.size()))
    undo_[collapseRecord_].collapses.push_back(UndoRecord::Collapse{lineIndex, start, run});
  return true;
}

// Converts one run at a known place. The anchor and the caret are moved separately and written
// directly, so a selection's two ends both keep their place in the text.
void GUIEditBox::CollapseRun(int32_t lineIndex, int32_t column, int32_t length) {
  Line* line = GetLine(lineIndex);
  if (line == nullptr || !ConvertToken(lineIndex, column, column + length)) return;
  EditPosition caret = caret_;
  CaretAfterCollapse(lineIndex, column, length - 1, caret);
  EditPosition anchor = anchor_;
  CaretAfterCollapse(lineIndex, column, length - 1, anchor);
  line->Rebuild(true);
  anchor_ = anchor;
  caret_ = caret;
  selectionEnd_ = caret;
  MeasureAfterChange();
  Relayout();
}

bool GUIEditBox::DeleteSelection() {
  if (!HasSelection()) return false;
  typed_.clear();
  EditPosition start;
  EditPosition end;
  GetSelectionRange(start, end);
  int32_t record = -1;
  if (recording_ && mode_ == kModeEditable) {
    // The text is exported with markup before the chunks are erased, as undo has no other copy of
    // it.
    PushUndo(UndoRecord{start, end, UndoRecord::kDeletion, GetText(true, true), {}});
    record = undoIndex_;
  }
  Line& first = *lines_[start.line];
  if (start.line == end.line) {
    first.EraseChunks(start.column, end.column);
  } else {
    Line& last = *lines_[end.line];
    // Taken now because the chunks that move up were measured with this font; the first line is
    // measured again if its own differs.
    const IntrusivePtr<Font> lastFont = last.GetFont();
    first.Chunks().erase(first.Chunks().begin() + std::min(start.column, first.GetChunkCount()),
                         first.Chunks().end());
    const int32_t from = std::min(end.column, last.GetChunkCount());
    first.InsertChunks(first.GetChunkCount(), std::vector<IntrusivePtr<Chunk>>(
                                                  last.GetChunks().begin() + from, last.GetChunks().end()));
    first.Rebuild(lastFont != first.GetFont());
    lines_.erase(lines_.begin() + start.line + 1, lines_.begin() + end.line + 1);
  }
  // These are reset before SetCaret runs, so none of them points into a removed line.
  caret_ = start;
  anchor_ = start;
  selectionEnd_ = start;
  SetCaret(start, false);
  if (recording_) {
    const ScopedCollapseRecord scope(collapseRecord_, record);
    // Joining the text on both sides can complete a run, as when "#{ab" meets "}". This can happen
    // only on the start line.
    ConvertTokens(start.line);
  }
  MeasureAfterChange();
  Relayout();
  FireChange();
  return true;
}

void GUIEditBox::Clear() {
  // Masked text is overwritten first, while the lines and undo records that hold it still exist.
  if (maskingChar_ != 0) WipeSecrets();
  textWidth_ = 0.0f;
  lastScrollLine_ = 0;
  lines_.clear();
  // One empty line is always put back, since InsertText does nothing without a line.
  lines_.push_back(MakeIntrusive<Line>(this));
  typed_.clear();
  ClearUndo();
  firstVisibleLine_ = 0;
  horizontalOffset_ = 0.0f;
  SetCaret({0, 0}, false);
  Relayout();
}

void GUIEditBox::SetText(std::u16string_view text) {
  BeginUpdate();
  Clear();
  InsertText(text, 0);
  // Drops the record that InsertText may have pushed, so undo cannot take the box back to the
  // empty state in between.
  ClearUndo();
  SetCaret({kEnd, GetLineCount() - 1}, false);
  EndUpdate();
}

// Adds text at the end and then restores a selection that existed before. Without one, the caret
// stays at the end.
void GUIEditBox::AppendLine(std::u16string_view text, bool newLine) {
  if (lines_.empty()) return;
  const EditPosition anchor = anchor_;
  const EditPosition end = selectionEnd_;
  const bool hadSelection = anchor != end;
  // InsertText works at the caret and, in an editable box, deletes the selection, so the caret has
  // to move first.
  SetCaret({kEnd, GetLineCount() - 1}, false);
  // A single empty line is filled as it is, so the first appended text does not leave a blank line
  // above it.
  const bool empty = GetLineCount() == 1 && lines_.front()->GetChunkCount() == 0;
  if (newLine && !empty) {
    InsertText(FormatText(u"\n#[@%d]", {fontSlot_}) + std::u16string(text), 0);
  } else {
    InsertText(text, 0);
  }
  if (hadSelection) SetSelection(anchor, end);
}

// Line breaks are exported as two units, which InsertText turns back into one.
std::u16string GUIEditBox::GetText(bool selectionOnly, bool markup) const {
  if (lines_.empty()) return std::u16string();
  EditPosition start{0, 0};
  EditPosition end{kEnd, GetLineCount() - 1};
  if (selectionOnly) {
    const int32_t last = GetLineCount() - 1;
    EditPosition a = anchor_;
    EditPosition b = selectionEnd_;
    // Selection lines may be out of date and are used as indices, so they are clamped here; the
    // columns are clamped by Line::GetText.
    a.line = std::clamp(a.line, 0, last);
    b.line = std::clamp(b.line, 0, last);
    // The anchor may lie behind the other end after a backward selection, so the two are put in
    // order.
    start = std::min(a, b);
    end = std::max(a, b);
  }
  std::u16string text;
  for (int32_t i = start.line; i <= end.line; ++i) {
    if (i != start.line) text += u"\r\n";
    const int32_t from = i == start.line ? start.column : 0;
    const int32_t to = i == end.line ? end.column : kEnd;
    text += lines_[i]->GetText(from, to, markup);
  }
  return text;
}

// Adds up the cached markup lengths instead of exporting, so it is right only after changed lines
// were rebuilt. Three lines of 5 units give 19: 15 plus two for each of the two breaks. The sum is
// kept in 64 bits and capped at the largest 32-bit value.
int32_t GUIEditBox::GetTextLength() const {
  if (lines_.empty()) return 0;
  int64_t length = 2 * (static_cast<int64_t>(lines_.size()) - 1);
  for (const auto& line : lines_) length += line->GetMarkupLength();
  return static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
}

}  // namespace qlx
