/*
 * Loads repository files through the GUIStyleManager singleton and checks what each load leaves
 * behind. One load fills several shared places: the manager's styles, parameters and sound
 * aliases, the node alias table, the panels and compounds of the scene repository, and the cursors
 * of the game mouse when one is set. The tests therefore look beyond the manager itself, and use
 * the captured log to confirm what was counted or refused. The sound tests then play names through
 * the loaded aliases and the recording port.
 */
#include "engine/gui/style/GUIStyleManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/sound/SoundManager.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/style/GUIProgressbarStyle.h"
#include "engine/gui/style/GUIScrollbarStyle.h"
#include "engine/gui/style/GUISomeStyle.h"
#include "engine/gui/style/GUITabStyle.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"
#include "engine/scene/repository/NodeAliasTable.h"
#include "tests/engine/gui/style/StyleFixture.h"
#include "tests/engine/scene/graph/GraphConfig.h"

namespace qlx::test::style_repository_test {
namespace {

using StyleRepository = StyleFixture;
using PlaySound = StyleFixture;

constexpr const char* kSample = "data/-gui/_repository.xml";

// The tables a load leaves, for comparing two loads.
struct Tables {
  // Name and kind in list order instead of the style pointers, because two loads create different
  // objects even when their content is equal.
  std::vector<std::pair<std::string, int32_t>> styles;
  std::map<std::string, std::string> parameters;
  std::map<std::string, std::string> sounds;
  size_t aliases;
  size_t panels;
  // The one value taken from inside a style; it shows which of two same-named scrollbars a lookup
  // returns.
  float scrollbarArrowHeight;
  bool operator==(const Tables&) const = default;
};

// Copies the maps, so a snapshot stays valid while the next load replaces the contents of the
// singletons.
Tables Snapshot() {
  GUIStyleManager& styles = GUIStyleManager::Instance();
  // Filled by position. The arrow height stays at -1 when no style is called scrollbar, which
  // keeps that apart from a real height of 0.
  Tables tables{{},
                styles.GetParameters(),
                styles.GetSoundAliases(),
                NodeAliasTable::Instance().Size(),
                SceneRepository::Instance().GetPanelCount(),
                -1.0f};
  for (const auto& style : styles.GetStyles()) tables.styles.emplace_back(style->GetName(), style->GetKind());
  if (auto scrollbar = styles.GetScrollbarStyle("scrollbar"))
    tables.scrollbarArrowHeight = scrollbar->arrowHeight;
  return tables;
}

TEST_F(StyleRepository, TheSampleLogsItsCounts) {
  ASSERT_TRUE(Styles().Load(kSample, false));
  // Whole log lines with their totals, each expected once, so a total that is wrong or logged
  // twice fails here.
  const std::vector<std::string> counts = {"* Parameters loaded: 2", "* Node aliases loaded: 1",
                                           "* Sound aliases loaded: 2", "* GUI styles loaded: 4",
                                           "* GUIPanel styles loaded: 3"};
  for (const std::string& line : counts) EXPECT_EQ(log->CountLines(line), 1u) << line;
  EXPECT_EQ(Styles().GetRepositoryPath(), kSample);
  EXPECT_EQ(Styles().GetParameter("theme"), "default");
  // Unknown names, and the empty name for a sound, give an empty string and not a failure.
  EXPECT_EQ(Styles().GetParameter("none"), "");
  EXPECT_EQ(Styles().GetSoundAlias("btn_over"), "/sound/mouseover.ogg");
  EXPECT_EQ(Styles().GetSoundAlias(""), "");
  EXPECT_EQ(Styles().GetSoundAlias("btn_none"), "");
  EXPECT_TRUE(SceneRepository::Instance().FindCompound("button"));
}

TEST_F(StyleRepository, FindStyleMatchesNameAndKindExactly) {
  ASSERT_TRUE(Styles().Load(kSample, false));
  struct Case {
    std::string name;
    int32_t kind;
    bool found;
  };
  // Name and kind must both match: tabs_default exists as kind 9 and is not found as 6, and a
  // capital letter or a trailing space is enough to miss.
  const std::vector<Case> cases = {
      {"scrollbar", 6, true},         {"progress_default", 7, true},
      {"tabs_default", 9, true},      {"tabs_default", 6, false},
      {"scrollbar", 9, false},        {"Scrollbar", 6, false},
      {"scrollbar ", 6, false},       {"", 6, false},
      {"progress_default", 8, false},
  };
  for (const Case& c : cases) {
    IntrusivePtr<GUISomeStyle> style = Styles().FindStyle(c.name, c.kind);
    EXPECT_EQ(static_cast<bool>(style), c.found) << c.name << " " << c.kind;
    if (style) {
      EXPECT_EQ(style->GetKind(), c.kind);
    }
  }
  EXPECT_TRUE(Styles().GetScrollbarStyle("scrollbar"));
  EXPECT_TRUE(Styles().GetProgressbarStyle("progress_default"));
  EXPECT_TRUE(Styles().GetTabStyle("tabs_default"));
  // The typed getters check the kind too: this name exists, but it belongs to a scrollbar.
  EXPECT_FALSE(Styles().GetTabStyle("scrollbar"));
}

TEST_F(StyleRepository, AnIncludeOnlyRootGivesTheTablesOfItsContentInlined) {
  ASSERT_TRUE(Styles().Load("/sample/gui/repo_inline.xml", false));
  // Taken before the second load, which replaces the tables that the first one filled.
  const Tables inlined = Snapshot();
  ASSERT_TRUE(Styles().Load("/sample/gui/repo_include.xml", false));
  EXPECT_EQ(Snapshot(), inlined);
  // The earlier of two same-named styles wins; the later of two aliases wins.
  EXPECT_EQ(inlined.scrollbarArrowHeight, 16.0f);
  EXPECT_EQ(inlined.styles.size(), 5u);
  EXPECT_EQ(inlined.sounds, (std::map<std::string, std::string>{{"btn_click", "/sound/mouseover.ogg"}}));
  EXPECT_EQ(inlined.parameters, (std::map<std::string, std::string>{{"version", "2"}}));
  EXPECT_EQ(inlined.aliases, 1u);
  EXPECT_EQ(inlined.panels, 1u);
}

TEST_F(StyleRepository, AReloadEmptiesFirstAndAMissingFileKeepsEverything) {
  ASSERT_TRUE(Styles().Load(kSample, false));
  // A file that cannot be read makes Load return false before anything is emptied, so the styles,
  // the path and the panels of the sample must all still be there.
  EXPECT_FALSE(Styles().Load("/sample/gui/not_there.xml", false));
  EXPECT_EQ(Styles().GetStyles().size(), 4u);
  EXPECT_EQ(Styles().GetRepositoryPath(), kSample);
  EXPECT_TRUE(SceneRepository::Instance().FindPanel("window"));

  // This load succeeds, so the sample's contents must go first, including panels, compounds and
  // node aliases, which live outside the manager.
  ASSERT_TRUE(Styles().Load("/sample/gui/repo_cycle.xml", true));
  EXPECT_FALSE(SceneRepository::Instance().FindPanel("window"));
  EXPECT_FALSE(SceneRepository::Instance().FindCompound("button"));
  EXPECT_TRUE(Styles().GetStyles().empty());
  EXPECT_EQ(NodeAliasTable::Instance().Size(), 0u);
  EXPECT_TRUE(Styles().GetParameters().empty());
  // The file includes itself. That include is refused and logged once, but the file's own aliases
  // still load.
  EXPECT_EQ(Styles().GetSoundAliases(),
            (std::map<std::string, std::string>{{"after", "/sound/mouseover.ogg"},
                                                {"before", "/sound/mouseclick.ogg"}}));
  EXPECT_EQ(log->CountLines("GUIStyleManager::ParseElement: cyclic include: /sample/gui/repo_cycle.xml"), 1u);
}

TEST_F(StyleRepository, ANodeNameReachesTheAliasAsATimeShiftedCopy) {
  ASSERT_TRUE(Styles().Load(kSample, false));
  // The alias has its keyframe at 100, so asking for it at 5000 gives 5100.
  IntrusivePtr<SceneNode> direct = Styles().CreateAliasNode("button_bg", 5000);
  ASSERT_TRUE(direct);
  ASSERT_EQ(direct->GetKeyframes().size(), 1u);
  EXPECT_EQ(direct->GetKeyframes()[0]->GetTime(), 5100);
  EXPECT_FALSE(Styles().CreateAliasNode("unknown", 0));

  // LoadNode below receives no start time, so the shift comes from the clock: 3000 plus the
  // alias's own 100 gives 3100. It is not 5100 plus something, which shows that the earlier
  // request did not change the stored alias.
  clock->Advance(3000);
  Core::Instance().GetTaskManager().Run();
  IntrusivePtr<SceneNode> holder =
      Repository().LoadNode(Parse(R"(<node><node nodename="button_bg"/></node>)"), nullptr, "");
  ASSERT_TRUE(holder);
  ASSERT_TRUE(holder->GetChildren());
  // Checked with a fatal assertion because the next line dereferences the first child.
  ASSERT_EQ(holder->GetChildren()->nodes.size(), 1u);
  auto child = StaticPointerCast<SceneNode>(*holder->GetChildren()->nodes.begin());
  EXPECT_EQ(child->GetVisualProperties()->width, 64.0f);
  ASSERT_EQ(child->GetKeyframes().size(), 1u);
  EXPECT_EQ(child->GetKeyframes()[0]->GetTime(), 3100);
}

TEST_F(StyleRepository, CursorsRegisterWithTheGameMouse) {
  WriteGraphConfig();  // the mouse reads the configuration, which is saved in the test's storage folder
  auto mouse = MakeIntrusive<GameMouse>();
  // Has to come before Load, since the cursors are handed to the mouse while the file is being
  // read.
  Styles().SetGameMouse(mouse);
  ASSERT_TRUE(Styles().Load(kSample, false));
  // A cursor is already current after loading, without any call to SetCursor.
  ASSERT_TRUE(mouse->GetCurrentCursor());
  EXPECT_EQ(mouse->GetCurrentCursor()->hintOffset, Vector3f(6, 16, 0));
  EXPECT_TRUE(mouse->SetCursor(1));
  // The offset differs from the one above, so the switch really took effect.
  EXPECT_EQ(mouse->GetCurrentCursor()->hintOffset, Vector3f(10, 22, 0));
  EXPECT_TRUE(mouse->SetCursor(3));
  EXPECT_EQ(mouse->GetCurrentCursor()->node->GetLayer(), 101);
  EXPECT_TRUE(mouse->SetCursorMod(0));
  // The modifier is chosen first, then the refresh runs, and only after that is the cursor node
  // inspected.
  mouse->RefreshCursor(false);
  ASSERT_TRUE(mouse->GetCursorNode());
  EXPECT_TRUE(mouse->GetCursorNode()->GetChildren());

  // Drops the lines of the first load, so the counts below belong to the bad file alone.
  log->lines.clear();
  ASSERT_TRUE(Styles().Load("/sample/gui/repo_bad.xml", false));
  EXPECT_EQ(log->CountLines("Unable to register cursor 5: invalid data."), 1u);
  EXPECT_EQ(log->CountLines("Unable to register cursor mod: 2: invalid node."), 1u);
  // The manager is a singleton, so the mouse is detached to keep it from being held past this
  // test.
  Styles().SetGameMouse(nullptr);
}

TEST_F(StyleRepository, BadRepositoriesLogAndLoadWhatIsSound) {
  struct Case {
    std::string file;
    bool loads;
    std::vector<std::string> lines;  // each logged exactly once
  };
  // Bad entries are logged and skipped, but Load still returns true. The order of the cases
  // matters: the checks after the loop read the styles of the last file.
  const std::vector<Case> cases = {
      {"/sample/gui/repo_cycle.xml",
       true,
       {"GUIStyleManager::ParseElement: cyclic include: /sample/gui/repo_cycle.xml"}},
      {"/sample/gui/repo_bad.xml",
       true,
       {"Invalid GUIPanel found", "GUIStyleManager::ParseElement: sound alias without name or file: nofile",
        "GUIStyleManager::ParseElement: progressbar style without a name",
        "qlx::Font::Load: slot 99999 is above 255, not loaded: /font/sans14.xml", "* GUI styles loaded: 3",
        "* GUIPanel styles loaded: 0"}},
  };
  for (const Case& c : cases) {
    log->lines.clear();
    EXPECT_EQ(Styles().Load(c.file, false), c.loads) << c.file;
    for (const std::string& line : c.lines) EXPECT_EQ(log->CountLines(line), 1u) << c.file << ": " << line;
  }
  // NaN and negative sizes read as 0; the first of the two same-named styles stays.
  auto twice = Styles().GetScrollbarStyle("twice");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->arrowHeight, 0.0f);
  EXPECT_EQ(twice->arrowWidth, 0.0f);
  EXPECT_EQ(twice->cursor.width, 0.0f);
  EXPECT_EQ(twice->cursor.height, 0.0f);
  EXPECT_EQ(twice->cursor.overlapping, 0.0f);
  auto tabs = Styles().GetTabStyle("bad_tabs");
  ASSERT_TRUE(tabs);
  // The two dimensions are read separately: the width ends as 0 while the height keeps its 6.
  EXPECT_EQ(tabs->closeButtons[0].width, 0.0f);
  EXPECT_EQ(tabs->closeButtons[0].height, 6.0f);
}

TEST_F(StyleRepository, TruncatedEmptyAndUnknownRootsLoadNothing) {
  struct Case {
    std::string xml;
    size_t styles;
  };
  // Only the scrollbar directly under the root counts. The one inside the unknown element other is
  // not reached, so the first case gives 1 and not 2.
  const std::vector<Case> cases = {
      {"<repository><scrollbar name=\"a\"/><unknown/><other><scrollbar name=\"b\"/></other></repository>", 1},
      {"<repository/>", 0},
      {"<zzz><yyy/><xxx>text</xxx></zzz>", 0},
  };
  for (const Case& c : cases) {
    IntrusivePtr<XMLElement> root = Parse(c.xml);
    ASSERT_TRUE(root) << c.xml;
    // Hands over the parsed element directly, without the file reading that Load does.
    Styles().ParseElement(root, false);
    EXPECT_EQ(Styles().GetStyles().size(), c.styles) << c.xml;
    // Clears the singletons so that the styles of one case are not counted in the next, and so
    // that the list is empty for the null check at the end.
    ResetSingletonsForTest();
  }
  // A truncated file does not parse: the fetch logs it and nothing changes.
  EXPECT_FALSE(Parse("<repository><scrollbar name=\"a\"><arrow"));
  // A null root is accepted and adds nothing.
  Styles().ParseElement(nullptr, false);
  EXPECT_TRUE(Styles().GetStyles().empty());
}

TEST_F(PlaySound, NamesAliasesAndFiles) {
  ASSERT_TRUE(Styles().Load(kSample, false));
  struct Case {
    std::string name;
    bool answer;
    std::vector<std::string> played;
    std::string logged;
  };
  // An alias plays its file, and a name with a file extension goes to the port unchanged. A bare
  // word that is no alias is refused with a log line, while the empty name is refused silently.
  const std::vector<Case> cases = {
      {"", false, {}, ""},
      {"click", false, {}, "GUIStyleManager::PlaySound: invalid alias name: click"},
      {"click.ogg", true, {"click.ogg"}, ""},
      {"btn_click", true, {"/sound/mouseclick.ogg"}, ""},
  };
  for (const Case& c : cases) {
    sounds->played.clear();
    log->lines.clear();
    EXPECT_EQ(Styles().PlaySound(c.name), c.answer) << c.name;
    EXPECT_EQ(sounds->played, c.played) << c.name;
    // Compares the entire log, so an unexpected extra line fails as well; an empty expectation
    // means that nothing may be logged.
    EXPECT_EQ(log->Texts(),
              c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged})
        << c.name;
  }
}

TEST_F(PlaySound, AfterTheSoundManagerIsGoneNothingPlays) {
  // Removes the recording port that the fixture installed; with it in place, sounds would be
  // recorded and answered with true.
  GUISoundRegistry::Set(nullptr);
  ASSERT_TRUE(Styles().Load(kSample, false));
  // Makes sure that a sound manager exists before it is destroyed, so the test covers one that has
  // gone away. An alias and a direct path must then both answer false.
  SoundManager::Instance();
  Singleton<SoundManager>::Destroy();
  EXPECT_FALSE(Styles().PlaySound("btn_click"));
  EXPECT_FALSE(Styles().PlaySound("/sound/mouseover.ogg"));
}

}  // namespace
}  // namespace qlx::test::style_repository_test
