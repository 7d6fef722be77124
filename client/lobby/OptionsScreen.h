#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;

// The settings dialog: numbered options on three pages, each a value between a decrease and an increase
// button. A change takes effect at once; OK and cancel both save the configuration and close.
class OptionsScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "OptionsScreen";
  static constexpr const char* kLayout = "/-gui/optionsscreen.xml";
  static constexpr int32_t kPageCount = 3;
  static constexpr int32_t kLastOption = 31;

  struct Option {
    int32_t number = 0;
    std::vector<std::u16string> values;
    int32_t current = 0;
  };

  OptionsScreen();
  // Lets the game timer run again and has an open lobby rebuild its lists.
  ~OptionsScreen() override;

  void SetOptionValues(int32_t number, std::vector<std::u16string> values, int32_t current);
  // Every option's value label shows its current value (an option without values shows none).
  void RefreshValues();
  // Shows the page and disables its tab; the page is kept for the next options screen.
  void SelectPage(int32_t page);
  // |tag| is the option's number; a negative tag decreases, any other increases.
  void OnOptionButton(int32_t tag);

  // The page shown last, process-wide; 0 at first.
  static int32_t GetCurrentPage();
  static void SetCurrentPage(int32_t page);

  const Option* FindOption(int32_t number) const;
  const std::vector<Option>& GetOptions() const { return options_; }
  const IntrusivePtr<GUIComponent>& GetWarning() const { return warning_; }

  static void OnOptionClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnTabClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCreditsButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

 private:
  void DefineOptions();
  void ApplyOption(const Option& option);
  void ShowValue(const Option& option);

  std::array<IntrusivePtr<GUIComponent>, kPageCount> pages_;
  std::array<IntrusivePtr<GUIComponent>, kPageCount> tabs_;
  std::array<IntrusivePtr<GUIComponent>, kLastOption + 1> valueLabels_;
  IntrusivePtr<GUIComponent> warning_;
  std::vector<Option> options_;
};

}  // namespace qlx
