/*
 * Shows one intro picture and hands over to the next by index. The screen stamps its start time
 * when built, and each input pass compares the clock with that stamp; the first pass beyond the
 * limit marks the screen done and asks for index + 1. A flag shared by all intro screens stops the
 * handover for good measure once the chain has ended.
 */
#include "client/lobby/IntroScreen.h"

#include <string>

#include "client/lobby/ShowIntroScreen.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/input/InputManager.h"

namespace qlx {

namespace {

bool introFinished = false;

int64_t IntroNowMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Reads what is held down at this moment, not presses since the last pass, so a key still held
// from the previous picture counts too; kInputAfterMs gives each picture its least time
// regardless.
bool SkipAsked() {
  InputManager& input = InputManager::Instance();
  return input.IsLeftButtonDown() || input.IsKeyDown(kKeyReturn) || input.IsKeyDown(kKeyEscape) ||
         input.IsKeyDown(kKeySpace);
}

}  // namespace

IntroScreen::IntroScreen(int32_t index) : startTime_(IntroNowMs()), index_(index) {
  SetName(kName);
  LogLine(LogLevel::Info) << "Intro screen N " << index << " created";
  const std::string layout = WideToUtf8(ReadIntroList(index));
  // Both failures only log: the empty screen still runs its time and moves the chain on.
  if (layout.empty() || !Load(layout))
    LogLine(LogLevel::Warning) << "IntroScreen::IntroScreen: cannot load " << layout;
  SetName(kName);
}

IntroScreen::~IntroScreen() { LogLine(LogLevel::Info) << "IntroScreen destroyed."; }

void IntroScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  HandleInput();
}

void IntroScreen::HandleInput() {
  if (introFinished || done_) return;
  const int64_t shown = IntroNowMs() - startTime_;
  // Both limits are strict: with Space held, 1000 ms still waits and 1001 ms moves on.
  if (shown > kShownMs || (shown > kInputAfterMs && SkipAsked())) {
    // Set before the call, so later passes of this screen cannot ask for the same next picture
    // again.
    done_ = true;
    ShowIntroScreen(index_ + 1);
  }
}

bool IntroScreen::IsIntroFinished() { return introFinished; }

void IntroScreen::SetIntroFinished(bool finished) { introFinished = finished; }

}  // namespace qlx
