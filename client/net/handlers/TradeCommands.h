#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class CommandHandlers;
class DataGram;

// Adds the handlers of the trade commands to the table.
void RegisterTradeCommands(CommandHandlers& table);

// None acts during a battle; all but 302 act only while the trade screen is open, and otherwise leave the
// body unread. Bytes left over after the body (any byte for 307, 308 and 309, which have none) make the
// message malformed: it is logged and not applied.
// 302: a trade with the partner starts: switches to the trade screen.
bool HandleTradeStarted(const IntrusivePtr<DataGram>& message);
// 303: a container the player offers: the storage's or a team unit's replaces the held one.
bool HandleTradeContainer(const IntrusivePtr<DataGram>& message);
// 307: the offers changed: the trade screen goes to state 3.
bool HandleTradeUpdate(const IntrusivePtr<DataGram>& message);
// 308 (exchanged) and 309 (refused): announced from states 2 and 3; the trade screen goes to state 0.
bool HandleTradeResult(const IntrusivePtr<DataGram>& message, bool exchanged);
bool HandleTradeExchanged(const IntrusivePtr<DataGram>& message);
bool HandleTradeRefused(const IntrusivePtr<DataGram>& message);
// 310: the partner's offer: the partner, the value and the offered container.
bool HandleTradeProposal(const IntrusivePtr<DataGram>& message);

}  // namespace qlx
