/*
 * Runs a test script inside the program, one command at a time, as a task of the core. ReadOptions
 * picks the script, the artifacts folder and the time limit; Start loads the script, adds the task
 * and hangs a recorder on the log. Each Update counts a frame, checks the limits and calls Step
 * until the current command is done, while phase_ takes it from Start through Waiting to Input and
 * Settle, or to Capture. Pictures are read in a hook before a frame is presented and collected by
 * a later Update. Exit and failure both finish in EndProgram.
 */
#include "client/app/TestDriver.h"

#include <charconv>
#include <ctime>
#include <utility>

#include "client/app/ScreenLook.h"
#include "client/app/TestBattleProbe.h"
#include "client/app/TestLogRecorder.h"
#include "client/app/TestProbe.h"
#include "engine/core/files/Paths.h"
#include "engine/core/files/ReplaceFile.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/ComponentPointer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/debug/ComponentDump.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/input/WindowToGui.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/SavePngFile.h"
#include "platform/AppendFile.h"
#include "platform/Environment.h"

namespace qlx {

namespace {

constexpr char kDriverOption[] = "--qlx-driver=";
constexpr char kArtifactsOption[] = "--qlx-artifacts=";
// Frames an input gesture leaves to the screens before the next command.
constexpr int32_t kSettleFrames = 2;
// Frames a failure waits for its picture.
constexpr int32_t kCaptureFrames = 3;

// The last match wins: of "--qlx-driver=a" and "--qlx-driver=b" the value is "b". An option with
// nothing after the equals sign gives an empty text, which callers can tell from an absent option.
std::optional<std::string> OptionValue(const std::vector<std::string>& options, std::string_view prefix) {
  std::optional<std::string> value;
  for (const std::string& option : options) {
    if (option.rfind(prefix, 0) == 0) value = option.substr(prefix.size());
  }
  return value;
}

}  // namespace

std::optional<TestDriver::Options> TestDriver::ReadOptions(const std::vector<std::string>& qlxOptions,
                                                           const std::u16string& storage) {
  Options options;
  std::optional<std::string> script = OptionValue(qlxOptions, kDriverOption);
  // The environment is asked just when the option is absent. An empty option therefore turns the
  // driver off even if the variable names a script.
  if (!script) script = platform::GetEnv("QLX_TEST_DRIVER");
  if (!script || script->empty()) return std::nullopt;
  options.script = *script;
  std::optional<std::string> artifacts = OptionValue(qlxOptions, kArtifactsOption);
  // Here an empty option counts as absent, unlike the script's. The order is option, environment,
  // then a folder "artifacts" under the storage path.
  if (!artifacts || artifacts->empty()) artifacts = platform::GetEnv("QLX_TEST_ARTIFACTS");
  if (!artifacts || artifacts->empty()) {
    std::string base = WideToUtf8(storage);
    if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
    artifacts = base + "artifacts";
  }
  options.artifacts = *artifacts;
  if (const std::optional<std::string> limit = platform::GetEnv("QLX_TEST_DRIVER_LIMIT_MS")) {
    int64_t ms = 0;
    const auto result = std::from_chars(limit->data(), limit->data() + limit->size(), ms);
    // The number must fill the whole text and be above zero. "5000" is taken; "5000ms" stops
    // before the end, "0" is not positive and an overflowing number sets an error, so these keep
    // the default and log a warning.
    if (result.ec == std::errc() && result.ptr == limit->data() + limit->size() && ms > 0) {
      options.limitMs = ms;
    } else {
      LogLine(LogLevel::Warning) << "TestDriver::ReadOptions: bad QLX_TEST_DRIVER_LIMIT_MS, "
                                 << kDefaultLimitMs << " ms used";
    }
  }
  return options;
}

IntrusivePtr<TestDriver> TestDriver::StartFromArguments(const std::vector<std::string>& qlxOptions,
                                                        const std::u16string& storage) {
  const std::optional<Options> options = ReadOptions(qlxOptions, storage);
  return options ? Start(*options) : nullptr;
}

IntrusivePtr<TestDriver> TestDriver::Start(const Options& options) {
  auto driver = MakeIntrusive<TestDriver>(options);
  // A folder that cannot be made does not stop the run: the commands still execute, and writing a
  // picture or dump fails later with its own reason.
  if (!CreateDirectories(Utf8ToWide(options.artifacts))) {
    LogLine(LogLevel::Error) << "TestDriver::Start: cannot create the artifacts folder " << options.artifacts;
  }
  platform::TruncateFile(driver->ArtifactPath("driver.log"));
  driver->Transcript("script " + options.script);
  LogLine(LogLevel::Info) << "TestDriver: running " << options.script;
  std::string error;
  driver->script_ = TestScript::Load(options.script, error);
  // The task is added before the script is checked, because a failure may need further Updates to
  // wait for its picture. The task manager and the caller then share the driver.
  Core::Instance().GetTaskManager().AddTask(driver, 0);
  if (!driver->script_) {
    // Fail builds its line from failLine_ when there is no script, so this must be set before the
    // call.
    driver->failLine_ = error;
    driver->Fail(error);
    return driver;
  }
  // The recorder joins after the script has loaded, so log commands do not see the lines written
  // above. The holder stays locked while the log's target list changes.
  driver->log_ = std::make_shared<TestLogRecorder>();
  LogHolder& holder = LogHolder::Instance();
  holder.Lock();
  if (const std::shared_ptr<Log> log = holder.GetLog()) log->AddTarget(driver->log_);
  holder.Unlock();
  return driver;
}

TestDriver::TestDriver(Options options) : Task("*TestDriver"), options_(std::move(options)) {}

// The hook holds a plain pointer to this driver and must be gone before the driver is. The
// double-click time is shared by the whole program, so it goes back to its normal value too.
TestDriver::~TestDriver() {
  ClearHook();
  ComponentPointer::SetDoubleClickTime(ComponentPointer::kDoubleClickTime);
}

int64_t TestDriver::Now() const { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Both the clock and the frame count must have moved on. If kPaceFps were 60, a limit of 1000 ms
// would also need 60 frames, so one frame that hangs for five seconds does not use up a command's
// time.
bool TestDriver::Passed(int64_t sinceMs, int64_t sinceFrame, int64_t ms) const {
  return Now() - sinceMs >= ms && frame_ - sinceFrame >= ms * kPaceFps / 1000;
}

std::string TestDriver::ArtifactPath(const std::string& file) const {
  std::string path = options_.artifacts;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + file;
}

void TestDriver::Transcript(const std::string& line) {
  platform::AppendToFile(ArtifactPath("driver.log"), line + "\n");
}

// Null has two meanings: the script did not load, or the index has run past its last command. Fail
// tells them apart by looking at script_.
const TestCommand* TestDriver::Current() const {
  if (!script_ || index_ >= script_->Commands().size()) return nullptr;
  return &script_->Commands()[index_];
}

void TestDriver::Update() {
  if (finished_) return;
  ++frame_;
  // The overall limit starts with the first Update and not with Start, so the time the program
  // takes in between is not counted.
  if (startMs_ < 0) {
    startMs_ = Now();
    startFrame_ = frame_;
  }
  if (failing_) {
    FinishFailure();
    return;
  }
  if (!Core::Instance().IsActive() && !focusSent_) {
    focusSent_ = true;
    // The loop copies each event because SDL_PushEvent takes a pointer to a mutable one.
    // focusSent_ keeps this to a single time, even if the program stays inactive.
    for (SDL_Event event : TestInput::FocusGained()) SDL_PushEvent(&event);
    Transcript("the program was inactive: focus gained sent");
    LogLine(LogLevel::Info) << "TestDriver: the program was inactive, focus gained sent";
  }
  // Passed is true at equality, so the added 1 gives the script its full limit: with 1000 ms the
  // failure comes at 1001 and not at 1000.
  if (Passed(startMs_, startFrame_, options_.limitMs + 1)) {
    Fail("the overall limit of " + std::to_string(options_.limitMs) + " ms passed");
    return;
  }
  const TestCommand* command = Current();
  if (command == nullptr) {
    Fail("the script ends without exit");
    return;
  }
  // Starting comes before the timeout check, which would otherwise measure from the start of the
  // previous command.
  if (phase_ == Phase::Start) StartCommand(*command);
  using K = TestCommand::Kind;
  // A command that waits for frames or time has its own end and would clash with the step timeout.
  // The overall limit above still holds for it.
  const bool bounded = command->kind != K::Frames && command->kind != K::Sleep;
  const int64_t limit = command->ms.value_or(timeoutMs_);
  if (bounded && Passed(commandStartMs_, commandStartFrame_, limit + 1)) {
    Fail("timed out after " + std::to_string(limit) + " ms" +
         (lastReason_.empty() ? "" : ": " + lastReason_));
    return;
  }
  // The next command starts with the next Update, so at most one command finishes in a frame.
  if (Step(*command)) NextCommand();
}

void TestDriver::StartCommand(const TestCommand& command) {
  phase_ = Phase::Waiting;
  commandStartMs_ = Now();
  commandStartFrame_ = frame_;
  // The reason is added to a timeout message; an old one would blame the previous command's
  // target.
  lastReason_.clear();
  settle_ = 0;
  pressMs_ = -1;
  doubleClickTries_ = 0;
  Transcript("line " + std::to_string(command.line) + ": " + command.shown);
}

void TestDriver::NextCommand() {
  ++index_;
  phase_ = Phase::Start;
}

// True means the command is done. False means that Step is to be called again in the next frame,
// or that the command has failed or ended the program; Update's first checks then stop further
// steps.
bool TestDriver::Step(const TestCommand& command) {
  using K = TestCommand::Kind;
  std::string reason;
  switch (command.kind) {
    case K::WaitTop:
      if (TestProbe::IsTopReady(command.screen, reason)) return true;
      lastReason_ = reason;
      return false;
    case K::Expect:
    case K::Wait: {
      const std::optional<TestValue> value = TestProbe::Read(
          command.target, command.property, command.propertyIndex, reason, command.propertyId);
      if (value && TestProbe::Compare(*value, command.op, command.value)) return true;
      lastReason_ = value ? "got " + TestProbe::Show(*value) : reason;
      // The one difference between the two kinds: an expectation fails on its first look, while a
      // wait keeps the reason for the timeout message and looks again next frame.
      if (command.kind == K::Expect) Fail(lastReason_);
      return false;
    }
    case K::Click:
    case K::RightClick:
    case K::DoubleClick:
    case K::Hover:
    case K::Drag:
    case K::Wheel:
      return StepPress(command);
    case K::Type:
    case K::Key:
      if (phase_ == Phase::Waiting) {
        input_.Begin(command.kind == K::Type ? TestInput::Type(Utf8ToWide(command.text))
                                             : TestInput::Keys(command.keys));
        phase_ = Phase::Input;
      }
      if (phase_ == Phase::Input) {
        // Waiting runs on into this block, so the first push happens in the frame that began the
        // input. PushNext is called once a frame, which gives the screens a chance to handle one
        // part before the next.
        if (!input_.PushNext()) {
          Fail(std::string("SDL refused an event: ") + SDL_GetError());
          return false;
        }
        if (input_.IsDone()) phase_ = Phase::Settle;
        return false;
      }
      // settle_ becomes 1, 2 and 3 over three calls and the third returns true, so kSettleFrames
      // whole frames pass between the last input and the next command.
      return ++settle_ > kSettleFrames;
    case K::Frames:
      // The old value is compared: for 2 frames the calls see 0, 1 and 2 and the third is done,
      // while 0 frames is done at once.
      return settle_++ >= command.number;
    case K::Sleep:
      return Now() - commandStartMs_ >= command.number;
    case K::Screenshot:
      return StepCapture(command);
    case K::Look:
      // Looking now takes a capture of its own. On and off just set lookOn_, which makes later
      // screenshots write their findings as well.
      if (command.number == TestCommand::kLookNow) return StepCapture(command);
      lookOn_ = command.number == TestCommand::kLookOn;
      return true;
    case K::Dump:
      if (!WriteDump(command.text)) Fail("cannot write " + command.text + ".json");
      return !failing_;
    case K::WaitLog:
      if (log_ && log_->Contains(command.text)) return true;
      lastReason_ = "no log line with \"" + command.text + "\"";
      return false;
    case K::ExpectLog:
      if (log_ && log_->Contains(command.text)) return true;
      Fail("no log line with \"" + command.text + "\"");
      return false;
    case K::ExpectNoLog:
      if (!log_ || !log_->Contains(command.text)) return true;
      Fail("a log line with \"" + command.text + "\"");
      return false;
    case K::Timeout:
      timeoutMs_ = command.number;
      return true;
    case K::Note:
      Transcript("note: " + command.text);
      return true;
    case K::Exit:
      // Set before the program is told to end, so a further Update does nothing and OnRemove does
      // not report an early end.
      finished_ = true;
      ClearHook();
      Transcript("exit " + std::to_string(command.number));
      LogLine(LogLevel::Info) << "TestDriver: exit " << command.number;
      EndProgram(static_cast<int32_t>(command.number));
      return false;
  }
  return false;
}

bool TestDriver::StepPress(const TestCommand& command) {
  using K = TestCommand::Kind;
  if (phase_ == Phase::Waiting) {
    // A press that comes before the input resumes is held back here, in Waiting, until that time
    // is reached. The step timeout keeps running meanwhile.
    if (static_cast<int64_t>(InputResumeTime::Get()) > Now()) {
      lastReason_ = "the input resumes later";
      return false;
    }
    std::string reason;
    // The target is looked up afresh in each waiting frame, because screens can open, close or
    // move it. Once found and ready, a point outside the window fails at once, as waiting is not
    // expected to help.
    const std::optional<TestProbe::Found> found = TestProbe::Find(command.target, reason);
    if (!found || !TestProbe::CanPress(*found, reason)) {
      lastReason_ = reason;
      return false;
    }
    const Vector2i window = GuiToWindow(found->point);
    if (!IsInWindow(window)) {
      Fail("the point " + std::to_string(window.x) + "," + std::to_string(window.y) + " of " +
           command.target.text + " lies outside the window");
      return false;
    }
    if (command.kind == K::DoubleClick) BeginDoubleClick(*found->component);
    // Taken before any event is pushed, so a release from this press cannot carry an earlier time.
    // TookTwoSingleClicks relies on that.
    pressMs_ = Now();
    // Only a hover leaves the pointer resting for a later capture, which then treats the hint at
    // the pointer specially. Another pointer command turns it off again.
    pointerRests_ = command.kind == K::Hover;
    switch (command.kind) {
      case K::Click:
        input_.Begin(TestInput::Click(window, SDL_BUTTON_LEFT));
        break;
      case K::RightClick:
        input_.Begin(TestInput::Click(window, SDL_BUTTON_RIGHT));
        break;
      case K::DoubleClick:
        input_.Begin(TestInput::DoubleClick(window));
        break;
      case K::Hover:
        input_.Begin({TestInput::Motion(window)});
        break;
      case K::Wheel:
        input_.Begin(TestInput::Wheel(window, static_cast<int32_t>(command.number)));
        break;
      default: {
        // A drag needs both ends. If the second is missing, the phase is still Waiting and the
        // next frame looks for both again, so the button is not pressed without a place to go.
        const std::optional<TestProbe::Found> end = TestProbe::Find(command.target2, reason);
        if (!end) {
          lastReason_ = reason;
          return false;
        }
        const Vector2i to = GuiToWindow(end->point);
        if (!IsInWindow(to)) {
          Fail("the point " + std::to_string(to.x) + "," + std::to_string(to.y) + " of " +
               command.target2.text + " lies outside the window");
          return false;
        }
        input_.Begin(TestInput::Drag(window, to));
        break;
      }
    }
    phase_ = Phase::Input;
  }
  if (phase_ == Phase::Input) {
    if (!input_.PushNext()) {
      Fail(std::string("SDL refused an event: ") + SDL_GetError());
      return false;
    }
    if (input_.IsDone()) phase_ = Phase::Settle;
    return false;
  }
  if (++settle_ <= kSettleFrames) return false;
  if (command.kind != K::DoubleClick) return true;
  ComponentPointer::SetDoubleClickTime(ComponentPointer::kDoubleClickTime);
  if (TookTwoSingleClicks(command)) {
    // Slow frames parted the releases by more than the double-click time: press the whole double click again.
    if (++doubleClickTries_ >= kDoubleClickTries) {
      Fail("the program took two single clicks in each of " + std::to_string(kDoubleClickTries) + " tries");
      return false;
    }
    Transcript("dclick again: the program took two single clicks");
    // Each try has the whole step limit.
    commandStartMs_ = Now();
    // The phase goes back to Waiting and not to Start, because StartCommand would set
    // doubleClickTries_ to 0 and the tries would never run out.
    commandStartFrame_ = frame_;
    settle_ = 0;
    phase_ = Phase::Waiting;
    return false;
  }
  return true;
}

void TestDriver::BeginDoubleClick(GUIComponent& target) {
  // The first release starts a pair on the target and its holders, whatever clicks came before; the
  // program's double-click time is widened until the command settles.
  for (GUIComponent* component = &target; component != nullptr; component = component->GetParent())
    component->Input().lastClickTime = -1;
  ComponentPointer::SetDoubleClickTime(kDrivenDoubleClickMs);
}

bool TestDriver::TookTwoSingleClicks(const TestCommand& command) const {
  // A double click clears the time of the last release; a single click sets it. A target that went away or
  // never took the pointer counts as done.
  std::string reason;
  const std::optional<TestProbe::Found> found = TestProbe::Find(command.target, reason);
  // BeginDoubleClick left -1 on the target, which is below pressMs_, so a component that no
  // release reached does not count as clicked. With pressMs_ 5000, a time of 5600 left behind
  // means the second release was taken as a single click.
  return found && found->component && found->component->Input().lastClickTime >= pressMs_;
}

void TestDriver::RequestCapture(bool look) {
  captured_ = false;
  looked_ = false;
  unsettled_.clear();
  QuadRenderer* renderer = QuadRenderer::Get();
  // Without a renderer hookSet_ stays false, and Fail reads that as no picture to wait for.
  if (renderer == nullptr) return;
  hookSet_ = true;
  if (look) renderer->SetOwnerRecording(true);
  // The hook stays in place over several frames: a frame that is not fit for the look returns
  // early and the next one tries again, until ClearHook takes the hook away. It uses this driver
  // directly, so it must not outlive it.
  renderer->SetBeforePresentHook([this, renderer, look] {
    if (captured_) return;
    // The look needs a frame drawn with its owners from its start, and one the screens settled in.
    if (look && !renderer->HasFrameOwners()) return;
    const HierarchyNode* restingHint = nullptr;
    if (const GUIManager* manager = GUIManager::Peek();
        look && pointerRests_ && manager != nullptr && manager->GetGameMouse())
      restingHint = manager->GetGameMouse()->GetHintNode().get();
    if (look) {
      unsettled_ = ScreenLook::Unsettled(ScreenLook::StackScreens(), restingHint);
      // The text stays in unsettled_, so a timeout can say what was still moving.
      if (!unsettled_.empty()) return;
    }
    const WindowSize size = renderer->GetWindowSize();
    captureWidth_ = size.width;
    captureHeight_ = size.height;
    // Four bytes a pixel; widening before the product keeps it from overflowing an int32_t. A 1920
    // by 1080 window needs 8294400 bytes. A window of zero size leaves the buffer empty, and
    // WriteCapture later refuses it.
    pixels_.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4, 0);
    if (!pixels_.empty()) renderer->ReadPixelsFlipped(0, 0, size.width, size.height, pixels_.data());
    if (look) {
      const std::clock_t start = std::clock();
      const std::vector<LookFinding> findings = ScreenLook::LookAtFrame(
          pixels_.data(), size.width, size.height, ScreenLook::StackScreens(), restingHint);
      lookCpuMs_ = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      lookText_ = ScreenLook::Text(findings);
      lookFindings_ = findings.size();
      looked_ = true;
    }
    // Set last, once pixels and findings are complete, since StepCapture takes this flag as leave
    // to write the files.
    captured_ = true;
  });
}

void TestDriver::ClearHook() {
  // Makes repeated calls harmless, which the many ways out of a capture need. The renderer is
  // asked for anew, as it may be gone by the time the driver ends.
  if (!hookSet_) return;
  hookSet_ = false;
  if (QuadRenderer* renderer = QuadRenderer::Get()) {
    renderer->SetBeforePresentHook(nullptr);
    renderer->SetOwnerRecording(false);
  }
}

bool TestDriver::IsInWindow(const Vector2i& point) {
  int32_t width = static_cast<int32_t>(ReferenceSize::Width());
  int32_t height = static_cast<int32_t>(ReferenceSize::Height());
  // With a renderer the true window size counts, otherwise the reference size. Right and bottom
  // are exclusive: a width of 800 allows x from 0 to 799.
  if (const QuadRenderer* renderer = QuadRenderer::Get()) {
    const WindowSize size = renderer->GetWindowSize();
    width = size.width;
    height = size.height;
  }
  return point.x >= 0 && point.y >= 0 && point.x < width && point.y < height;
}

bool TestDriver::StepCapture(const TestCommand& command) {
  using K = TestCommand::Kind;
  const bool picture = command.kind == K::Screenshot;
  // A look command always looks and writes no picture; a screenshot looks just while lookOn_ is
  // set.
  const bool look = !picture || lookOn_;
  if (phase_ == Phase::Waiting) {
    if (QuadRenderer::Get() == nullptr) {
      Fail("no window to read");
      return false;
    }
    RequestCapture(look);
    phase_ = Phase::Capture;
    return false;
  }
  if (!captured_) {
    // The reason separates two cases for the timeout: the hook found no usable frame, or the
    // frames came but the screens kept changing.
    lastReason_ = unsettled_.empty() ? "no frame drawn" : "the screens never settled: " + unsettled_;
    return false;
  }
  ClearHook();
  if (picture && !WriteCapture(command.text)) {
    Fail("cannot write " + command.text + ".png");
    return false;
  }
  if (look && !WriteLook(command.text)) {
    Fail("cannot write " + command.text + ".look.txt");
    return false;
  }
  return true;
}

bool TestDriver::WriteCapture(const std::string& name) {
  if (!captured_ || pixels_.empty()) return false;
  // What the screen shows: its colours, opaque.
  for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  return SavePngFile(Utf8ToWide(ArtifactPath(name + ".png")), pixels_.data(), captureWidth_, captureHeight_);
}

bool TestDriver::WriteLook(const std::string& name) {
  if (!looked_) return false;
  char cost[32];
  // One decimal, without regard to the locale: 12.34 becomes "12.3". to_chars adds no closing
  // zero, so the text is built from the two pointers.
  const auto end = std::to_chars(cost, cost + sizeof(cost), lookCpuMs_, std::chars_format::fixed, 1).ptr;
  Transcript("look " + name + ": " + std::to_string(lookFindings_) + " findings, " + std::string(cost, end) +
             " ms of processor time");
  return ReplaceFileContents(Utf8ToWide(ArtifactPath(name + ".look.txt")), lookText_);
}

bool TestDriver::WriteDump(const std::string& name) {
  // A script that failed to load gets here before the first Update, when there is no start time
  // yet, and the dump then shows 0.
  const int64_t time = startMs_ >= 0 ? Now() - startMs_ : 0;
  return ReplaceFileContents(Utf8ToWide(ArtifactPath(name + ".json")),
                             ComponentDump::DumpStack(frame_, time, TestBattleProbe::WriteDump));
}

void TestDriver::Fail(const std::string& reason) {
  // The first failure is the one reported; later ones in the same run neither change the line nor
  // start another picture.
  if (failing_) return;
  failing_ = true;
  ComponentPointer::SetDoubleClickTime(ComponentPointer::kDoubleClickTime);
  const TestCommand* command = Current();
  std::string line;
  if (!script_) {
    // The script's own error already names its line.
    line =
        "TestDriver: FAIL " + failLine_.substr(0, failLine_.find(':')) + ": script: " +
        (failLine_.find(": ") != std::string::npos ? failLine_.substr(failLine_.find(": ") + 2) : failLine_);
  } else if (command == nullptr) {
    const int32_t last = script_->Commands().empty() ? 0 : script_->Commands().back().line;
    line = "TestDriver: FAIL line " + std::to_string(last + 1) + ": end: " + reason;
  } else {
    line = "TestDriver: FAIL line " + std::to_string(command->line) + ": " + command->shown + ": " + reason;
  }
  LogLine(LogLevel::Error) << line;
  Transcript(line);
  WriteDump("fail");
  // A failed capture may have left its hook. Clearing it also resets hookSet_, so that afterwards
  // the flag tells whether the new request found a renderer.
  ClearHook();
  RequestCapture(false);
  captureWait_ = hookSet_ ? kCaptureFrames : 0;
  if (!hookSet_) FinishFailure();
}

void TestDriver::FinishFailure() {
  if (finished_) return;
  // With a wait of 3 the first three calls return and the fourth ends the program without a
  // picture. A hidden window that presents no frames therefore cannot hold the failure up.
  if (!captured_ && captureWait_-- > 0) return;
  if (captured_) WriteCapture("fail");
  ClearHook();
  finished_ = true;
  EndProgram(kFailExitCode);
}

void TestDriver::EndProgram(int32_t code) {
  // The script's end is final: a battle's quit questions would keep the program running.
  Core::Instance().SetQuitHandler(nullptr);
  // As a closed window does: the screens end with the loop, while every manager they use still exists.
  if (GUIManager* gui = GUIManager::Peek()) gui->PopAllScreens();
  Core::Instance().Shutdown(code);
}

void TestDriver::OnRemove() {
  ClearHook();
  ComponentPointer::SetDoubleClickTime(ComponentPointer::kDoubleClickTime);
  // Reached when something other than the script or a failure ends the program; the transcript
  // then names the command that was running.
  if (!finished_) {
    const TestCommand* command = Current();
    Transcript("the program ended" +
               (command != nullptr ? " at line " + std::to_string(command->line) : std::string()));
  }
  if (log_) {
    // Peek does not insist on a holder, as the log may already be gone when tasks are removed at
    // the end.
    LogHolder* holder = LogHolder::Peek();
    if (holder == nullptr) return;
    holder->Lock();
    if (const std::shared_ptr<Log> log = holder->GetLog()) {
      // The recorder is taken out by rebuilding the list: copy the targets, clear the log, then
      // add back the others in their old order. The lock covers the moment when the log has no
      // targets.
      std::vector<std::shared_ptr<LogTarget>> targets = log->GetTargets();
      log->ClearTargets();
      for (const auto& target : targets) {
        if (target != log_) log->AddTarget(target);
      }
    }
    holder->Unlock();
  }
}

}  // namespace qlx
