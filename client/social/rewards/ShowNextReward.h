#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class PrizeNotify;

// Pushes the reward popup of the prize on top of the stack (interval 0); nothing for a null prize.
void ShowReward(const IntrusivePtr<PrizeNotify>& prize);
// Takes the oldest prize off the prize queue and shows its popup; false, with nothing pushed, when the
// queue is empty.
bool ShowNextReward();

}  // namespace qlx
