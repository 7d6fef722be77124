#pragma once

#include <string>

#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

// The transition's action: an open trade screen is closed, a new one for the partner is pushed.
class SwitchToTradeAction : public TransitionScreen::Action {
 public:
  explicit SwitchToTradeAction(std::string partnerNick) : partnerNick_(std::move(partnerNick)) {}
  void perform() override;

 private:
  std::string partnerNick_;
};

// Fades into the trade screen with the partner: the battle's overlay screens close and the game client
// pauses until the trade screen's first frame. A nick that is not a valid nick opens nothing.
void SwitchToTradeScreen(const std::string& partnerNick);

}  // namespace qlx
