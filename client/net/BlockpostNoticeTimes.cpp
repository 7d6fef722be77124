/*
 * Reaches the one shared record of notice times through the Singleton template.
 */
#include "client/net/BlockpostNoticeTimes.h"

#include "engine/core/base/Singleton.h"

namespace qlx {

BlockpostNoticeTimes& BlockpostNoticeTimes::Instance() { return Singleton<BlockpostNoticeTimes>::Instance(); }

}  // namespace qlx
