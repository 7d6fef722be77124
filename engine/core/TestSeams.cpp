#include "engine/core/TestSeams.h"

#include "engine/core/Clock.h"
#include "engine/core/LogHolder.h"
#include "engine/core/LogMachineTexts.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"

namespace qlx {

void ResetSeamsForTest() {
  // Singletons first: their destructors may still log or read the clock.
  ResetSingletonsForTest();
  ResetLogHolderForTest();
  SetClockForTest(nullptr);
  SetRandForTest(nullptr);
  ResetLogMachineSourceForTest();
}

}  // namespace qlx
