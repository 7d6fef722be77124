/*
 * Runs the client program once in a folder of its own and hands tests what it left there. The
 * constructor empties that folder, builds a private home below it and writes config.xml; seeding
 * calls come next, then Run, then the readers. Run starts the child process against the in-process
 * servers, waits for its end, lets the servers' journal fill up, and then checks screenshots and
 * leaked scene nodes. config_ is shared state: SetConfigValue edits it and rewrites the file, and
 * Run takes the display's size from it. Log, dump and transcript readers go to the disk, while the
 * request readers ask the servers' journal.
 */
#include "tests/client/app/e2e/ClientRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/core/xml/EscapeXml.h"
#include "tests/client/app/e2e/LookBaseline.h"
#include "tests/client/app/e2e/PrivateDisplay.h"
#include "tests/support/ReadFileText.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/PeerServer.h"
#ifdef QLX_CONTACT_SHEET
#include "tools/contactsheet/ContactSheet.h"
#endif

namespace qlx::test {

namespace {

namespace fs = std::filesystem;

// SetConfigValue edits this text by plain search, so each key stands here once, and the closing
// "</config>" must stay: new elements are inserted in front of it.
constexpr char kConfig[] =
    "<config>\n"
    "\t<language>English</language>\n"
    "\t<soundvolume>0.000000</soundvolume>\n"
    "\t<musicvolume>0.000000</musicvolume>\n"
    "\t<maxfps>20</maxfps>\n"
    "\t<fullscreen>0</fullscreen>\n"
    "\t<windowwidth>1024</windowwidth>\n"
    "\t<windowheight>768</windowheight>\n"
    "\t<systemcursor>0</systemcursor>\n"
    "\t<languagedetected>1</languagedetected>\n"
    "\t<resolutiondetected>1</resolutiondetected>\n"
    "\t<debuginfo>0</debuginfo>\n"
    "</config>\n";

// Replaces a file that exists already. The stream closes on return, so the text is on its way to
// the file before a caller starts the program that reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Outside a running test gtest has no current test info, and the name is then "run".
std::string TestName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : std::string("run");
}

// The test's name, with "@<width>x<height>" at a size other than the default unless the name ends with the
// size already (a test of each size).
std::string RunNameOf(const WindowSize& size) {
  const std::string test = TestName();
  const std::string text = size.Text();
  // The length check comes first because the sizes are unsigned: for a name shorter than the size
  // text the subtraction would wrap. At 800x600 a test "Lobby.Fits800x600" keeps its name, while
  // "Lobby.Opens" becomes "Lobby.Opens@800x600".
  const bool named =
      test.size() > text.size() && test.compare(test.size() - text.size(), text.size(), text) == 0;
  return size == kDefaultWindowSize || named ? test : test + "@" + text;
}

// A name that stays inside the storage folder.
bool IsPlainFileName(const std::string& name) {
  // An empty name or "." would mean the storage folder itself. Two dots are refused anywhere, so
  // "a..b" is turned down as well as "../x".
  return !name.empty() && name != "." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

// A config element's number; the fallback when it is missing or does not read.
int32_t ConfigNumber(const std::string& config, const std::string& key, int32_t fallback) {
  // The brackets belong to the search text, so a key cannot match inside a longer element name.
  const std::string open = "<" + key + ">";
  const size_t start = config.find(open);
  if (start == std::string::npos) return fallback;
  const char* first = config.data() + start + open.size();
  int32_t value = 0;
  const auto [end, error] = std::from_chars(first, config.data() + config.size(), value);
  // The digits must run right up to the closing tag: "1024</windowwidth>" gives 1024, while
  // "1024px<", "0.5<", "0<" and "-5<" give the fallback. Reading *end is valid even at the end of
  // the text, where a std::string holds its terminating null.
  return error == std::errc() && *end == '<' && value > 0 ? value : fallback;
}

// The window size the config names: the display offers that mode alone.
WindowSize ConfiguredSize(const std::string& config) {
  return {ConfigNumber(config, "windowwidth", kDefaultWindowSize.width),
          ConfigNumber(config, "windowheight", kDefaultWindowSize.height)};
}

// QLX_E2E_WINDOW="<width>x<height>" runs every run that names no size at that size (to look at a family's
// screens at another size by hand); the default size without it or when it does not read.
WindowSize RunSizeFromEnvironment() {
  const char* text = std::getenv("QLX_E2E_WINDOW");
  if (text == nullptr) return kDefaultWindowSize;
  const std::string value(text);
  // The first "x" splits the value: "1280x720" gives 1280 from the part before it and 720 from the
  // part after it.
  const size_t x = value.find('x');
  if (x == std::string::npos) return kDefaultWindowSize;
  WindowSize size;
  const char* end = value.data() + value.size();
  const auto [widthEnd, widthError] = std::from_chars(value.data(), value.data() + x, size.width);
  const auto [heightEnd, heightError] = std::from_chars(value.data() + x + 1, end, size.height);
  // Each number must use up its whole part, so "1280x720p", "x720" and "1280x" all fall back. One
  // bad side drops both, never mixing a given width with a default height.
  if (widthError != std::errc() || heightError != std::errc() || widthEnd != value.data() + x ||
      heightEnd != end || size.width <= 0 || size.height <= 0)
    return kDefaultWindowSize;
  return size;
}

}  // namespace

std::optional<int32_t> NodeLeaksOf(const std::string& log) {
  static constexpr std::string_view kLine = "SceneGraph::~SceneGraph, node leaks: ";
  // Searched from the end because a log can hold several such lines and the last one counts. If
  // that one does not read, an earlier line is not tried instead.
  const size_t found = log.rfind(kLine);
  if (found == std::string::npos) return std::nullopt;
  const char* first = log.data() + found + kLine.size();
  const char* last = log.data() + log.size();
  int32_t count = 0;
  const auto [end, error] = std::from_chars(first, last, count);
  // The count must end its line or the log: "40\r\n" reads as 40, "4x" as none. A line with
  // nothing after the colon already fails in from_chars.
  if (error != std::errc() || (end != last && *end != '\n' && *end != '\r')) return std::nullopt;
  return count;
}

ClientRun::ClientRun() : ClientRun(std::make_unique<testpeer::SignInScenario>()) {}

ClientRun::ClientRun(std::unique_ptr<testpeer::SignInScenario> scenario)
    : ClientRun(std::move(scenario), RunSizeFromEnvironment()) {}

// The folder's name comes from the test running at this moment, so a second ClientRun of the same
// test and size shares the folder and empties what the first one left there.
ClientRun::ClientRun(std::unique_ptr<testpeer::SignInScenario> scenario, WindowSize size)
    : size_(size), runName_(RunNameOf(size)), config_(kConfig), servers_(std::move(scenario)) {
  artifacts_ = std::string(QLX_E2E_ARTIFACTS) + "/" + runName_;
  std::error_code error;
  // The error_code overloads keep these steps from throwing; a folder that is not there yet is no
  // error for remove_all.
  fs::remove_all(artifacts_, error);
  fs::create_directories(artifacts_, error);
  // The storage folder the program picks: $XDG_CONFIG_HOME/Pelwin/Marlek/.
  storage_ = artifacts_ + "/home/config/Pelwin/Marlek";
  fs::create_directories(storage_, error);
  fs::create_directories(artifacts_ + "/home/data", error);
  fs::create_directories(artifacts_ + "/runtime", error);
  for (const std::string& folder :
       {artifacts_ + "/home", artifacts_ + "/home/config", artifacts_ + "/home/config/Pelwin", storage_,
        artifacts_ + "/home/data", artifacts_ + "/runtime"}) {
    // Owner-only access is what the XDG base directory rules ask of a runtime folder; replace also
    // drops whatever the umask had left to others.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  }
  // These calls also write config.xml for the first time, so the storage folder must exist by now.
  SetConfigValue("windowwidth", std::to_string(size.width));
  SetConfigValue("windowheight", std::to_string(size.height));
}

ClientRun::~ClientRun() = default;

bool ClientRun::HasProgram() {
#ifdef QLX_CLIENT_PROGRAM
  // The path is fixed at build time, but the program may not have been built yet, hence the look
  // at the disk.
  return fs::exists(QLX_CLIENT_PROGRAM);
#else
  return false;
#endif
}

std::vector<std::string> ClientRun::LauncherArguments(const std::string& login) const {
  // The port belongs to this object's servers, so take the arguments from the same ClientRun that
  // will run them.
  return {"-am", login, "", "127.0.0.1", std::to_string(servers_->AuthPort())};
}

platform::ProcessExit ClientRun::Run(const std::vector<std::string>& arguments, const std::string& script,
                                     const std::vector<std::string>& environment, uint32_t limitMs) {
  const std::string scriptPath = artifacts_ + "/script.txt";
  WriteFile(scriptPath, script);
#ifdef QLX_CLIENT_PROGRAM
  std::vector<std::string> argv = {QLX_CLIENT_PROGRAM};
#else
  std::vector<std::string> argv = {"marlek-client"};
#endif
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back("--qlx-driver=" + scriptPath);
  argv.push_back("--qlx-artifacts=" + artifacts_);
  // XDG_CONFIG_HOME must match the path storage_ was built from, or the program would not find the
  // seeded files. With the other folders also below the artifacts, a run leaves the user's own
  // settings alone.
  std::vector<std::string> env = {
      "HOME=" + artifacts_ + "/home",
      "XDG_CONFIG_HOME=" + artifacts_ + "/home/config",
      "XDG_DATA_HOME=" + artifacts_ + "/home/data",
      "XDG_RUNTIME_DIR=" + artifacts_ + "/runtime",
      "ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64",
      // The whole run's limit, paced by frames as each step's own limit is.
      "QLX_TEST_DRIVER_LIMIT_MS=240000",
      "QLX_MESSAGEBOX=log",
      "SDL_AUDIODRIVER=dummy",
      "LIBGL_ALWAYS_SOFTWARE=1",
      // Software rendering on the program's own thread: the tests run in parallel already, and the
      // renderer's helper threads (one per core) only cost hand-overs.
      "LP_NUM_THREADS=0",
      // The same OpenGL ES context through GLX: software EGL on X11 sends every frame through the X
      // socket, GLX shares memory with the server (a third of a run's processor time).
      "SDL_OPENGL_ES_DRIVER=0",
  };
  // The run's own display, unless the test names one.
  const bool namesDisplay = std::any_of(environment.begin(), environment.end(), [](const std::string& entry) {
    // A match at position 0 only, so an entry such as "WAYLAND_DISPLAY=..." does not count as
    // naming the display.
    return entry.rfind("DISPLAY=", 0) == 0;
  });
  // Taken from config_ and not from size_, since a test may have changed the window size with
  // SetConfigValue after construction.
  const WindowSize size = ConfiguredSize(config_);
  // Held until Run returns, so the display outlives the child process that draws on it.
  const std::optional<PrivateDisplay> display =
      namesDisplay ? std::nullopt : std::make_optional<PrivateDisplay>(artifacts_, size.width, size.height);
  if (display && !display->Name().empty()) env.push_back("DISPLAY=" + display->Name());
  env.insert(env.end(), environment.begin(), environment.end());
  platform::ChildProcess child = platform::ChildProcess::Spawn(argv, env, artifacts_ + "/stdout.txt");
  // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value;
  // the steps below therefore also run after a failed start.
  EXPECT_TRUE(child.Started()) << "start error " << child.StartError();
  // The step runs on this thread ahead of Wait, so it has to return by itself before the wait for
  // the program's end begins.
  if (whileRunning_ && child.Started()) whileRunning_(child);
  const platform::ProcessExit exit = child.Wait(limitMs);
  // The program's last requests may still be in its sockets: the journal is whole once the peer has read
  // every connection to its end.
  constexpr int64_t kDrainLimitMs = 20000;
  // In both cases the process is gone and the system has closed its sockets, so the peer can reach
  // their ends. Any other kind of ending skips this wait.
  if (exit.kind == platform::ProcessExit::Kind::Exited || exit.kind == platform::ProcessExit::Kind::Signalled)
    servers_->Peer().WaitAllClosed(kDrainLimitMs);
  std::error_code error;
  // A missing log only sets the error code and does not fail the run. LogText reads the storage
  // folder's file, not this copy.
  fs::copy_file(storage_ + "/log.txt", artifacts_ + "/log.txt", fs::copy_options::overwrite_existing, error);
  // What the screenshots show against the baseline of known findings.
  LookBaseline::Check(runName_, artifacts_, QLX_E2E_ARTIFACTS);
#ifdef QLX_CONTACT_SHEET
  // Every screenshot of the run in a few named thumbnails (sheet.png).
  contactsheet::ContactSheet::WriteTree(artifacts_);
#endif
  // Checked after a clean end only: a run cut short may never have taken its scene graph down in
  // order. A log without a readable count is passed over.
  if (exit.kind == platform::ProcessExit::Kind::Exited && exit.code == 0) {
    const std::optional<int32_t> leaks = NodeLeaksOf(LogText());
    if (leaks) {
      EXPECT_EQ(*leaks, 0) << "scene nodes alive at the scene graph's end";
    }
  }
  return exit;
}

bool ClientRun::WriteStorageFile(const std::string& name, const std::string& text) {
  if (!IsPlainFileName(name)) return false;
  WriteFile(storage_ + "/" + name, text);
  return true;
}

bool ClientRun::WriteLobbyHelpSeen(const std::string& nick) {
  // This replaces the nick's whole settings file, including anything seeded under that name
  // before. The nick becomes a file name, so one with a slash is refused.
  return WriteStorageFile(nick + ".cfg", R"(<userconfig>
    <screen_description_welcome>1</screen_description_welcome>
    <screen_description_lp_gamelist>1</screen_description_lp_gamelist>
    <screen_description_lp_newgame>1</screen_description_lp_newgame>
    <screen_description_lp_units>1</screen_description_lp_units>
    <screen_description_lp_clan>1</screen_description_lp_clan>
    <screen_description_lp_rank>1</screen_description_lp_rank>
    <screen_description_lp_location>1</screen_description_lp_location>
</userconfig>
)");
}

void ClientRun::SetConfigValue(const std::string& key, const std::string& value) {
  const std::string open = "<" + key + ">";
  const std::string close = "</" + key + ">";
  const size_t start = config_.find(open);
  // The closing tag is looked for from the opening tag on, so the two belong to the same element.
  const size_t end = start == std::string::npos ? std::string::npos : config_.find(close, start);
  if (end != std::string::npos) {
    // Only the text between the tags goes. For "<soundvolume>0.000000</soundvolume>" the tags'
    // starts lie 21 apart and the opening tag takes 13, which leaves 8 characters to replace.
    config_.replace(start + open.size(), end - start - open.size(), qlx::EscapeXml(value));
  } else {
    config_.insert(config_.rfind("</config>"), "\t" + open + qlx::EscapeXml(value) + close + "\n");
  }
  // The file is written anew from config_ at each call, so whatever the program itself saved there
  // in an earlier run is lost.
  WriteFile(storage_ + "/config.xml", config_);
}

std::string ClientRun::StorageText(const std::string& name) const {
  // A refused name and a missing file look alike to the caller: both give an empty text.
  return IsPlainFileName(name) ? ReadFileText(storage_ + "/" + name) : std::string();
}

std::string ClientRun::LogText() const { return ReadFileText(storage_ + "/log.txt"); }

std::string ClientRun::Transcript() const { return ReadFileText(artifacts_ + "/driver.log"); }

std::optional<JsonValue> ClientRun::Dump(const std::string& name) const {
  return JsonValue::Parse(ReadFileText(artifacts_ + "/" + name + ".json"));
}

std::string ClientRun::ArtifactText(const std::string& file) const {
  return ReadFileText(artifacts_ + "/" + file);
}

bool ClientRun::HasArtifact(const std::string& file) const { return fs::exists(artifacts_ + "/" + file); }

std::vector<testpeer::JournalEntry> ClientRun::Journal(const std::string& listener) const {
  std::vector<testpeer::JournalEntry> entries;
  for (const testpeer::JournalEntry& entry : servers_->Peer().Journal()) {
    // Keep-alives are left out so that a test's expected requests do not depend on how long the
    // program ran.
    if (entry.listener == listener && !entry.keepAlive) entries.push_back(entry);
  }
  return entries;
}

EnteredRequests ClientRun::RequestsAfterEntry(const EnteredRequestFilter& filter) const {
  constexpr uint16_t kEnterId = 103;
  constexpr uint16_t kLogoutId = 106;
  constexpr int64_t kEntryWaitMs = 20000;
  EnteredRequests found;
  const auto collect = [&] {
    // Each pass starts over from the whole journal, so requests found by an earlier pass are not
    // added twice.
    found = EnteredRequests();
    for (const testpeer::JournalEntry& entry : Journal("game")) {
      if (!entry.id) continue;
      // Every entry request is dropped from the result, but only the first one changes anything:
      // later requests stay in.
      if (*entry.id == kEnterId) {
        found.entered = true;
        continue;
      }
      if (!found.entered || (!filter.withLogout && *entry.id == kLogoutId)) continue;
      if (!filter.only.empty() &&
          std::find(filter.only.begin(), filter.only.end(), *entry.id) == filter.only.end())
        continue;
      found.requests.push_back(entry);
    }
    // With atLeast at 0 the first pass is enough and nothing is waited for.
    return found.requests.size() >= filter.atLeast;
  };
  while (!collect()) {
    // This counts the entries of all listeners, keep-alives included, so a wake-up may bring no
    // matching request and the loop then waits again.
    const size_t known = servers_->Peer().Journal().size();
    // When no further entry comes in time the loop gives up, and the result may hold fewer
    // requests than atLeast; callers compare what they got.
    if (!servers_->Peer().WaitForJournal(known + 1, kEntryWaitMs)) break;
  }
  return found;
}

std::string ClientRun::RequestLine(const testpeer::JournalEntry& entry) {
  // A request without a body keeps the separator, as in "106: " with its trailing space.
  return entry.IdText() + ": " + entry.bodyHex;
}

std::string ClientRun::HexOf(const std::string& text) {
  return testpeer::ToHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace qlx::test
