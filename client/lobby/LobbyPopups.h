#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class PrizeNotify;

// The popups the lobby opens on its own, one per frame: each pushes its screen over the lobby.
class LobbyPopups {
 public:
  virtual ~LobbyPopups() = default;

  // The reward popup of a prize taken from the prize queue.
  virtual void OpenReward(const IntrusivePtr<PrizeNotify>& prize);
  // The level-up popup; it reads the previous level, which the lobby moves on only afterwards.
  virtual void OpenLevelup();
  // The choice of the tournament's battle times.
  virtual void OpenTourTime();
  // A tab's help text, once per nickname, in a hint popup.
  virtual void OpenTabHint(const std::u16string& text);
};

}  // namespace qlx
