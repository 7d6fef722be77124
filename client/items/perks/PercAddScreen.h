#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/PerkIdSet.h"

namespace qlx {

class GUIGrid;
class StatManager;
struct PerkChoiceEntry;

// The list from which one perk is chosen for a unit (or a clan): every perk the record could take up to
// a level limit and the offered implant perks, grouped by category. Ok hands the chosen id to the
// callback and closes; the screen changes nothing itself.
class PercAddScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "UnitPercAddScreen";
  static constexpr const char* kLayout = "/-gui/percaddscreen.xml";
  static constexpr int32_t kColumns = 1;
  static constexpr int32_t kRows = 7;
  static constexpr float kRowHeight = 64.0f;
  // The tag of the line node between two categories.
  static constexpr int64_t kSeparatorTag = 1;
  using ChosenCallback = void (*)(uint16_t perkId);

  PercAddScreen(IntrusivePtr<StatManager> record, uint16_t level, int16_t freePerkPoints,
                PerkIdSet implantPerks, const std::string& layout = kLayout);
  // Remembers the list's scroll offset for the next opening.
  ~PercAddScreen() override;
  // A screen without its layout closes at its first frame.
  void Update() override;

  bool ChooseSelected();
  void BuildPerkInfo(uint16_t perkId);
  static bool EntryLess(const PerkChoiceEntry& a, const PerkChoiceEntry& b);

  static void OnListSelect(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnScrollButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  // The first shown row remembered from the last list.
  static int32_t GetRememberedOffset();
  static void ResetForTest();

  const IntrusivePtr<GUIGrid>& GetList() const { return list_; }
  int32_t GetFirstRow() const;

  ChosenCallback onChosen = nullptr;

 private:
  bool CanChoose(uint16_t id) const;
  void ScrollToRow(int32_t row);

  IntrusivePtr<StatManager> record_;
  uint16_t level_ = 0;
  IntrusivePtr<GUIComponent> infoPanel_;
  IntrusivePtr<GUIComponent> okButton_;
  IntrusivePtr<GUIComponent> closeButton_;
  IntrusivePtr<GUIComponent> listTitle_;
  IntrusivePtr<GUIGrid> list_;
  int16_t freePerkPoints_ = 0;
  bool closing_ = false;
};

}  // namespace qlx
