/*
 * Checks the text steps behind a baseline in the order a run uses them: RunLines turns a folder of
 * look files into sorted lines, LinesOf picks one run's lines out of a baseline text, Compare
 * reports the differences and ReplaceRun writes new lines in. Only the first test touches the
 * disk, in a folder it empties beforehand. The others work on strings in memory, so they depend on
 * no file and no order.
 */
#include "tests/client/app/e2e/LookBaseline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Environment.h"

namespace qlx::test::look_baseline_test {
namespace {

namespace fs = std::filesystem;

// Findings that name a text that goes by itself (a banner, a figure that fades) are left out: whether a
// screenshot catches the text depends on the clock. Two free texts on each other (two banners, a banner on a
// bubble) are a fault whenever a screenshot catches them: kept.
TEST(LookBaseline, TakesTheRunsFindingsWithoutTheirFiguresNorPassingTexts) {
  const fs::path folder = fs::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "look_baseline";
  // RunLines reads every look file in the folder, so one left by an earlier run would add lines. A
  // folder that does not exist yet is no error here.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The stream is a temporary: it closes at the end of the statement, so the text is on disk
  // before RunLines reads it.
  std::ofstream(folder / "menu.look.txt") << "Menu/title contrast: 1.20 text #101010 ground #000000\n"
                                             "Menu/name key caption $some.key\n";
  // Four of these eight findings stay: the overlap of two components, the scene text outside, and
  // the two overlaps of free texts. A passing text drops a line whether it is the subject or
  // stands in the detail.
  std::ofstream(folder / "lobby.look.txt")
      << "Lobby/a overlap with Lobby/b: 1,2,3,4\n"
         "Lobby/c overlap with passing@20/\"Your turn!\": 1,2,3,4\n"
         "Lobby/d hidden: under passing@6/\"-#\"\n"
         "passing@20/\"Your turn!\" above modal confirm: 1,2,3,4\n"
         "scene@20/\"An enemy!\" outside: -5,2,3,4\n"
         "passing@120/\"Your turn!\" overlap with passing@120/\"Enemy# is "
         "on the move.\": 5,6,7,8\n"
         "scene@20/\"An enemy!\" overlap with passing@120/\"Your turn!\": "
         "5,6,7,8\n"
         "passing@6/\"-#\" overlap with Lobby/e: 5,6,7,8\n";
  std::ofstream(folder / "clean.look.txt") << "";
  std::ofstream(folder / "menu.png") << "not a look";
  // The order is sorted, not as written: lobby comes before menu, and "name" before "title". The
  // key caption has no ": " and so stays whole.
  EXPECT_EQ(
      LookBaseline::RunLines("E2eX.Run", folder.string()),
      (std::vector<std::string>{
          "E2eX.Run lobby Lobby/a overlap with Lobby/b",
          "E2eX.Run lobby passing@120/\"Your turn!\" overlap with passing@120/\"Enemy# is on the move.\"",
          "E2eX.Run lobby scene@20/\"An enemy!\" outside",
          "E2eX.Run lobby scene@20/\"An enemy!\" overlap with passing@120/\"Your turn!\"",
          "E2eX.Run menu Menu/name key caption $some.key", "E2eX.Run menu Menu/title contrast"}));
}

TEST(LookBaseline, ComparesTheRunsOwnLinesAsMultisets) {
  // "E2eA.OneMore" starts with the run's name "E2eA.One", so matching by a bare prefix would
  // wrongly take its line.
  const std::string baseline =
      "E2eA.One s1 S/a hidden\n"
      "E2eA.One s1 S/b contrast\n"
      "E2eA.One s1 S/b contrast\n"
      "E2eA.OneMore s1 S/c hidden\n"
      "E2eB.Two s1 S/d outside\n";
  const std::vector<std::string> own = LookBaseline::LinesOf(baseline, "E2eA.One");
  EXPECT_EQ(own, (std::vector<std::string>{"E2eA.One s1 S/a hidden", "E2eA.One s1 S/b contrast",
                                           "E2eA.One s1 S/b contrast"}));
  EXPECT_EQ(LookBaseline::Compare(own, own), std::vector<std::string>());
  // The baseline holds "S/b contrast" twice and the run once, so one copy is reported gone. New
  // lines come before gone ones.
  EXPECT_EQ(LookBaseline::Compare(own, {"E2eA.One s1 S/b contrast", "E2eA.One s2 S/e key caption $x.y"}),
            (std::vector<std::string>{"new: E2eA.One s2 S/e key caption $x.y", "gone: E2eA.One s1 S/a hidden",
                                      "gone: E2eA.One s1 S/b contrast"}));
}

TEST(LookBaseline, ReplacesOnlyTheRunsLinesAndKeepsTheFileSorted) {
  const std::string baseline =
      "E2eA.One s1 S/a hidden\n"
      "E2eA.OneMore s1 S/c hidden\n"
      "E2eB.Two s1 S/d outside\n";
  // The new line sorts before "E2eA.OneMore" because a space orders before "M".
  EXPECT_EQ(LookBaseline::ReplaceRun(baseline, "E2eA.One", {"E2eA.One s2 S/z contrast"}),
            "E2eA.One s2 S/z contrast\n"
            "E2eA.OneMore s1 S/c hidden\n"
            "E2eB.Two s1 S/d outside\n");
  EXPECT_EQ(LookBaseline::ReplaceRun(baseline, "E2eB.Two", {}),
            "E2eA.One s1 S/a hidden\n"
            "E2eA.OneMore s1 S/c hidden\n");
}

}  // namespace
}  // namespace qlx::test::look_baseline_test
