// The core's test seams, registered with the test main; compiled into every test executable.

#include "engine/core/base/Random.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogMachineTexts.h"
#include "engine/core/sound/MixerBackend.h"
#include "engine/core/sound/SoundClock.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/window/ScreenResolution.h"
#include "platform/NativePath.h"
#include "tests/support/TestSeamRegistry.h"

namespace qlx::test {

namespace {

// The engine before the singletons, so its stop can still log.
void ResetCoreBeforeSingletons() {
  ReleaseEngine();
  QlxEngine::SetOpenGLESFirst(true);
  ScreenResolution::ResetBoundsForTest();
}

// After the singletons: their destructors may still log or read the clock.
void ResetCoreAfterSingletons() {
  ResetLogHolderForTest();
  SetClockForTest(nullptr);
  SetRandForTest(nullptr);
  ResetLogMachineSourceForTest();
  SetMixerBackendForTest(nullptr);
  SetSoundClockForTest(nullptr);
  platform::ClearNativeRootsForTest();
  ShortStringsSwitch = true;
}

[[maybe_unused]] const bool coreResetBeforeRegistered =
    TestSeamRegistry::Add(TestSeamRegistry::Stage::kBeforeSingletons, &ResetCoreBeforeSingletons);
[[maybe_unused]] const bool coreResetAfterRegistered =
    TestSeamRegistry::Add(TestSeamRegistry::Stage::kAfterSingletons, &ResetCoreAfterSingletons);

}  // namespace

}  // namespace qlx::test
