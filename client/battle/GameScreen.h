#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GameUnit;

// The battle screen, named "GameScreen". A shell so far: it carries the name the battle looks it up by
// and takes the battle's calls without acting on them.
class GameScreen : public GUIScreen {
 public:
  GameScreen();
  ~GameScreen() override;

  // Shows the unit (null: none) in the unit panels.
  void SetCurrentUnit(const IntrusivePtr<GameUnit>& unit);
  // One chat line over the map, faded out after a while.
  void ShowGameMessage(const std::u16string& line);
};

}  // namespace qlx
