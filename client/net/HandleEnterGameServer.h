#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class DataGram;

// Reply 13 to the enter request: status, then the account record, its locks and the server time.
bool HandleEnterGameServer(const IntrusivePtr<DataGram>& message);

}  // namespace qlx
