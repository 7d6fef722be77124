#pragma once

namespace qlx {

// Once per frame: offers the next waiting request in an approval dialog when nothing holds it back, or
// declines it at once for an ignored player. True when it opened a dialog or answered.
bool ShowNextApproveRequest();

// An open dialog that shows a trade invitation answers it cancelled and closes; false when none does.
bool CancelShownTradeRequest();

}  // namespace qlx
