#include "engine/core/system/TestSeams.h"

#include "engine/core/base/Random.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogMachineTexts.h"
#include "engine/core/phrases/PhraseList.h"
#include "engine/core/sound/MixerBackend.h"
#include "engine/core/sound/SoundClock.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/window/ScreenResolution.h"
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
