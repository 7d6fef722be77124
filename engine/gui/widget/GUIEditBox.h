#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/component/EditBoxFocus.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/signal/has_slots.h"
#include "engine/gui/style/PanelRef.h"
#include "engine/gui/widget/EditPosition.h"

namespace qlx {

class ComponentHost;
class Font;
class GUIComponent;
class GUIScrollBar;
class SceneNode;
class XMLElement;

// The text widget: lines of chunks (characters, icons, links) with colours, pen positions, line fonts
// and alignment read from and written back as markup; a caret, a selection, undo and redo; keyboard,
// mouse, clipboard and focus; scrolling of its lines.
class GUIEditBox : public GUIBaseObject, public EditBoxFocus, public sigslot::has_slots {
 public:
  class Chunk;
  class Line;
  struct UndoRecord;
  // What a layout element declares.
  struct Layout;

  using Callback = void (*)(const IntrusivePtr<GUIEditBox>& box);

  static constexpr int32_t kCallbackCount = 26;
  static constexpr int32_t kEventChange = 11;
  static constexpr int32_t kEventFocus = 23;
  // Columns and lines this large stand for the end.
  static constexpr int32_t kEnd = 1000000;
  // The caret stays this far inside the visible width.
  static constexpr float kCaretMargin = 6.0f;
  static constexpr int32_t kModeReadOnly = 0;
  static constexpr int32_t kModeSelectable = 1;
  static constexpr int32_t kModeEditable = 2;

  // The layout constructor: reads the element, builds the box inside the owner and registers it with
  // the owner's screen.
  GUIEditBox(GUIComponent& owner, const IntrusivePtr<XMLElement>& element);
  ~GUIEditBox() override;
  GUIEditBox(const GUIEditBox&) = delete;
  GUIEditBox& operator=(const GUIEditBox&) = delete;

  // Lets layouts declare "editbox" elements.
  static void Register();

  // Event handlers of the parts: the root's events go to OnEvent, the drag layer's to the drag.
  static void HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t x,
                                int32_t y);

  int32_t GetKind() const override { return kKindEditBox; }
  // The drag of a selection: the drag layer catches the mouse while it lasts.
  void SetActive(bool active) override;
  bool IsActive() const override { return active_; }
  // Gives up the focus, then leaves the screen.
  void Detach() override;
  // The per-frame work: link refresh, focus and font check, modifiers, caret blink, typed characters and
  // the frame's key.
  void Update() override;

  void CreateElements();

  // Focus: the screen chooses (at most one box of a screen holds it).
  bool SetFocus(bool focused);
  bool HasFocus() const { return focus_; }
  bool IsFocused() const override { return focus_; }
  bool CanTakeFocus() const override;
  bool IsEditable() const override { return mode_ == kModeEditable; }
  void SetFocusFlag(bool focused) override;
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);

  // Clipboard.
  void Copy();
  void Paste();

  // Mouse events of the root component and of the drag layer.
  void OnEvent(int32_t event, int32_t x, int32_t y);
  void OnLayerMove(int32_t x, int32_t y);
  void OnLayerRelease();

  // Text.
  void InsertText(std::u16string_view text, uint32_t colour);
  bool DeleteSelection();
  void Clear();
  void SetText(std::u16string_view text);
  void AppendLine(std::u16string_view text, bool newLine);
  std::u16string GetText(bool selectionOnly, bool markup) const;
  // Σ of the lines' markup lengths + 2 per line break: the measure of the maximum length.
  int32_t GetTextLength() const;
  int32_t GetLineCount() const { return static_cast<int32_t>(lines_.size()); }
  const std::vector<IntrusivePtr<Line>>& GetLines() const { return lines_; }
  // Null outside the lines.
  Line* GetLine(int32_t index) const;

  void ParseLines(std::u16string_view text, std::vector<IntrusivePtr<Line>>& lines);
  bool ConvertTokens(int32_t lineIndex);
  bool ConvertToken(int32_t lineIndex, int32_t start, int32_t end);

  // Caret and selection.
  bool SetCaret(EditPosition position, bool extend);
  void SetSelection(EditPosition anchor, EditPosition end);
  void SelectAll() override;
  void GetSelectionRange(EditPosition& start, EditPosition& end);
  bool HasSelection() const { return anchor_ != selectionEnd_; }
  void MoveCaretHorizontal(bool left, bool byWord, bool extend);
  // The text position under a point of the screen; false when the point is outside the text.
  bool PointToPosition(int32_t x, int32_t y, EditPosition& position) const;
  EditPosition GetCaret() const { return caret_; }
  EditPosition GetAnchor() const { return anchor_; }
  EditPosition GetSelectionEnd() const { return selectionEnd_; }

  // Measures.
  float GetTextWidth() const;
  int32_t GetLastScrollLine() const;
  int32_t GetVisibleLineCount() const;
  int32_t GetScrollLine() const { return firstVisibleLine_; }
  void SetScrollLine(int32_t line);
  // Unless the vertical scroll bar is being dragged.
  void ScrollToEnd();
  bool IsScrolledToEnd() const { return firstVisibleLine_ >= lastScrollLine_; }
  float GetHorizontalScroll() const { return horizontalOffset_; }
  void SetHorizontalScroll(float offset);

  // Update lock: bulk changes lay out and report once.
  void BeginUpdate() { ++updateLock_; }
  void EndUpdate();
  bool IsLocked() const { return updateLock_ > 0; }
  void FireChange();

  // Undo, in editable boxes only.
  void PushUndo(UndoRecord record);
  void ClearUndo();
  void Undo();
  void Redo();
  const std::vector<UndoRecord>& GetUndoRecords() const { return undo_; }
  int32_t GetUndoIndex() const { return undoIndex_; }

  // Settings.
  void SetHandler(int32_t event, Callback callback);
  void SetMode(int32_t mode);
  int32_t GetMode() const { return mode_; }
  void SetMaxLength(int32_t length) { maxLength_ = length; }
  // Typed and inserted text keeps only these characters (empty: any).
  void SetAllowedCharacters(std::u16string characters) { allowed_ = std::move(characters); }
  int32_t GetMaxLength() const { return maxLength_; }
  void SetMaskingChar(char16_t character);
  char16_t GetMaskingChar() const { return maskingChar_; }
  float GetMaskWidth() const { return maskWidth_; }
  void SetTextColor(uint32_t colour);
  uint32_t GetTextColor() const { return textColour_; }
  void SetFont(int32_t slot);
  int32_t GetFontSlot() const { return fontSlot_; }
  const IntrusivePtr<Font>& GetFont() const { return font_; }
  // The font lines measure and draw with: the box's, else slot 0's; null when there is none.
  IntrusivePtr<Font> GetMeasureFont() const;
  void SetSize(float width, float height);
  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  float GetLineHeightFactor() const { return lineHeightFactor_; }

  bool IsSingleLine() const { return singleLine_; }
  bool IsFormatted() const { return format_; }
  bool HasIcons() const { return icons_; }
  bool HasLinks() const { return links_; }
  bool HasSubstitution() const { return substitution_; }
  bool IsRawMarkup() const { return rawMarkup_; }
  void SetMarkupParse(bool on) { markupParse_ = on; }
  uint32_t GetShadowColor() const { return shadowColour_; }
  uint32_t GetBackgroundColor() const { return backgroundColour_; }
  uint32_t GetSelectionColor() const { return selectionColour_; }
  uint32_t GetCaretColor() const { return caretColour_; }
  uint32_t GetSecondCaretColor() const { return secondCaretColour_; }
  const std::u16string& GetAllowedCharacters() const { return allowed_; }
  int32_t GetInputHistoryMode() const { return inputHistoryMode_; }
  bool WantsVerticalScrollBar() const { return verticalWanted_; }
  bool WantsHorizontalScrollBar() const { return horizontalWanted_; }
  const PanelRef& GetPanel() const { return panel_; }
  const Vector2f& GetCentre() const { return centre_; }

  // The characters typed since the last substitution or reset.
  const std::u16string& GetTypedBuffer() const { return typed_; }
  void AddTyped(char16_t character) { typed_.push_back(character); }

  // Links: the signal's slot queues the id; the lines refresh in the per-frame work.
  void OnLinksChanged(int32_t id);
  const std::set<int32_t>& GetPendingLinkIds() const { return pendingLinkIds_; }

  // Layout of the visible lines, caret, selection, hover and scroll bars; nothing without a root.
  void Relayout();
  void UpdateCaret();
  void UpdateSelection();
  void UpdateHover();
  void UpdateScrollBars();
  // Store whether the bar is wanted and build it (hidden until needed) when it is; the constructor asks
  // for bars only in multi-line boxes.
  void CreateVerticalScrollBar(bool wanted);
  void CreateHorizontalScrollBar(bool wanted);
  // The bars' change callback: the horizontal bar (user value 1) scrolls by pixels, the vertical by lines.
  static void OnScrollBar(const IntrusivePtr<GUIScrollBar>& bar);
  const IntrusivePtr<GUIScrollBar>& GetVerticalScrollBar() const { return verticalBar_; }
  const IntrusivePtr<GUIScrollBar>& GetHorizontalScrollBar() const { return horizontalBar_; }

  // The parts, for drawing checks; null before the elements exist.
  const IntrusivePtr<GUIComponent>& GetClipRoot() const { return clipRoot_; }
  const IntrusivePtr<GUIComponent>& GetLineRoot() const { return lineRoot_; }
  const IntrusivePtr<GUIComponent>& GetBackground() const { return background_; }
  const IntrusivePtr<GUIComponent>& GetDragLayer() const { return dragLayer_; }
  const IntrusivePtr<SceneNode>& GetCaretNode() const { return caretNode_; }
  const IntrusivePtr<SceneNode>& GetSelectionNode() const { return selectionNode_; }
  const IntrusivePtr<SceneNode>& GetPanelNode() const { return panelNode_; }

 private:
  // The screen of the box's parts, else of its owner; null without one.
  ComponentHost* Host() const;
  IntrusivePtr<GUIComponent> MakePart(GUIComponent& parent, const std::string& suffix, int32_t type);
  void ApplySize();
  void HandleKey(int32_t key, bool ctrl, bool shift);
  void MoveCaretVertical(bool up, bool shift, bool ctrl);
  void MovePage(bool up, bool shift, bool ctrl);
  // The colour a typed character takes: that of the chunk before the caret, else the text colour.
  uint32_t ColourBeforeCaret() const;
  void TypeCharacter(char16_t character, bool ctrl, bool alt);
  // A masked box holds a password: its characters, undo texts and typed buffer are overwritten.
  void WipeSecrets();
  void RestartBlink();
  void SetHorizontalBarValue();

  void Apply(const Layout& layout);
  void ReadAttributesBeforeElements(const Layout& layout);
  void MeasureAfterChange();
  void CollapseRun(int32_t lineIndex, int32_t column, int32_t length);
  void ExpandCollapses(const UndoRecord& record);
  void CollapseAgain(const UndoRecord& record);
  // Moves the caret back over a run of `removed` chunks that collapsed into one at `start`.
  void CaretAfterCollapse(int32_t lineIndex, int32_t start, int32_t removed, EditPosition& caret) const;
  void Follow();
  void FollowHorizontally();

  IntrusivePtr<GUIScrollBar> verticalBar_;
  IntrusivePtr<GUIScrollBar> horizontalBar_;
  IntrusivePtr<GUIComponent> clipRoot_;
  IntrusivePtr<GUIComponent> lineRoot_;
  IntrusivePtr<GUIComponent> background_;
  std::u16string allowed_;
  bool format_ = false;
  bool icons_ = false;
  bool links_ = false;
  bool substitution_ = false;
  IntrusivePtr<SceneNode> caretNode_;
  uint64_t caretBlinkStart_ = 0;
  bool singleLine_ = true;
  int32_t maxLength_ = 0;
  char16_t maskingChar_ = 0;
  float maskWidth_ = 0.0f;
  uint32_t shadowColour_ = 0;
  IntrusivePtr<SceneNode> selectionNode_;
  EditPosition caret_;
  int32_t inputHistoryMode_ = 2;
  int32_t updateLock_ = 0;
  bool horizontalWanted_ = true;
  bool verticalWanted_ = true;
  int32_t mode_ = kModeEditable;
  int32_t fontSlot_ = 0;
  IntrusivePtr<Font> font_;
  EditPosition anchor_;
  EditPosition selectionEnd_;
  float verticalThumbRatio_ = 0.0f;
  float horizontalThumbRatio_ = 0.0f;
  uint32_t backgroundColour_ = 0x55004488u;
  uint32_t textColour_ = 0xFFFFFFFFu;
  uint32_t selectionColour_ = 0x990000FFu;
  uint32_t caretColour_ = 0xFFFFFFFFu;
  uint32_t secondCaretColour_ = 0xFF000000u;
  float width_ = 0.0f;
  float height_ = 0.0f;
  float lineHeightFactor_ = 1.3f;
  int32_t firstVisibleLine_ = 0;
  float horizontalOffset_ = 0.0f;
  std::array<Callback, kCallbackCount> callbacks_{};
  bool focus_ = false;
  bool active_ = false;
  PanelRef panel_;
  IntrusivePtr<SceneNode> panelNode_;
  uint64_t linkCheckTime_ = 0;
  std::set<int32_t> pendingLinkIds_;
  uint64_t fontCheckTime_ = 0;
  std::u16string typed_;
  float textWidth_ = 0.0f;
  int32_t lastScrollLine_ = 0;
  bool previousControl_ = false;
  IntrusivePtr<GUIComponent> dragLayer_;
  bool rawMarkup_ = false;
  bool markupParse_ = true;
  std::vector<IntrusivePtr<Line>> lines_;
  std::vector<UndoRecord> undo_;
  int32_t undoIndex_ = -1;
  bool recording_ = true;
  // The record the running edit pushed; collapses of that edit join it.
  int32_t collapseRecord_ = -1;
  // The box's centre from the layout.
  Vector2f centre_;
  bool fontWarned_ = false;
};

}  // namespace qlx
