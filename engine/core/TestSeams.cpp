#include "engine/core/TestSeams.h"

#include "engine/core/ByteStream.h"
#include "engine/core/Clock.h"
#include "engine/core/LogHolder.h"
#include "engine/core/LogMachineTexts.h"
#include "engine/core/MixerBackend.h"
#include "engine/core/PhraseList.h"
#include "engine/core/QlxEngine.h"
#include "engine/core/MixerBackend.h"
#include "engine/core/Random.h"
#include "engine/core/ScreenResolution.h"
#include "engine/core/Singleton.h"
#include "engine/core/SoundClock.h"
#include "platform/NativePath.h"

namespace qlx {

void ResetSeamsForTest() {
  // The engine before the singletons, so its stop can still log.
  ReleaseEngine();
  QlxEngine::SetOpenGLESFirst(true);
  ScreenResolution::ResetBoundsForTest();
  // Singletons first: their destructors may still log or read the clock.
  ResetSingletonsForTest();
  ResetLogHolderForTest();
  SetClockForTest(nullptr);
  SetRandForTest(nullptr);
  ResetLogMachineSourceForTest();
  SetMixerBackendForTest(nullptr);
  SetSoundClockForTest(nullptr);
  PhraseList::Instance().ResetForTest();
  platform::ClearNativeRootsForTest();
  ShortStringsSwitch = true;
}

}  // namespace qlx
