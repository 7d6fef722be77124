#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class CommandHandlers;
class DataGram;

// Adds the handlers of the battle commands to the table.
void RegisterBattleCommands(CommandHandlers& table);

// The battle commands about players, turns, flags, map marks, clan bonuses and the end of the battle. Each
// answers whether it applied the command; one that needs a running battle reads nothing without it.

// 501: int64 player.
bool HandlePlayerLeft(const IntrusivePtr<DataGram>& message);
// 502, also without a battle: the result summary, uint16 n and n rows. Shows the end-of-game screen; a body
// that does not read whole resumes the dispatching that 502 paused.
bool HandleGameResult(const IntrusivePtr<DataGram>& message);
// 503: int64 player, uint8 flags.
bool HandlePlayerState(const IntrusivePtr<DataGram>& message);
// 504: int64 player, int32 connection status.
bool HandlePlayerCounter(const IntrusivePtr<DataGram>& message);
// 512: int64 player, int32 turn time, int16 turn counter, int64 remaining game time (ms).
bool HandleTurn(const IntrusivePtr<DataGram>& message);
// 513: int64 player, whose turn time ends.
bool HandlePlayerOut(const IntrusivePtr<DataGram>& message);
// 525: int16 n; n × (int64 player, int16 count, int16 goal, bool announce).
bool HandleFlagCaptured(const IntrusivePtr<DataGram>& message);
// 526: int64 player, cell.
bool HandleMapMark(const IntrusivePtr<DataGram>& message);
// 527: int64 player, uint8 bonus marker, the clan features.
bool HandleClanBonus(const IntrusivePtr<DataGram>& message);

}  // namespace qlx
