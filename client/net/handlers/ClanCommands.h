#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class CommandHandlers;
class DataGram;

// Adds the handlers of the clan and ranking commands to the table.
void RegisterClanCommands(CommandHandlers& table);

// 117: the own clan's record, read over the one held.
bool HandleClanData(const IntrusivePtr<DataGram>& message);
// 119: every clan's tag (kind 0) or one replaced (kind 1); the clan rankings are rebuilt.
bool HandleClanTags(const IntrusivePtr<DataGram>& message);
// 120: the own clan's battle records (kind 0) or one more (kind 1); the own row of the clan top is rescored.
bool HandleClanBattleTags(const IntrusivePtr<DataGram>& message);
// 121: one clan's diplomatic state (kind 1) or all of them with the extra hostile clans (kind 0).
bool HandleClanDiplomacy(const IntrusivePtr<DataGram>& message);
// 122: the clan top and its time.
bool HandleClanTop(const IntrusivePtr<DataGram>& message);
// 123: another clan's record, members and diplomacy for the clan information screen.
bool HandleClanInfo(const IntrusivePtr<DataGram>& message);
// 124: the player top, its five ranking lists and the own places.
bool HandlePlayerTop(const IntrusivePtr<DataGram>& message);

}  // namespace qlx
