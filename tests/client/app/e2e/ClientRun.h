#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ChildProcess.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/JournalEntry.h"
#include "tools/testpeer/SignInScenario.h"

namespace qlx::test {

// Script lines from the login screen into the game: the peer's login typed, the first nick picked, and play
// pressed in the main menu (a step limit of 20 s).
inline constexpr char kTypedSignInAndPlay[] = R"(timeout 20000
wait_top LoginScreen 40000
click editlogin_holder
type "tester01"
click editpassword_holder
type "Pa55-fixture"
wait loginbutton enabled == true
click loginbutton
wait page3 shown == true
click nicklist#0
click selnickokbtn
wait_top MainMenuScreen 30000
click MainMenuScreen/playbutton
)";

// Script lines from the lobby into a pre-game room as its host, through the lobby scenario's chat cue
// (LobbyScenario::AddPreGameRoomCues).
inline constexpr char kIntoRoomAsHost[] = R"(wait_top LocationScreen 30000
wait messagelist text ~ "hello lobby"
click inputbox
type "/testpeer room host"
click saybutton
wait_top PreGameScreen 30000
)";

// Script lines from the login screen of a launcher start into the lobby: the first nick picked and play
// pressed in the main menu (a step limit of 20 s).
inline constexpr char kPickedNickIntoLobby[] = R"(timeout 20000
wait_top LoginScreen 40000
click nicklist#0
click selnickokbtn
wait_top MainMenuScreen 30000
click playbutton
wait_top LocationScreen 20000
)";

// A chat request's body as the journal shows it: the empty channel key, then the text in UTF-16, in hex.
inline std::string ChatRequestHex(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string hex;
  const auto byte = [&](uint32_t value) {
    hex += kHex[(value >> 4) & 0xF];
    hex += kHex[value & 0xF];
    hex += ' ';
  };
  byte(0);
  byte(0);
  byte(static_cast<uint32_t>(text.size() & 0xFF));
  byte(static_cast<uint32_t>(text.size() >> 8));
  for (const char c : text) {
    byte(static_cast<uint8_t>(c));
    byte(0);
  }
  hex.pop_back();
  return hex;
}

// The count of the program log's last "SceneGraph::~SceneGraph, node leaks: <n>" line; none without such a
// line or with a count that does not read.
std::optional<int32_t> NodeLeaksOf(const std::string& log);

// Which of the game server's requests after the lobby entry (103) a test reads.
struct EnteredRequestFilter {
  std::vector<uint16_t> only;  // these ids alone (empty: every id)
  bool withLogout = true;      // the logout (106) too
  // While fewer were collected, waits for each further journal entry (up to 20 s each): the last request
  // may still be on its way to the peer when the program has ended.
  size_t atLeast = 0;
};

// The game server's requests after the first lobby entry, in order, without the entries (103) themselves
// and without entries that carry no id.
struct EnteredRequests {
  bool entered = false;  // a 103 was seen
  std::vector<testpeer::JournalEntry> requests;
};

// One run of the real client program against in-process servers (the sign-in scenario or a scenario built
// on it), driven by a test script: a fresh storage folder with config.xml (windowed, 20 frames a second, the
// run's window size: 1024 × 768 by default), a private display of the size the config names, its own runtime
// folder, the program started in the source tree, and the artifacts (script, driver transcript, screenshots,
// dumps, log.txt) left in <build>/artifacts/e2e/<run>/, the run named "<Suite.Test>", or "<Suite.Test>@WxH"
// at another window size.
class ClientRun {
 public:
  // The run's artifacts folder is named after the current test; it is emptied first. The servers are the
  // sign-in scenario.
  ClientRun();
  // The same against the given scenario (a lobby or battle scenario, knobs set before Run), in a window of
  // the default size (or QLX_E2E_WINDOW's, "<width>x<height>", when it is set), or of the given size.
  explicit ClientRun(std::unique_ptr<testpeer::SignInScenario> scenario);
  ClientRun(std::unique_ptr<testpeer::SignInScenario> scenario, WindowSize size);
  ~ClientRun();

  // Whether the program was built beside the tests.
  static bool HasProgram();

  testpeer::SignInScenario& Servers() { return *servers_; }
  // The servers as the scenario type they were made as; a wrong type throws std::bad_cast.
  template <typename T>
  T& Scenario() {
    return dynamic_cast<T&>(*servers_);
  }

  // Seeding before Run. A plain file name only ("/", "\\" and ".." are refused): false and nothing
  // written. E.g. a nick's ".cfg", which reply 13 then loads.
  bool WriteStorageFile(const std::string& name, const std::string& text);
  // Seeds the nick's settings with the welcome and the lobby tabs' help popups already shown, so that none
  // covers the lobby.
  bool WriteLobbyHelpSeen(const std::string& nick);
  // Replaces the text of the config.xml element of that key, or adds the element before "</config>"; the
  // value is escaped as XML.
  void SetConfigValue(const std::string& key, const std::string& value);
  // A storage file's text (after the run, or as seeded); empty when it is missing or the name is refused.
  std::string StorageText(const std::string& name) const;
  // The arguments of a launcher start without login: "-am", "", "", "127.0.0.1" and the auth port.
  std::vector<std::string> LauncherArguments(const std::string& login = std::string()) const;

  // Writes the script, starts the program with the arguments and the extra environment ("NAME=value"),
  // and waits for its end (at most limitMs: only a hung program, under the test's own limit of 900 s). A run
  // that ends with 0 and whose log counts scene nodes left at the scene graph's end fails the test.
  platform::ProcessExit Run(const std::vector<std::string>& arguments, const std::string& script,
                            const std::vector<std::string>& environment = {}, uint32_t limitMs = 870000);

  // A step the test takes while the program runs: called once the program has started, before the run
  // waits for its end (e.g. a signal sent once the transcript shows a line).
  void SetWhileRunning(std::function<void(platform::ChildProcess& program)> step) {
    whileRunning_ = std::move(step);
  }

  const std::string& Artifacts() const { return artifacts_; }
  // "<Suite.Test>", or "<Suite.Test>@WxH" at a size other than the default that the test's name does not end
  // with: the artifacts folder's name and the run's key in the look baseline.
  const std::string& RunName() const { return runName_; }
  // The window size the run was made for (the config's, unless a test changes it).
  const WindowSize& Size() const { return size_; }
  // The storage folder's log.txt, as the program left it.
  std::string LogText() const;
  // The driver's transcript.
  std::string Transcript() const;
  // A dump the script wrote (<name>.json); none when it is missing or not JSON.
  std::optional<JsonValue> Dump(const std::string& name) const;
  bool HasArtifact(const std::string& file) const;
  // The text of an artifact; empty when it is missing.
  std::string ArtifactText(const std::string& file) const;
  // The servers' journal entries of one listener, in order.
  std::vector<testpeer::JournalEntry> Journal(const std::string& listener) const;
  // The game server's requests after the lobby entry that pass the filter.
  EnteredRequests RequestsAfterEntry(const EnteredRequestFilter& filter = {}) const;
  // A request as "<id>: <body hex>".
  static std::string RequestLine(const testpeer::JournalEntry& entry);

  // The UTF-8 bytes of a text as the journal shows them ("74 65 ...").
  static std::string HexOf(const std::string& text);

 private:
  WindowSize size_;
  std::string runName_;
  std::string artifacts_;
  std::string storage_;
  std::string config_;
  std::unique_ptr<testpeer::SignInScenario> servers_;
  std::function<void(platform::ChildProcess&)> whileRunning_;
};

}  // namespace qlx::test
