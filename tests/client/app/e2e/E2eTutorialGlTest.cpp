#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/GroundPixels.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/TutorialVariant.h"

namespace qlx::test::e2e_tutorial_test {
namespace {

using testpeer::BattleScenario;

// The first hint of the tutorial, the bubble that asks for a selection, the hint of the first selection, the
// battle menu without its switches, and the leave question.
const std::string kTutorialScript = std::string(R"(# The tutorial's first hints, its menu and leaving.
)") + kSignInToBattleStart +
                                    R"(wait @battle running == true 40000
wait_top HintScreen 10000
dump bc12_hint
screenshot bc12_hint
click okbutton
wait_top GameScreen
frames 30
screenshot bc12_select_bubble
click nextunitbutton
wait_top HintScreen 5000
expect messagetext text ~ "action points of the selected unit"
screenshot bc12_hint_ap
click cancelbutton
wait_top GameScreen
frames 30
screenshot bc12_screen
key KEY_1
wait @battle selected == 7701
frames 30
screenshot bc12_inventory_hint
click menubutton
wait_top GameMenuScreen
expect abortswitch shown == false
expect markswitch shown == false
dump bc12_menu
screenshot bc12_menu
wait @battle since_start_ms >= 5000 30000
click exitgamebutton
wait_top confirmscreen
dump bc12_quit
screenshot bc12_quit
click yesbutton
frames 30
exit 0
)";

// The English texts of the hints, the menu and the question.
constexpr char kPlayerListHint[] = "This is the player list: whose turn it is and how long it lasts.";
constexpr char kQuitQuestion[] = "Leave the battle?";

// Every text of the component and below it, joined by newlines.
void CollectTutorialTexts(const JsonValue& component, std::string& out) {
  out += component["text"].AsString() + "\n";
  for (const JsonValue& child : component["children"].Items()) CollectTutorialTexts(child, out);
}

// The texts of the named screen in a dump.
std::string ScreenTexts(const JsonValue& dump, const std::string& name) {
  std::string texts;
  for (const JsonValue& screen : dump["screens"].Items()) {
    if (screen["name"].AsString() == name) CollectTutorialTexts(screen["root"], texts);
  }
  return texts;
}

// The text of the named component in a screen of a dump; none when it is not there.
std::optional<std::string> ComponentText(const JsonValue& component, const std::string& name) {
  if (component["name"].AsString() == name) return component["text"].AsString();
  for (const JsonValue& child : component["children"].Items()) {
    if (std::optional<std::string> text = ComponentText(child, name)) return text;
  }
  return std::nullopt;
}

std::optional<std::string> ScreenComponentText(const JsonValue& dump, const std::string& screenName,
                                               const std::string& name) {
  for (const JsonValue& screen : dump["screens"].Items()) {
    if (screen["name"].AsString() != screenName) continue;
    if (std::optional<std::string> text = ComponentText(screen["root"], name)) return text;
  }
  return std::nullopt;
}

// The bounds of the hint arrow's yellow (0xFFD020 under alpha 0xE0, over any ground) in a screenshot; count
// -1 when the file does not read.
struct ArrowPixels {
  int32_t count = -1;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

ArrowPixels FindArrowPixels(const std::string& path) {
  ArrowPixels found;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return found;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (surface == nullptr) return found;
  found = {0, surface->w, surface->h, -1, -1};
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int32_t y = 0; y < surface->h; ++y) {
    for (int32_t x = 0; x < surface->w; ++x) {
      const uint8_t* p = pixels + y * surface->pitch + x * 4;
      if (p[0] < 200 || p[1] < 160 || p[1] > 230 || p[2] > 90) continue;
      ++found.count;
      found.left = std::min(found.left, x);
      found.top = std::min(found.top, y);
      found.right = std::max(found.right, x);
      found.bottom = std::max(found.bottom, y);
    }
  }
  SDL_FreeSurface(surface);
  return found;
}

// The window rectangle (left, top, width, height) of the named component in a screen of a dump.
std::optional<std::vector<int32_t>> ComponentRect(const JsonValue& component, const std::string& name) {
  if (component["name"].AsString() == name) {
    std::vector<int32_t> rect;
    for (const JsonValue& value : component["rect"].Items())
      rect.push_back(static_cast<int32_t>(value.AsInt()));
    if (rect.size() == 4) return rect;
    return std::nullopt;
  }
  for (const JsonValue& child : component["children"].Items()) {
    if (std::optional<std::vector<int32_t>> rect = ComponentRect(child, name)) return rect;
  }
  return std::nullopt;
}

std::optional<std::vector<int32_t>> ScreenComponentRect(const JsonValue& dump, const std::string& screenName,
                                                        const std::string& name) {
  for (const JsonValue& screen : dump["screens"].Items()) {
    if (screen["name"].AsString() != screenName) continue;
    if (std::optional<std::vector<int32_t>> rect = ComponentRect(screen["root"], name)) return rect;
  }
  return std::nullopt;
}

std::unique_ptr<BattleScenario> TutorialScenario() {
  auto scenario = std::make_unique<BattleScenario>();
  EXPECT_TRUE(scenario->UseVariant(testpeer::kTutorialVariant));
  return scenario;
}

TEST(E2eTutorialGl, HintsTheFirstStepsOpensTheMenuWithoutSwitchesAndLeaves) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(TutorialScenario());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kTutorialScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  for (const char* picture : {"bc12_hint.png", "bc12_select_bubble.png", "bc12_hint_ap.png",
                              "bc12_screen.png", "bc12_menu.png", "bc12_quit.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  const std::optional<JsonValue> hint = run.Dump("bc12_hint");
  ASSERT_TRUE(hint);
  EXPECT_EQ(ScreenComponentText(*hint, "HintScreen", "messagetext"),
            std::optional<std::string>(kPlayerListHint));
  // The arrow points into the player list's box: it lies left of the box, within the box's height, and
  // its tip (its rightmost yellow) ends at the box's left edge; none of it touches the menu button.
  const std::optional<std::vector<int32_t>> list =
      ScreenComponentRect(*hint, "GameScreen", "playerlist_root");
  const std::optional<std::vector<int32_t>> menuButton =
      ScreenComponentRect(*hint, "GameScreen", "menubutton");
  ASSERT_TRUE(list && menuButton);
  const int32_t listLeft = (*list)[0];
  const int32_t listTop = (*list)[1];
  const int32_t listBottom = (*list)[1] + (*list)[3];
  const ArrowPixels arrow = FindArrowPixels(run.Artifacts() + "/bc12_hint.png");
  EXPECT_GT(arrow.count, 100);
  EXPECT_GE(arrow.right, listLeft - 6);
  EXPECT_LE(arrow.right, listLeft);
  EXPECT_GE(arrow.top, listTop);
  EXPECT_LE(arrow.bottom, listBottom);
  EXPECT_LT(arrow.left, listLeft - 20);
  EXPECT_GT(arrow.top, (*menuButton)[1] + (*menuButton)[3]);

  // The tutorial's map lies on concrete: more than a tenth of the window (1280 × 1024) shows it.
  EXPECT_GT(CountGroundPixels(run.Artifacts() + "/bc12_screen.png"), 131072);

  const std::optional<JsonValue> menu = run.Dump("bc12_menu");
  ASSERT_TRUE(menu);
  // The three buttons' localised captions after their icons.
  const struct {
    const char* button;
    const char* caption;
  } captions[] = {{"optionsbutton", "Options"}, {"exitgamebutton", "Quit"}, {"cancelbutton", "Close"}};
  for (const auto& row : captions) {
    const std::string text = ScreenComponentText(*menu, "GameMenuScreen", row.button).value_or("");
    EXPECT_NE(text.find(row.caption), std::string::npos) << row.button << ": " << text;
    EXPECT_EQ(text.find("$hierarchy"), std::string::npos) << row.button << ": " << text;
  }

  // The tutorial's question is the bare question, without the warnings of an ordinary battle.
  const std::optional<JsonValue> quit = run.Dump("bc12_quit");
  ASSERT_TRUE(quit);
  EXPECT_EQ(ScreenComponentText(*quit, "confirmscreen", "messagetext"),
            std::optional<std::string>(kQuitQuestion));
  EXPECT_EQ(ScreenTexts(*quit, "confirmscreen").find("Your units stay"), std::string::npos);

  std::vector<std::string> battleRequests;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id || *entry.id < 500 || *entry.id >= 600) continue;
    battleRequests.push_back(std::to_string(*entry.id) + " " + entry.bodyHex);
  }
  EXPECT_EQ(battleRequests, std::vector<std::string>{"501 01"});
}

}  // namespace
}  // namespace qlx::test::e2e_tutorial_test
