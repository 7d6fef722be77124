/*
 * Runs the client through a typed sign-in to the main menu twice: one run quits with the menu's
 * button, the other is ended by a termination signal. The script drives the screens and checks
 * what they show. Once Run has returned, the test judges the exit code, the requests in the peers'
 * journals, the client's log and the files the script left. The signal run also reads the
 * transcript while the client is still running, to find the moment for its signal.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ChildProcess.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"

namespace qlx::test::e2e_login_main_menu_test {
namespace {

using testpeer::SignInScenario;

// Bare names are components of the top screen.
constexpr char kScript[] =
    R"(# Log in on the login page, pick the first nick, reach the main menu and quit there.
timeout 20000
wait_top LoginScreen 40000
expect loginbutton enabled == false
click editlogin_holder
type "tester01"
click editpassword_holder
type "Pa55-fixture"
wait loginbutton enabled == true
screenshot login
click loginbutton
wait page3 shown == true
wait nicklist items == 2
expect nicklist item[0].text ~ "Alpha1"
screenshot nicklist
dump nicklist
click nicklist#0
click selnickokbtn
wait_top MainMenuScreen 30000
wait welcometext text ~ "Alpha1"
expect menublock shown == true
expect cashvalue text ~ "1500"
frames 5
screenshot mainmenu
dump mainmenu
click quitbutton
frames 600
exit 9
)";

// Searches the body as text, so the hex must have the same spacing and letter case as the
// journal's. An empty hex is found in every body: a call with 106 and "" asks only whether a
// request with that id came. Entries without an id are passed over.
bool JournalHas(const std::vector<testpeer::JournalEntry>& entries, uint16_t id, const std::string& hex) {
  for (const testpeer::JournalEntry& entry : entries) {
    if (entry.id && *entry.id == id && entry.bodyHex.find(hex) != std::string::npos) return true;
  }
  return false;
}

TEST(E2eLoginMainMenuGl, LogsInPicksTheFirstNickAndQuitsFromTheMainMenu) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run;
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  // Only the quit button can give 0 here: a client still running 600 frames after the click
  // reaches the script's last step, exit 9.
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  for (const char* picture : {"login.png", "nicklist.png", "mainmenu.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));

  // Login with the upper-case hash of the typed password, the nick's entry, the logout.
  EXPECT_TRUE(
      JournalHas(run.Journal("auth"), 7,
                 ClientRun::HexOf("tester01") + " 20 00 " + ClientRun::HexOf(SignInScenario::kPasswordHash)));
  EXPECT_TRUE(JournalHas(run.Journal("game"), 13, ClientRun::HexOf("Alpha1")));
  EXPECT_TRUE(JournalHas(run.Journal("game"), 106, ""));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  const std::string log = run.LogText();
  for (const char* line : {"Packages loaded: 1", "Current language is: English", "* Entered to GameServer",
                           "Incoming data size: ", "* Application Shutdown"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
  const std::optional<JsonValue> nicks = run.Dump("nicklist");
  const std::optional<JsonValue> menu = run.Dump("mainmenu");
  // Both dumps are dereferenced or searched below, so a missing one stops the test here and cannot
  // pass as a text without secrets.
  ASSERT_TRUE(nicks && menu);
  EXPECT_EQ(nicks->Size(), 5u);
  // The script types the password in clear, so these checks hold only while the typed text is kept
  // out of the transcript, the log and the dumps.
  for (const std::string& secret :
       {std::string(SignInScenario::kPassword), std::string(SignInScenario::kPasswordHash),
        std::string(SignInScenario::kWebHash)}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_EQ(run.Transcript().find(secret), std::string::npos) << secret;
    for (const char* dump : {"nicklist.json", "mainmenu.json"}) {
      EXPECT_EQ(run.ArtifactText(dump).find(secret), std::string::npos) << dump << " " << secret;
    }
  }
}

// Into the main menu, then a wait that only the test's termination signal ends.
constexpr char kTerminatedScript[] = R"(timeout 20000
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
note "terminate"
wait_log "a line that never comes" 200000
exit 9
)";

// The script has no step that answers a question after its note, so a quit that asked for
// confirmation would not get an answer.
TEST(E2eLoginMainMenuGl, ATerminationSignalLogsOutWithoutAQuestion) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run;
  bool sent = false;
  // Has to be set before Run. It captures run and sent by reference, and both outlive the call.
  run.SetWhileRunning([&](platform::ChildProcess& program) {
    // A guard against a hung run only: the signal goes as soon as the transcript reaches the note.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // A client that ends early also ends the loop, without waiting for the guard; sent then stays
    // false.
    while (std::chrono::steady_clock::now() < guard && !program.HasEnded()) {
      // The note follows the wait for the main menu, so the signal meets a client that is already
      // signed in.
      if (run.Transcript().find("note: terminate") != std::string::npos) {
        program.Terminate();
        sent = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kTerminatedScript);
  // Checked first, since without the signal the results below would describe some other ending.
  ASSERT_TRUE(sent) << run.Transcript();
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  // The signal has to lead to an orderly exit with 0; the script's own last step would give 9.
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  // The nick's entry, then the logout as the last request.
  const std::vector<testpeer::JournalEntry> game = run.Journal("game");
  EXPECT_TRUE(JournalHas(game, 13, ClientRun::HexOf("Alpha1")));
  std::vector<uint16_t> ids;
  for (const testpeer::JournalEntry& entry : game) {
    // Keep-alives are left out so that one arriving late cannot take the logout's place as the
    // last id.
    if (entry.id && !entry.keepAlive) ids.push_back(*entry.id);
  }
  // back() on an empty vector is undefined, so the test stops here if no request was journalled.
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.back(), 106) << testing::PrintToString(ids);
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  const std::string log = run.LogText();
  for (const char* line : {"TerminationTask: termination signal, quitting",
                           "Incoming data size: ", "* Core shutdown", "* Application Shutdown"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace qlx::test::e2e_login_main_menu_test
