#pragma once

#include <string_view>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class DataGram;
class MemoryFile;

// The body a battle command's handler reads; null, with the line "<handler>: no body", when there is none.
MemoryFile* BattleBodyOf(const IntrusivePtr<DataGram>& message, std::string_view handler);

// Whether the body could not be read whole (its read-error flag is set); then logs "<handler>: the body is
// cut short" and the handler applies nothing.
bool IsBattleBodyCut(const MemoryFile& body, std::string_view handler);

// Whether a battle runs; the handlers that need one read nothing without it.
bool IsBattleRunning();

}  // namespace qlx
