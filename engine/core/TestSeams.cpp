#include "engine/core/TestSeams.h"

#include "engine/core/Singleton.h"

namespace qlx {

void ResetSeamsForTest() { ResetSingletonsForTest(); }

}  // namespace qlx
