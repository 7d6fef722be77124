/*
 * Runs the client's start and end steps one by one against real files, environment variables and a
 * local web listener, and reads their effect from return values, the recorded log and the shared
 * singletons. Because singletons and environment outlive a single test, the tests unset the
 * variables they set, and two of them reset the singletons for each row. The login tests go the
 * whole way from an argument vector through ClientArguments and LauncherLogin to the host, port
 * and password hash that the network clients hold.
 */
#include "client/app/StartupSteps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/app/ClientArguments.h"
#include "client/net/AutorizationClient.h"
#include "client/net/GameClient.h"
#include "client/net/LauncherLogin.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/link/LinkHandler.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/scene/node/NodeCounters.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "platform/Environment.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/WebListener.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// Owns a writable argument vector like the one main receives. The pointers lead into the strings'
// own buffers, so a wipe through them shows in texts. Neither vector may change after
// construction, and a copy would still point into the original's strings.
struct StepsArgv {
  explicit StepsArgv(std::vector<std::string> arguments) : texts(std::move(arguments)) {
    // Walks the member by reference: the parameter has been moved from by now, and a loop copy
    // would leave pointers to strings that die with each pass.
    for (std::string& text : texts) pointers.push_back(text.data());
  }
  // The count travels with the pointers, which have no closing null entry as main's argv does.
  ClientArguments Split() { return ClientArguments(static_cast<int>(pointers.size()), pointers.data()); }
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

// TMPDIR must be set for these tests, since the value is taken without a fallback.
fs::path StepsTemporary() { return fs::path(*platform::GetEnv("TMPDIR")); }

// Links whose objects each hold one node.
class NodeLinkHandler : public LinkHandler {
 public:
  NodeLinkHandler() : LinkHandler(1) {}
  IntrusivePtr<TextObject> CreateTextObject(const std::vector<std::u16string>&,
                                            const TextStyle& style) override {
    // A fresh node for each object raises the live node count, which the shut-down test compares
    // before and after.
    return MakeIntrusive<TextObject>(MakeIntrusive<SceneNode>(), style.text, true, Vector2f());
  }
  bool HandleEvent(const std::vector<std::u16string>&, int32_t) override { return false; }
};

// Only zero and values above 100 are replaced. Negative values pass unchanged, as the row with -5
// shows.
TEST(StartupSteps, AFrameCapOfZeroOrAboveAHundredBecomesAHundred) {
  const struct {
    int32_t cap;
    int32_t clamped;
  } cases[] = {{0, 100}, {150, 100}, {101, 100}, {100, 100}, {60, 60}, {1, 1}, {-5, -5}};
  for (const auto& row : cases) EXPECT_EQ(startup::ClampFrameCap(row.cap), row.clamped) << row.cap;
}

// The same limit seen through the whole path: each row writes a config.xml into a folder of its
// own, PrepareConfig reads it, and the shared Config then holds the clamped value. The stored 150
// ends as 100, the stored -5 stays.
TEST(StartupSteps, TheConfigurationIsClampedWhenItIsMade) {
  const struct {
    const char* stored;
    int32_t maxfps;
  } cases[] = {{"0", 100}, {"150", 100}, {"-5", -5}, {"30", 30}};
  for (const auto& row : cases) {
    const fs::path storage = StepsTemporary() / (std::string("storage") + row.stored);
    fs::create_directories(storage);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // PrepareConfig reads it.
    std::ofstream(storage / "config.xml") << "<config><maxfps>" << row.stored << "</maxfps></config>";
    // Has to come before PrepareConfig, which finds config.xml through this folder.
    Core::Instance().SetStorageFolder(Utf8ToWide(storage.string() + "/"));
    startup::PrepareConfig();
    EXPECT_EQ(Config::Instance().maxfps, row.maxfps) << row.stored;
    ResetSingletonsForTest();  // the configuration saves into the temporary storage
  }
}

TEST(StartupSteps, TheLoaderIsAnAbsolutePathAndNamedByItsFile) {
  // Needs QLX_LOADER_PATH to be unset when the test starts.
  EXPECT_EQ(startup::LoaderPath(), "");
  EXPECT_EQ(startup::LoaderName(""), u"marlek");
  const struct {
    std::string variable;
    std::string path;
    std::u16string name;
  } cases[] = {
      {"/opt/game/marlek", "/opt/game/marlek", u"marlek"},
      {"/opt/game/Loader.bin", "/opt/game/Loader.bin", u"Loader.bin"},
      {"relative/marlek", "", u"marlek"},
      {"marlek", "", u"marlek"},
  };
  for (const auto& row : cases) {
    // A new recording for each row, so that a complaint logged by an earlier row cannot count for
    // this one.
    auto log = AttachRecordingLog();
    platform::SetEnv("QLX_LOADER_PATH", row.variable);
    EXPECT_EQ(startup::LoaderPath(), row.path) << row.variable;
    // The name is taken from the accepted path, not from the raw variable. For relative/marlek the
    // path is empty, and marlek is then the fallback name, not the last part of the variable.
    EXPECT_EQ(startup::LoaderName(startup::LoaderPath()), row.name) << row.variable;
    EXPECT_EQ(log->HasLine("startup::LoaderPath: QLX_LOADER_PATH is not an absolute path"), row.path.empty());
  }
  platform::UnsetEnv("QLX_LOADER_PATH");
}

// Starts a real child program, which reports its working folder through the marker file. The
// second launch has an empty path and logs -1 under the fallback name.
TEST(StartupSteps, TheLoaderStartsInItsFolderAndIsLogged) {
  const fs::path stub =
      fs::path(platform::GetEnv("QLX_BINARY_DIR").value_or("build")) / "tests" / "loaderstub";
  const fs::path marker = StepsTemporary() / "marker";
  // Set before the launch, because a child process takes its environment from its parent when it
  // starts.
  platform::SetEnv("QLX_LOADER_MARKER", marker.string());
  auto log = AttachRecordingLog();
  // The fallback folder build is relative, so the path is made absolute here and in the same way
  // for the expected folder below.
  GameClient::Instance().SetLoaderPath(fs::absolute(stub).string());
  startup::LaunchLoader();
  EXPECT_TRUE(log->HasLine("Launching loaderstub. Return code: 0"));
  std::string text;
  // The return code only tells that the start worked. The line is awaited because the child writes
  // it in its own time.
  EXPECT_EQ(test::WaitForFileLine(marker, "started in ", text, 20000),
            fs::absolute(stub).parent_path().string());
  GameClient::Instance().SetLoaderPath("");
  startup::LaunchLoader();
  EXPECT_TRUE(log->HasLine("Launching marlek. Return code: -1"));
  platform::UnsetEnv("QLX_LOADER_MARKER");
}

TEST(StartupSteps, AttachesEveryPackThatOpensAndCountsThem) {
  const fs::path folder = StepsTemporary() / "package";
  fs::create_directories(folder / "more");
  // copy_file throws when the target exists, so the test needs a fresh temporary folder.
  fs::copy_file("data/package/sample.paq", folder / "more" / "sample.paq");
  std::ofstream(folder / "broken.paq") << "not a zip";
  std::ofstream(folder / "notes.txt") << "not a pack";
  auto log = AttachRecordingLog();
  QlxEngine::Instance(true);
  EXPECT_EQ(startup::AttachPacks(Utf8ToWide(folder.string())), 1);
  // The message joins folder and file name with a backslash, also where the platform's own
  // separator is a slash.
  EXPECT_TRUE(log->HasLine("Cannot attach resource package: " + folder.string() + "\\broken.paq"));
  EXPECT_TRUE(log->HasLine("Packages loaded: 1"));
  // A folder that does not exist is no error: it gives 0 packs and still logs the total.
  EXPECT_EQ(startup::AttachPacks(Utf8ToWide((StepsTemporary() / "none").string())), 0);
  EXPECT_TRUE(log->HasLine("Packages loaded: 0"));
}

TEST(StartupSteps, TheAddressFileUrlIsBuiltInUnlessOverridden) {
  EXPECT_EQ(startup::AddressFileUrl(), "http://127.0.0.1/platform/authserverip.conf");
  platform::SetEnv("QLX_ADDRESS_FILE_URL", "http://127.0.0.1:8080/a.conf");
  // The variable is read on each call, not kept from the first one, so the new address holds at
  // once.
  EXPECT_EQ(startup::AddressFileUrl(), "http://127.0.0.1:8080/a.conf");
  platform::UnsetEnv("QLX_ADDRESS_FILE_URL");
}

TEST(StartupSteps, TheLoginTakesTheServerFromTheArgumentsElseFromTheAddressFile) {
  testpeer::WebListener web;
  ASSERT_NE(web.Port(), 0);
  web.SetBody("/platform/authserverip.conf", "127.0.0.1\r\n12345\r\n");
  // One line only: without a port the file as a whole gives no server.
  web.SetBody("/short.conf", "127.0.0.1\r\n");
  const std::string base = "http://127.0.0.1:" + std::to_string(web.Port());
  const struct {
    std::string host;
    std::string port;
    std::string file;
    bool found;
    std::string server;
  } cases[] = {
      {"127.0.0.1", "5555", "/missing", true, "127.0.0.1:5555"},
      {"", "5555", "/platform/authserverip.conf", true, "127.0.0.1:12345"},
      {"127.0.0.1", "0", "/platform/authserverip.conf", true, "127.0.0.1:12345"},
      {"", "", "/missing", false, ""},
      {"", "", "/short.conf", false, ""},
  };
  // The first row still succeeds with this status, which shows that complete arguments need no
  // address file.
  web.SetStatus("/missing", 404);
  for (const auto& row : cases) {
    platform::SetEnv("QLX_ADDRESS_FILE_URL", base + row.file);
    auto log = AttachRecordingLog();
    // The order is fixed: program, switch, login, password, host, port. The empty password keeps
    // its place so that host and port stay at positions 4 and 5.
    StepsArgv argv({"marlek-client", "-a", "tester01", "", row.host, row.port});
    LauncherLogin launcherLogin("tester01", nullptr);
    EXPECT_EQ(startup::PrepareLogin(argv.Split(), launcherLogin), row.found)
        << row.host << ":" << row.port << row.file;
    EXPECT_EQ(log->HasLine(" * Auth. server: " + row.server), row.found) << row.server;
    EXPECT_EQ(log->HasLine("Unable to detect authorization server address"), !row.found) << row.file;
    // The authorization client is shared by the rows, so its values tell something about this row
    // only when a server was found.
    if (row.found) {
      const AutorizationClient& authorization = AutorizationClient::Instance();
      EXPECT_EQ(authorization.GetHost() + ":" + std::to_string(authorization.GetPort()), row.server);
      EXPECT_EQ(GameClient::Instance().GetLoginData().login, "tester01");
    }
  }
  platform::UnsetEnv("QLX_ADDRESS_FILE_URL");
}

// A host or port argument that the address file would not pass counts as missing: the address file gives
// both, after one line for each failing argument.
TEST(StartupSteps, HostAndPortArgumentsPassTheAddressFilesChecks) {
  testpeer::WebListener web;
  ASSERT_NE(web.Port(), 0);
  web.SetBody("/platform/authserverip.conf", "127.0.0.1\r\n12345\r\n");
  platform::SetEnv("QLX_ADDRESS_FILE_URL",
                   "http://127.0.0.1:" + std::to_string(web.Port()) + "/platform/authserverip.conf");
  // The longest host that passes; a later row adds one letter and is refused at 254.
  const std::string longest = std::string(249, 'a') + ".com";  // 253 characters
  const struct {
    std::string host;
    // Passes as bare digits from 1 to 65535. A sign, a leading space or a trailing letter fails,
    // and 99999999999 must not wrap around into the range.
    std::string port;
    // The port 12345 can only come from the address file, as no row passes it, so it shows which
    // source was used.
    std::string server;
    // Each flag stands for a log line of its own. The row with a:b and 70000 sets both, so a bad
    // host does not keep the port from being checked.
    bool badHost;
    bool badPort;
  } cases[] = {
      {"127.0.0.1", "5555", "127.0.0.1:5555", false, false},
      {"auth-1.example", "1", "auth-1.example:1", false, false},
      {"127.0.0.1", "65535", "127.0.0.1:65535", false, false},
      {longest, "5555", longest + ":5555", false, false},
      {"127.0.0.1", "70000", "127.0.0.1:12345", false, true},
      {"127.0.0.1", "65536", "127.0.0.1:12345", false, true},
      {"127.0.0.1", "99999999999", "127.0.0.1:12345", false, true},
      {"127.0.0.1", "-1", "127.0.0.1:12345", false, true},
      {"127.0.0.1", "0", "127.0.0.1:12345", false, true},
      {"127.0.0.1", "55x", "127.0.0.1:12345", false, true},
      {"127.0.0.1", " 5555", "127.0.0.1:12345", false, true},
      {"127.0.0.1", "+5555", "127.0.0.1:12345", false, true},
      {"host name", "5555", "127.0.0.1:12345", true, false},
      {"a/b", "5555", "127.0.0.1:12345", true, false},
      {"h\xC3\xB6st", "5555", "127.0.0.1:12345", true, false},
      {longest + "m", "5555", "127.0.0.1:12345", true, false},
      {"a:b", "70000", "127.0.0.1:12345", true, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.host.substr(0, 20) + " " + row.port);
    auto log = AttachRecordingLog();
    StepsArgv argv({"marlek-client", "-a", "tester01", "", row.host, row.port});
    LauncherLogin launcherLogin("tester01", nullptr);
    EXPECT_TRUE(startup::PrepareLogin(argv.Split(), launcherLogin));
    EXPECT_TRUE(log->HasLine(" * Auth. server: " + row.server));
    EXPECT_EQ(log->HasLine("startup::PrepareLogin: the host argument is not a host name"), row.badHost);
    EXPECT_EQ(log->HasLine("startup::PrepareLogin: the port argument is not a port number"), row.badPort);
    const AutorizationClient& authorization = AutorizationClient::Instance();
    EXPECT_EQ(authorization.GetHost() + ":" + std::to_string(authorization.GetPort()), row.server);
  }
  platform::UnsetEnv("QLX_ADDRESS_FILE_URL");
}

TEST(StartupSteps, ThePasswordArgumentBecomesTheHashAndIsWiped) {
  const struct {
    // Text of 32 hex digits is taken as the finished hash with its case kept, the 40 letters are
    // hashed to 32 upper-case hex digits, and an empty password leaves the hash empty.
    std::string password;
    std::string hash;
  } cases[] = {
      {"0123456789ABCDEF0123456789abcdef", "0123456789ABCDEF0123456789abcdef"},
      {std::string(40, 'p'), "92D2A910411DFDC344478C1A890A7A4F"},
      {"", ""},
  };
  testpeer::WebListener web;
  for (const auto& row : cases) {
    // The login data lives in a singleton, so without the reset the previous row's hash could pass
    // for this one's.
    ResetSingletonsForTest();
    StepsArgv argv({"marlek-client", "-am", "", row.password, "127.0.0.1", std::to_string(web.Port())});
    const ClientArguments arguments = argv.Split();
    LauncherLogin launcherLogin(arguments.Get(2), arguments.GetBytes(3));
    // The string keeps its length and only its characters turn to zero bytes. The check sees this
    // because texts shares its memory with the pointers given to ClientArguments.
    EXPECT_EQ(std::string(argv.texts[3].size(), '\0'), argv.texts[3])
        << "the argument's bytes are wiped at once";
    EXPECT_TRUE(startup::PrepareLogin(arguments, launcherLogin));
    const LoginData& data = GameClient::Instance().GetLoginData();
    EXPECT_EQ(data.GetPasswordHash(), row.hash) << row.password.size();
    EXPECT_FALSE(launcherLogin.HasSecret()) << "the holder's copy is wiped once applied";
  }
}

TEST(StartupSteps, TheShutDownEndsTheSoundBeforeTheEngineAndAnswersCoresExitCode) {
  SoundManager::Instance();
  QlxEngine::Instance(true);
  // Stores 3 as the exit code, which ShutDown hands back at the end.
  Core::Instance().Shutdown(3);
  auto log = AttachRecordingLog();
  EXPECT_EQ(startup::ShutDown(), 3);
  // Peek looks without creating. Instance would make a new manager and hide that the old one is
  // gone.
  EXPECT_EQ(SoundManager::Peek(), nullptr);
  // With false the call does not create an engine, so an empty answer shows that it has gone.
  EXPECT_FALSE(QlxEngine::Instance(false));
  ASSERT_FALSE(log->lines.empty());
  EXPECT_EQ(log->lines.back().text, "* Application Shutdown");
}

// The game client and the link manager outlive the scene graph: a unit's rifle keeps its prototype's
// picture after the repository has gone, as at the program's end, and a built link keeps its node.
TEST(StartupSteps, TheShutDownLeavesNoNodeOfTheSessionsItemsOrLinks) {
  // The count covers the whole process, so the test compares with its own start and not with zero.
  const int32_t before = GetLiveNodeCount();
  PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
  auto backpack = MakeIntrusive<GameContainer>(7701, 12);
  auto rifle = MakeIntrusive<Stuff>();
  rifle->SetPrototype(50001);
  rifle->id = 9001;
  // Without a prototype from the loaded folder the item would keep no picture, and the test would
  // prove nothing.
  ASSERT_TRUE(rifle->prototype);
  backpack->Add(rifle);
  // Drops the test's own reference; otherwise the rifle and the nodes it keeps would outlive
  // ShutDown and spoil the last comparison.
  rifle = nullptr;
  GameClient::Instance().SetUnitContainer(0, std::move(backpack));
  Singleton<PrototypeRepository>::Destroy();
  LinkManager::Instance().RegisterHandler(u"node", MakeIntrusive<NodeLinkHandler>());
  // The word before the bar, node, picks the handler registered just above.
  ASSERT_TRUE(LinkManager::Instance().CreateLink(TextStyle(u":node|x}", nullptr, 0xFFFFFFFFu, 0xFF000000u)));
  // At least one node for the picture and one for the link must be alive here, or the final
  // comparison could pass with nothing built.
  EXPECT_GE(GetLiveNodeCount(), before + 2);
  startup::ShutDown();
  EXPECT_EQ(GetLiveNodeCount(), before);
}

}  // namespace
}  // namespace qlx
