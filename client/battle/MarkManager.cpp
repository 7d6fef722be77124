#include "client/battle/MarkManager.h"

namespace qlx {

MarkManager::MarkManager() = default;

MarkManager::~MarkManager() = default;

}  // namespace qlx
