#pragma once

#include <cstdint>

#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

// The fade's action of the intro: pushes the intro picture of its index.
class LoadScreenAction : public TransitionScreen::Action {
 public:
  explicit LoadScreenAction(int32_t index) : index_(index) {}
  void perform() override;

  int32_t GetIndex() const { return index_; }

 private:
  int32_t index_;
};

}  // namespace qlx
