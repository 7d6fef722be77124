#include "engine/core/TestSeams.h"

#include "engine/core/Singleton.h"
#include "platform/NativePath.h"

namespace qlx {

void ResetSeamsForTest() {
  ResetSingletonsForTest();
  platform::ClearNativeRootsForTest();
}

}  // namespace qlx
