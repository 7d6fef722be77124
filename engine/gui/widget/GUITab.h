#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIBaseObject.h"

namespace qlx {

class GUIComponent;
class GUITabItem;
class GUITabStyle;
class SceneNode;
class XMLElement;

// A tab strip along one edge: up to 30 tabs shown at once in pooled slots, each a three-piece frame with a
// caption and close buttons, scroll buttons when the tabs do not fit, and a line filling the rest.
class GUITab : public GUIBaseObject {
 public:
  using Callback = void (*)(const IntrusivePtr<GUITab>& strip, int32_t index);

  static constexpr int32_t kSlotCount = 30;
  static constexpr int32_t kCallbackCount = 26;
  static constexpr int32_t kEventChange = 11;
  static constexpr int32_t kEventClose = 21;
  static constexpr int32_t kEventBeforeSwitch = 22;
  static constexpr int32_t kEventSwitch = 23;
  // Component tags: the root stands for the selected tab; the scroll buttons for their direction.
  static constexpr int64_t kTagSelected = -10;
  static constexpr int64_t kTagScrollRight = -1;
  static constexpr int64_t kTagScrollLeft = -2;
  // GUI clicks are ignored this long after a press switched tabs.
  static constexpr uint64_t kSwitchBlockMs = 100;
  enum Orientation : int32_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
  // The scroll buttons, in the order GetScrollButton takes.
  enum ScrollButton : int32_t { kLeftButton = 0, kRightButton = 1, kLeftHighlight = 2, kRightHighlight = 3 };

  // What a "tabsheets" element declares.
  struct Layout;

  // The layout constructor: the strip's geometry, its elements, its flags and its tabs.
  GUITab(GUIComponent& owner, const IntrusivePtr<XMLElement>& element);
  ~GUITab() override;
  GUITab(const GUITab&) = delete;
  GUITab& operator=(const GUITab&) = delete;

  // Lets layouts declare "tabsheets" elements.
  static void Register();
  // The body of the handlers on the strip's components.
  static void HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t x,
                                int32_t y);

  int32_t GetKind() const override { return kKindTab; }

  // Builds the root, the scroll buttons and the 30 slots and registers the strip with the owner's screen;
  // false, with a warning, without a style.
  bool CreateElements(GUIComponent& owner, const IntrusivePtr<GUITabStyle>& style, float length,
                      int32_t orientation);

  // Items.
  int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
  // Null outside the list.
  IntrusivePtr<GUITabItem> GetItem(int32_t index) const;
  // The first item with the id; null when none.
  IntrusivePtr<GUITabItem> FindItem(int64_t id) const;
  // -1 when absent or null.
  int32_t IndexOf(const IntrusivePtr<GUITabItem>& item) const;
  bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetItemCount(); }
  // Before the tab at the index; index <= 0 at the front, beyond the end at the end. The first tab of an
  // empty strip is selected.
  void InsertItem(const IntrusivePtr<GUITabItem>& item, int32_t index);
  // A selection after the index moves down; removing the selected tab selects the following one.
  void RemoveItem(int32_t index);
  void Clear();
  // Bulk changes lay out and report change once, at the last EndUpdate.
  void BeginUpdate() { ++updateLock_; }
  void EndUpdate();

  // An invalid index clears the selection; the strip scrolls to show the selected tab.
  void Select(int32_t index);
  int32_t GetSelectedIndex() const { return selected_; }
  void SetFirstVisible(int32_t index);
  int32_t GetFirstVisible() const { return firstVisible_; }
  int32_t GetLastVisible() const { return lastVisible_; }
  void SetHandler(int32_t event, Callback callback);
  // With all, the captions are measured again; then the strip lays out.
  void Refresh(bool all);
  // The strip's length; the scroll buttons move to its ends.
  void SetWidth(float length);
  void UpdateLayout();

  // A tab's width along the strip in a state: its width, else its caption's, plus its close button.
  float GetTabWidth(const GUITabItem& item, bool selected) const;
  // The pen's advance over a tab: 2 frame insets + 2 caption bounds + width - 1.
  float GetTabAdvance(const GUITabItem& item, bool selected) const;

  void SetAutoClose(bool on) { autoClose_ = on; }
  void SetAutoSwitch(bool on) { autoSwitch_ = on; }
  void SetScrollEnabled(bool on) { scrollEnabled_ = on; }
  void SetHorizontalTitles(bool on) { horizontalTitles_ = on; }
  void SetExtraLineWidth(float width) { extraLineWidth_ = width; }
  bool IsAutoClose() const { return autoClose_; }
  bool IsAutoSwitch() const { return autoSwitch_; }
  bool IsScrollEnabled() const { return scrollEnabled_; }
  bool HasHorizontalTitles() const { return horizontalTitles_; }
  float GetExtraLineWidth() const { return extraLineWidth_; }

  const IntrusivePtr<GUITabStyle>& GetStyle() const { return style_; }
  uint32_t GetBackgroundColor() const { return backgroundColour_; }
  int32_t GetOrientation() const { return orientation_; }
  float GetLength() const { return length_; }
  float GetThickness() const { return thickness_; }
  float GetTotalWidth() const { return totalWidth_; }
  float GetFrameInset() const { return frameInset_; }
  float GetCaptionOffset() const { return captionOffset_; }
  float GetScrollButtonWidth() const { return scrollWidth_; }
  float GetScrollButtonHeight() const { return scrollHeight_; }
  // Null before the elements are built.
  IntrusivePtr<GUIComponent> GetSlot(int32_t index) const;
  IntrusivePtr<GUIComponent> GetScrollButton(int32_t which) const;
  const IntrusivePtr<SceneNode>& GetLineNode() const { return lineNode_; }
  int32_t GetUpdateLock() const { return updateLock_; }

 private:
  void OnEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender);
  void FireChange();
  void FireBeforeSwitch(int32_t index);
  void FireSwitch();
  void ReleaseElements(bool detachRoot);
  void PlaceScrollButtons();
  // The part of the normal left piece right of its pivot: the pen starts this far before the strip.
  float PenLead() const;
  // Whether the visible tabs from the index, laid from the strip's start, all end before its end.
  bool TabsFitFrom(int32_t first, int32_t normalWidthFor) const;
  void ShowTab(int32_t slot, int32_t index, float pen, bool selected, bool selectedWide);
  void BuildLine(float start);
  void HideEverything();

  std::vector<IntrusivePtr<GUITabItem>> items_;
  IntrusivePtr<GUITabStyle> style_;
  uint32_t backgroundColour_ = 0;
  int32_t lastVisible_ = -1;
  bool autoClose_ = false;
  bool autoSwitch_ = true;
  bool scrollEnabled_ = true;
  bool horizontalTitles_ = true;
  int32_t updateLock_ = 0;
  float length_ = 0.0f;
  float thickness_ = 0.0f;
  float totalWidth_ = 0.0f;
  float extraLineWidth_ = 0.0f;
  int32_t firstVisible_ = 0;
  int32_t selected_ = -1;
  std::array<Callback, kCallbackCount> callbacks_{};
  std::array<IntrusivePtr<GUIComponent>, 4> scrollButtons_;
  float frameInset_ = 0.0f;
  float captionOffset_ = 0.0f;
  float scrollWidth_ = 0.0f;
  float scrollHeight_ = 0.0f;
  int32_t orientation_ = kTop;
  IntrusivePtr<SceneNode> lineNode_;
  std::vector<IntrusivePtr<GUIComponent>> slots_;
};

}  // namespace qlx
