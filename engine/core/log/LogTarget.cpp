/*
 * Lets a target that overrides nothing accept lines without effect.
 */
#include "engine/core/log/LogTarget.h"

namespace qlx {

void LogTarget::Put(int32_t, int32_t, const std::string&, const std::string&, const std::string&) {}

}  // namespace qlx
