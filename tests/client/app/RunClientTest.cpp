// The client program run as a process: without a window (the starts that end before the engine) and under
// the display (suites ...Gl).
#include "client/app/RunClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "platform/LockFile.h"
#include "tests/support/ReadFileText.h"
#include "tools/testpeer/WebListener.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// Real time a started client may take to reach a line or to end: a guard against hangs, far above any start
// on a loaded machine; the waits end as soon as their event comes.
constexpr int32_t kClientLimitMs = 180000;
using ExitKind = platform::ProcessExit::Kind;

// TMPDIR, XDG_CONFIG_HOME and, further down, XDG_RUNTIME_DIR must be set for the test run: their
// values are taken without a fallback.
fs::path RunTemporary() { return fs::path(*platform::GetEnv("TMPDIR")); }
fs::path ConfigHome() { return fs::path(*platform::GetEnv("XDG_CONFIG_HOME")); }
// The log lies below the configuration home, so two copies started with different homes can be
// told apart by their logs.
fs::path LogOf(const fs::path& configHome) { return configHome / "Pelwin" / "Marlek" / "log.txt"; }
// Made absolute because the client runs in the source folder, where a path relative to the test's
// own folder would lead elsewhere.
fs::path LoaderStub() { return fs::absolute(QLX_LOADER_STUB); }

// One run of the program in the source tree, with its storage below `configHome`.
platform::ChildProcess StartClient(const std::vector<std::string>& arguments,
                                   std::vector<std::string> environment, const fs::path& configHome,
                                   const std::string& program = QLX_CLIENT_PROGRAM) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  environment.push_back("XDG_CONFIG_HOME=" + configHome.string());
  // Read by AddressSanitizer builds alone: no leak report at exit, which could change the exit
  // code, and at most 64 MB of freed memory held back per process.
  environment.push_back("ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64");
  return platform::ChildProcess::Spawn(argv, environment, std::string(),
                                       platform::GetEnv("QLX_SOURCE_DIR").value_or("."));
}

// A windowed 1024×768 configuration in the storage below `configHome`.
void WriteWindowedConfig(const fs::path& configHome) {
  // Must stay the folder that LogOf names, as the client keeps its configuration and its log
  // together.
  const fs::path storage = configHome / "Pelwin" / "Marlek";
  fs::create_directories(storage);
  std::ofstream(storage / "config.xml")
      << "<config><language>English</language><maxfps>60</maxfps><fullscreen>0</fullscreen>"
         "<windowwidth>1024</windowwidth><windowheight>768</windowheight><languagedetected>1</"
         "languagedetected>"
         "<resolutiondetected>1</resolutiondetected></config>";
}

TEST(RunClientProcess, WithoutALauncherSwitchItStartsTheLoaderAndEnds) {
  const fs::path marker = RunTemporary() / "marker";
  // No arguments, an unknown switch, and five arguments, as many as a full "-a" start has, of 40
  // and then 10000 characters each: neither the count nor the length may pass for a launcher's
  // start.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"-x", "tester01"},
      {std::string(40, 'a'), std::string(40, 'b'), std::string(40, 'c'), std::string(40, 'd'),
       std::string(40, 'e')},
      {std::string(10000, 'a'), std::string(10000, 'b'), std::string(10000, 'c'), std::string(10000, 'd'),
       std::string(10000, '9')},
  };
  for (const auto& arguments : cases) {
    // A marker left by the round before would satisfy the wait below without any loader having
    // started.
    fs::remove(marker);
    platform::ChildProcess client = StartClient(
        arguments, {"QLX_LOADER_PATH=" + LoaderStub().string(), "QLX_LOADER_MARKER=" + marker.string()},
        ConfigHome());
    const platform::ProcessExit exit = client.Wait(kClientLimitMs);
    EXPECT_EQ(exit.kind, ExitKind::Exited) << arguments.size();
    EXPECT_EQ(exit.code, 0) << arguments.size();
    std::string text;
    // The loader is a process of its own and may write its marker after the client has ended, so
    // the line is waited for. It names the folder the loader runs in, which must be the loader's
    // own.
    EXPECT_EQ(test::WaitForFileLine(marker, "started in ", text, kClientLimitMs),
              LoaderStub().parent_path().string());
    const std::string log = test::ReadFileText(LogOf(ConfigHome()));
    EXPECT_NE(log.find("##CrashOrigin[Marlek Client]"), std::string::npos);
    EXPECT_NE(log.find("Storage path is: " + (ConfigHome() / "Pelwin" / "Marlek").string()),
              std::string::npos);
    EXPECT_NE(log.find("Launching loaderstub. Return code: 0"), std::string::npos) << log;
  }
}

// Whether the process waits for a file lock that another one holds (a "->" line of /proc/locks); polls
// until it does or the safety limit passes.
bool WaitUntilWaitingForALock(int32_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The table is read before the time is checked, so even a limit of zero gets one look.
  do {
    // Opened anew in each round, because the kernel writes out the current locks when the file is
    // read.
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      std::istringstream words(line);
      // Splitting the sample line below at blanks gives "1:", "->", "FLOCK", "ADVISORY", "WRITE"
      // and the process id as fields 0 to 5. The line of a lock's holder has no arrow, so its
      // field 1 is the lock's type and it does not match.
      std::vector<std::string> fields{std::istream_iterator<std::string>(words), {}};
      // "1: -> FLOCK  ADVISORY  WRITE <pid> <device:inode> 0 EOF"
      if (fields.size() > 5 && fields[1] == "->" && fields[5] == std::to_string(pid)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

// The password argument is readable by every local user: it is gone from the command line before the start
// reaches its instance lock (held here, so the program waits there as long as the test needs).
TEST(RunClientProcess, ThePasswordLeavesTheCommandLineFirstOfAll) {
  // This must be the very file the client locks at its start; with another name the client would
  // run on and the wait below would fail.
  const fs::path guard = fs::path(*platform::GetEnv("XDG_RUNTIME_DIR")) / "x9Ytrt_MarlekCore.guard";
  // The second argument already has the form of a hash, 32 hexadecimal digits, so both columns
  // hold the same text. For the first, neither the password nor its hash may show.
  const struct {
    std::string argument;
    std::string hash;
  } cases[] = {
      {"Pa55-fixture", "2F26B15D5F3EA2157D4E9A07B7AF993E"},
      {"0123456789ABCDEF0123456789abcdef", "0123456789ABCDEF0123456789abcdef"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.argument);
    // Declared before the client and so destroyed after it; each round takes the lock afresh.
    platform::ExclusiveLockFile held;
    ASSERT_EQ(held.Acquire(guard.string()), 0);
    platform::ChildProcess client =
        StartClient({"-a", "tester01", row.argument, "127.0.0.1", "12101"}, {}, ConfigHome());
    ASSERT_TRUE(client.Started());
    // The command line is read only once the client waits at the lock: a read before that could
    // still find the password and fail by chance.
    ASSERT_TRUE(WaitUntilWaitingForALock(client.Pid(), std::chrono::seconds(60)));
    const std::string commandLine = test::ReadFileText("/proc/" + std::to_string(client.Pid()) + "/cmdline");
    // The login must still be there. Without this check an empty command line, as of a process
    // that has ended, would pass the two checks for absence below.
    EXPECT_NE(commandLine.find("tester01"), std::string::npos) << "the program's own command line";
    EXPECT_EQ(commandLine.find(row.argument), std::string::npos);
    EXPECT_EQ(commandLine.find(row.hash), std::string::npos);
  }
}

TEST(RunClientProcess, ALauncherThatStaysKeepsTheClientFromStarting) {
  const fs::path output = RunTemporary() / "launcher.txt";
  platform::ChildProcess launcher = platform::ChildProcess::Spawn({QLX_LAUNCHER_STUB}, {}, output.string());
  std::string text;
  // The stub writes "held" once it is in place; a client started sooner might find no launcher to
  // wait for.
  ASSERT_TRUE(test::WaitForFileLine(output, "held", text, kClientLimitMs));
  const auto start = std::chrono::steady_clock::now();
  platform::ChildProcess client = StartClient({"-a"}, {}, ConfigHome());
  const platform::ProcessExit exit = client.Wait(kClientLimitMs);
  EXPECT_EQ(exit.kind, ExitKind::Exited);
  EXPECT_EQ(exit.code, 255);
  // The client has to give the launcher at least two and a half seconds to go away before it gives
  // up. The upper bound is the limit of the wait above.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  // The client gives up before it has opened its log.
  EXPECT_FALSE(fs::exists(LogOf(ConfigHome())));
}

TEST(RunClientProcess, AnUpdatedLoaderBesideTheProgramReplacesTheOldOneAndStartsInsteadOfTheGame) {
  const fs::path game = RunTemporary() / "game";
  fs::create_directories(game);
  // The new loader is looked for beside the program, so the test runs a copy in a folder of its
  // own. copy_file carries the permissions over, which keeps both copies executable.
  fs::copy_file(QLX_CLIENT_PROGRAM, game / "marlek-client");
  // The loader's name with a dash at its end marks the new version waiting to take the old one's
  // place.
  fs::copy_file(LoaderStub(), game / "marlek-");
  std::ofstream(game / "marlek") << "the old loader";
  const fs::path marker = RunTemporary() / "marker";
  // "-a" would normally lead into the game, so a started loader shows that the update comes first.
  platform::ChildProcess client = StartClient(
      {"-a"}, {"QLX_LOADER_PATH=" + (game / "marlek").string(), "QLX_LOADER_MARKER=" + marker.string()},
      ConfigHome(), (game / "marlek-client").string());
  const platform::ProcessExit exit = client.Wait(kClientLimitMs);
  EXPECT_EQ(exit.kind, ExitKind::Exited);
  EXPECT_EQ(exit.code, 0);
  std::string text;
  EXPECT_EQ(test::WaitForFileLine(marker, "started in ", text, kClientLimitMs), game.string());
  EXPECT_FALSE(fs::exists(game / "marlek-"));
  // The old loader was a text of 14 bytes, so the stub's size shows that the new file took its
  // place.
  EXPECT_EQ(fs::file_size(game / "marlek"), fs::file_size(LoaderStub()));
  const std::string log = test::ReadFileText(LogOf(ConfigHome()));
  EXPECT_NE(log.find("* Renaming: " + (game / "marlek-").string() + " => " + (game / "marlek").string() +
                     ", success: true err:0"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("* Loader updated: need restart."), std::string::npos);
  EXPECT_NE(log.find("Launching marlek. Return code: 0"), std::string::npos);
}

TEST(RunClientProcess, AHostileRuntimeFolderStartsWithoutLocks) {
  const fs::path open = RunTemporary() / "open";
  fs::create_directory(open);
  // Open to every user. With replace the mode is set exactly, whatever the umask took away when
  // the folder was made.
  fs::permissions(open, fs::perms::all, fs::perm_options::replace);
  fs::create_directory_symlink(open, RunTemporary() / "link");
  const fs::path marker = RunTemporary() / "marker";
  // The link leads to the same open folder, so the one check for emptiness at the end of a round
  // serves both paths.
  for (const fs::path& runtime : {open, RunTemporary() / "link"}) {
    fs::remove(marker);
    platform::ChildProcess client =
        StartClient({},
                    {"XDG_RUNTIME_DIR=" + runtime.string(), "QLX_LOADER_PATH=" + LoaderStub().string(),
                     "QLX_LOADER_MARKER=" + marker.string()},
                    ConfigHome());
    const platform::ProcessExit exit = client.Wait(kClientLimitMs);
    EXPECT_EQ(exit.kind, ExitKind::Exited) << runtime;
    EXPECT_EQ(exit.code, 0) << runtime;
    std::string text;
    EXPECT_TRUE(test::WaitForFileLine(marker, "started in ", text, kClientLimitMs)) << runtime;
    EXPECT_TRUE(fs::is_empty(open)) << "no lock file in a hostile folder";
  }
}

TEST(RunClientProcessGl, ASecondCopyWithOneCopyOnlyActivatesTheFirstAndEnds) {
  // Each copy gets a home and thus a log of its own, while the runtime folder, where the instance
  // lock lies, is left the same for both.
  const fs::path firstHome = RunTemporary() / "first";
  WriteWindowedConfig(firstHome);
  platform::ChildProcess first = StartClient({"-a", "tester01", "", "127.0.0.1", "12101"}, {}, firstHome);
  std::string text;
  // The first copy must be well into its start before the second one comes, or the second might
  // find nobody to activate.
  ASSERT_TRUE(test::WaitForLineWith(LogOf(firstHome), " * Auth. server: ", text, kClientLimitMs)) << text;
  const fs::path secondHome = RunTemporary() / "second";
  platform::ChildProcess second = StartClient({"-A", "tester01", "", "127.0.0.1", "12101"}, {}, secondHome);
  const platform::ProcessExit exit = second.Wait(kClientLimitMs);
  EXPECT_EQ(exit.kind, ExitKind::Exited);
  EXPECT_EQ(exit.code, 0);
  // No log of its own: the second copy ends before it opens one, which is also why it needs no
  // configuration.
  EXPECT_FALSE(fs::exists(LogOf(secondHome)));
  EXPECT_TRUE(test::WaitForLineWith(LogOf(firstHome), "InstanceLock: activated by another copy", text,
                                    kClientLimitMs))
      << text;
}

TEST(RunClientProcessGl, CopiesThatAllowOthersRunSideBySide) {
  const fs::path firstHome = RunTemporary() / "first";
  const fs::path secondHome = RunTemporary() / "second";
  WriteWindowedConfig(firstHome);
  WriteWindowedConfig(secondHome);
  platform::ChildProcess first = StartClient({"-am", "tester01", "", "127.0.0.1", "12101"}, {}, firstHome);
  std::string text;
  ASSERT_TRUE(test::WaitForLineWith(LogOf(firstHome), " * Auth. server: ", text, kClientLimitMs)) << text;
  platform::ChildProcess second = StartClient({"-am", "tester01", "", "127.0.0.1", "12101"}, {}, secondHome);
  ASSERT_TRUE(test::WaitForLineWith(LogOf(secondHome), " * Auth. server: ", text, kClientLimitMs)) << text;
  EXPECT_EQ(test::ReadFileText(LogOf(firstHome)).find("InstanceLock: activated"), std::string::npos);
  // A wait of 0 ms only asks for the state: TimedOut means that the process has not ended.
  EXPECT_EQ(first.Wait(0).kind, ExitKind::TimedOut) << "the first copy still runs";
  EXPECT_EQ(second.Wait(0).kind, ExitKind::TimedOut) << "the second copy still runs";
}

// The language names an icon file before the first screen exists: it loads at once, with no error first.
TEST(RunClientProcessGl, TheLanguagesIconsLoadWithoutAnErrorFirst) {
  WriteWindowedConfig(ConfigHome());
  platform::ChildProcess client = StartClient({"-a", "tester01", "", "127.0.0.1", "12101"}, {}, ConfigHome());
  std::string text;
  ASSERT_TRUE(test::WaitForLineWith(LogOf(ConfigHome()), " * Auth. server: ", text, kClientLimitMs)) << text;
  // Read after the server line has appeared, so the checks for absence below cover the start up to
  // that point and not a log that is still empty.
  const std::string log = test::ReadFileText(LogOf(ConfigHome()));
  EXPECT_NE(log.find("Loaded icons: /-gui/icons.xml. Total: "), std::string::npos) << log;
  EXPECT_EQ(log.find("Unable to load icons"), std::string::npos) << log;
  EXPECT_EQ(log.find("IconManager::Load: no resource repository yet"), std::string::npos) << log;
}

TEST(RunClientProcessGl, WithoutAServerAddressTheStartFails) {
  // The port is noted while the listener holds it and used after the block has closed it, so a
  // connection is refused at once instead of running into a timeout.
  uint16_t closedPort = 0;
  {
    testpeer::WebListener web;  // a loopback port that nobody listens on once it is gone
    closedPort = web.Port();
  }
  WriteWindowedConfig(ConfigHome());
  // Without a host and port among the arguments the client asks the address file's URL, which is
  // turned to the closed port here.
  platform::ChildProcess client = StartClient(
      {"-a", "tester01"},
      {"QLX_ADDRESS_FILE_URL=http://127.0.0.1:" + std::to_string(closedPort) + "/platform/authserverip.conf"},
      ConfigHome());
  const platform::ProcessExit exit = client.Wait(kClientLimitMs);
  EXPECT_EQ(exit.kind, ExitKind::Exited);
  EXPECT_EQ(exit.code, 255);
  const std::string log = test::ReadFileText(LogOf(ConfigHome()));
  EXPECT_NE(log.find("Detecting authorization server address..."), std::string::npos) << log;
  EXPECT_NE(log.find("Unable to detect authorization server address"), std::string::npos) << log;
}

}  // namespace
}  // namespace qlx
