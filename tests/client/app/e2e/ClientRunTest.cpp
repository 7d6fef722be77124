/*
 * Checks ClientRun's helpers without starting the client program: seeding the storage folder,
 * access to the scenario by type, reading the leak count from log text, and picking requests out
 * of the journal. The journal tests connect a bare LobbyClient to the run's in-process servers and
 * send known requests, so the expected ids and bodies can be spelled out.
 */
#include "tests/client/app/e2e/ClientRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test {
namespace {

TEST(ClientRunSeeding, SetConfigValueReplacesThatElementOrAddsItBeforeTheEnd) {
  ClientRun run;
  // This key is in the initial config and is changed in place, while "nickname" is not and so
  // lands last, with its "<" escaped. The expected text carries the default window size, so the
  // test counts on QLX_E2E_WINDOW being unset.
  run.SetConfigValue("soundvolume", "0.5");
  run.SetConfigValue("nickname", "a<b");
  EXPECT_EQ(run.StorageText("config.xml"),
            "<config>\n"
            "\t<language>English</language>\n"
            "\t<soundvolume>0.5</soundvolume>\n"
            "\t<musicvolume>0.000000</musicvolume>\n"
            "\t<maxfps>20</maxfps>\n"
            "\t<fullscreen>0</fullscreen>\n"
            "\t<windowwidth>1024</windowwidth>\n"
            "\t<windowheight>768</windowheight>\n"
            "\t<systemcursor>0</systemcursor>\n"
            "\t<languagedetected>1</languagedetected>\n"
            "\t<resolutiondetected>1</resolutiondetected>\n"
            "\t<debuginfo>0</debuginfo>\n"
            "\t<nickname>a&lt;b</nickname>\n"
            "</config>\n");
}

TEST(ClientRunSeeding, WriteStorageFileTakesAPlainNameOnly) {
  ClientRun run;
  // One name for each way out of the folder, and the empty name, which would stand for the folder
  // itself.
  for (const char* name : {"../x", "a/b", "a\\b", "..", ""}) {
    EXPECT_FALSE(run.WriteStorageFile(name, "text")) << name;
  }
  // Reading refuses the same names as writing, so this gives an empty text without touching the
  // disk.
  EXPECT_EQ(run.StorageText("../x"), "");
  ASSERT_TRUE(run.WriteStorageFile("Alpha1.cfg", "<seeded/>"));
  EXPECT_EQ(run.StorageText("Alpha1.cfg"), "<seeded/>");
}

TEST(ClientRunSeeding, ScenarioAnswersTheTypeTheServersWereMadeAs) {
  ClientRun run(std::make_unique<testpeer::LobbyScenario>());
  testpeer::LobbyScenario& lobby = run.Scenario<testpeer::LobbyScenario>();
  // The same object seen through both types, not a copy.
  EXPECT_EQ(&lobby, &run.Servers());
  ClientRun plain;
  // The default constructor makes a plain SignInScenario, and a failed dynamic_cast to a reference
  // throws.
  EXPECT_THROW(plain.Scenario<testpeer::LobbyScenario>(), std::bad_cast);
}

TEST(ClientRunLog, NodeLeaksAreTheCountOfTheLastSceneGraphEnd) {
  // The two logs with a pair of lines put the larger count once first and once last, so taking the
  // first, the largest or the sum would fail one of them. The others cover "\r\n", a log that ends
  // right after the number, and counts that do not read.
  const struct {
    std::string log;
    std::optional<int32_t> leaks;
  } cases[] = {
      {"26/12/17 04:11:18: SceneGraph::~SceneGraph, node leaks: 0\n", 0},
      {"a\n26/12/17 04:11:18: SceneGraph::~SceneGraph, node leaks: 40\r\nb\n", 40},
      {"x: SceneGraph::~SceneGraph, node leaks: 3\ny: SceneGraph::~SceneGraph, node leaks: 0", 0},
      {"x: SceneGraph::~SceneGraph, node leaks: 0\ny: SceneGraph::~SceneGraph, node leaks: 7\n", 7},
      {"26/12/17 04:11:18: SceneGraph is constructed.\n", std::nullopt},
      {"x: SceneGraph::~SceneGraph, node leaks: \n", std::nullopt},
      {"x: SceneGraph::~SceneGraph, node leaks: 4x\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(NodeLeaksOf(c.log), c.leaks) << c.log;
}

// A bare client that signs in, says "a", enters the lobby (103), says "b", changes the area, says "c" and
// logs out (106); the requests after the entry are read with each filter.
TEST(ClientRunJournal, RequestsAfterEntryTakeTheFilteredRequestsAfterTheLobbyEntry) {
  ClientRun run(std::make_unique<testpeer::LobbyScenario>());
  {
    LobbyClient client(run.Scenario<testpeer::LobbyScenario>(), "Alpha1");
    // Sent ahead of the entry, so this "a" must be missing from every result below.
    client.Raw().Send(ChatRequest(u"a"));
    client.Raw().Send(EnterLocationRequest(77));
    client.Raw().Send(ChatRequest(u"b"));
    testpeer::WireWriter area;
    // The id comes first and is not part of the body; the value 2 shows up in the journal as "02
    // 00", low byte first.
    area.U16(201).I16(2);
    client.Raw().Send(testpeer::BuildFrame(area.Get(), 7));
    client.Raw().Send(ChatRequest(u"c"));
    client.Raw().Send(EmptyRequest(106));
    // The four requests after the entry are taken as they arrive.
    const EnteredRequests all = run.RequestsAfterEntry({{}, true, 4});
    EXPECT_TRUE(all.entered);
    std::vector<std::string> lines;
    for (const testpeer::JournalEntry& entry : all.requests) lines.push_back(ClientRun::RequestLine(entry));
    // Chat "b" reads as an empty channel key (00 00), a length of 1 (01 00) and the letter in
    // UTF-16 (62 00). The logout has no body, so its line ends after the separator.
    EXPECT_EQ(lines, (std::vector<std::string>{"204: 00 00 01 00 62 00", "201: 02 00",
                                               "204: 00 00 01 00 63 00", "106: "}));
  }
  // These filters leave atLeast at 0 and do not wait: they rely on the block above having seen all
  // four requests arrive. Results keep the journal's order whatever the order of ids in the
  // filter, so {204, 201} still gives chat, area, chat. An id that was never sent gives an empty
  // list at once, with entered still true.
  const struct {
    const char* name;
    EnteredRequestFilter filter;
    std::vector<std::string> bodies;
  } cases[] = {
      {"chat only", {{204}}, {"00 00 01 00 62 00", "00 00 01 00 63 00"}},
      {"chat and area", {{204, 201}}, {"00 00 01 00 62 00", "02 00", "00 00 01 00 63 00"}},
      {"without the logout", {{}, false}, {"00 00 01 00 62 00", "02 00", "00 00 01 00 63 00"}},
      {"a request never sent", {{130}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EnteredRequests found = run.RequestsAfterEntry(c.filter);
    EXPECT_TRUE(found.entered);
    std::vector<std::string> bodies;
    for (const testpeer::JournalEntry& entry : found.requests) bodies.push_back(entry.bodyHex);
    EXPECT_EQ(bodies, c.bodies);
  }
}

TEST(ClientRunJournal, WithoutALobbyEntryThereAreNoRequests) {
  ClientRun run(std::make_unique<testpeer::LobbyScenario>());
  LobbyClient client(run.Scenario<testpeer::LobbyScenario>(), "Alpha1");
  client.Raw().Send(ChatRequest(u"a"));
  // Without this wait the checks below could pass merely because nothing had reached the journal
  // yet.
  ASSERT_TRUE(run.Servers().Peer().WaitForJournal(3, kRawLimitMs));
  // The default filter takes every id, so the missing entry alone keeps the list empty.
  const EnteredRequests found = run.RequestsAfterEntry();
  EXPECT_FALSE(found.entered);
  EXPECT_TRUE(found.requests.empty());
}

}  // namespace
}  // namespace qlx::test
