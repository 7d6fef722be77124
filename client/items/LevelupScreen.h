#pragma once

#include <string>

#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

// The popup of a level rise: the new level, the gains in hit points, weight, perk and skill points, and the
// areas and perks it opens. Everything is computed from the settings, the area list and the perk files
// when it is built; the lobby raises the previous level once it has pushed it.
class LevelupScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "LevelupScreen";
  static constexpr const char* kLayout = "/-gui/levelupscreen.xml";
  static constexpr int32_t kGiftSlotCount = 4;

  // The layout is the popup's own unless a test names another; without a layout the popup stays empty.
  explicit LevelupScreen(const std::string& layout = kLayout);
  ~LevelupScreen() override;
};

}  // namespace qlx
