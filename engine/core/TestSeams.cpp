#include "engine/core/TestSeams.h"

namespace qlx {

void ResetSeamsForTest() {}

}  // namespace qlx
