#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;

// The popup of the own player's awards: one icon per held award, packed into the first slots, each with
// its description and progress as hint; stars sparkle over the icons while it is open.
class AwardScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "AwardScreen";
  static constexpr const char* kLayout = "/-gui/awardscreen.xml";
  static constexpr const char* kStarNode = "/-object/effect/gui/star.xml";
  static constexpr int32_t kSlotCount = 18;
  // Sparkle passes of all awards popups are at least this far apart on the system timer.
  static constexpr int64_t kStarIntervalMs = 800;

  // The layout is the popup's own unless a test names another; without a layout the popup stays empty.
  explicit AwardScreen(const std::string& layout = kLayout);
  ~AwardScreen() override;

  // After the input pass: a sparkle pass over a third of the shown awards, on average.
  void ProcessInput() override;

  // Clears the layers from the popup's up to 90 (the stars still flying) and closes without callback.
  static void OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  // The offset of a star from its award for two draws: each coordinate in (-20, 20], z -200.
  static Vector3f StarOffset(uint32_t r1, uint32_t r2);

  // The system time of the last sparkle pass of any awards popup; 0 before the first.
  static int64_t GetLastStarTime();
  static void ResetStateForTest();

  const std::array<IntrusivePtr<GUIComponent>, kSlotCount>& GetAwardSlots() const { return awardSlots_; }

 private:
  std::array<IntrusivePtr<GUIComponent>, kSlotCount> awardSlots_;
};

}  // namespace qlx
