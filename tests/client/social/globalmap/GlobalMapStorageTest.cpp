/*
 * Checks how the global map storage turns a globalmap element into cells, terrains, landscapes and
 * obstacles, and how it then answers signature, route and picture queries. Most tests pass XML
 * text through LoadText into the one shared storage instance, then read the result through its
 * getters and the recorded log lines. Because that instance outlives a single Load, several tests
 * load a full map first to prove that the next load clears it. The picture tests build scene nodes
 * and find each cell again by its isometric position. The last fixture fills the storage through
 * the locations load instead, which depends on the registered model hooks.
 */
#include "client/social/globalmap/GlobalMapStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientModelHooks.h"
#include "client/social/globalmap/GlobalMapCell.h"
#include "client/social/globalmap/GlobalMapLandscape.h"
#include "client/social/globalmap/GlobalMapTerrain.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "tests/client/social/globalmap/fixtures/GlobalMapFixtures.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/XmlText.h"

namespace qlx::test::globalmap {
namespace {

// The value the obstacle matrix holds for a blocked cell; a free cell holds 0.
constexpr int32_t kBlocked = 999999999;

void LoadText(const std::string& xml) {
  const IntrusivePtr<XMLElement> root = RootOfText(xml);
  // A failed ASSERT returns from this helper and not from the calling test, so a test body runs on
  // after it with whatever the storage held before. Called from a fixture's SetUp, the same
  // failure keeps the test body from running.
  ASSERT_TRUE(root) << xml;
  GlobalMapStorage::Instance().Load(root);
}

// The lines at warning level and above.
std::vector<std::string> Problems(const RecordingLogTarget& log) {
  std::vector<std::string> found;
  for (const auto& line : log.lines) {
    if (line.level >= 2) found.push_back(line.text);
  }
  return found;
}

// Needs a loaded map: after a refused or empty load GetCells() is null, so tests of those cases
// check GetCells() itself and don't come through here.
IntrusivePtr<GlobalMapCell> CellAt(int32_t x, int32_t y) {
  return GlobalMapStorage::Instance().GetCells()->At(x, y);
}

// The pattern of the cell's landscape; "none" without one.
std::string LandscapeAt(int32_t x, int32_t y) {
  const IntrusivePtr<GlobalMapCell> cell = CellAt(x, y);
  // A missing cell and a cell whose signature matched no landscape both read as "none", so a table
  // of expected patterns can be compared without null checks.
  if (!cell || !cell->landscape) return "none";
  return cell->landscape->pattern;
}

class GlobalMapStorageLoad : public testing::Test {
 protected:
  // The log is attached before the first load, so that the lines written during loading are in it
  // when a test compares them.
  void SetUp() override { log = AttachRecordingLog(); }
  std::shared_ptr<RecordingLogTarget> log;
};

// Water takes its class from the straight-line distance to land. Up to 2.24, as at (2, 1), it
// still gets a 3x3 signature with 0 in the middle; from 2.83 at (2, 2) to 3.61 at (3, 2) it is
// "-1"; from 4 on it is "-2", and so is water with no land within 5. The diagonal cases tell this
// from a count of steps: (2, 2) and (2, 0) are both two columns away, yet fall into different
// classes.
TEST_F(GlobalMapStorageLoad, WaterIsClassedByTheDistanceToTheNearestLand) {
  LoadText(kWaterField);
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  EXPECT_EQ(storage.GetWidth(), 11);
  EXPECT_EQ(storage.GetHeight(), 11);
  EXPECT_TRUE(log->HasLine("GlobalMapStorage size: 11x11"));
  // Land at (0, 0).
  const struct {
    int32_t x, y;
    const char* distance;
    const char* pattern;
  } cases[] = {
      {0, 0, "land", "****1****"},
      {1, 0, "1", "****0****"},
      {1, 1, "1.41", "****0****"},
      {2, 0, "2", "****0****"},
      {2, 1, "2.24", "****0****"},
      {2, 2, "2.83", "-1"},
      {3, 0, "3", "-1"},
      {3, 1, "3.16", "-1"},
      {3, 2, "3.61", "-1"},
      {4, 0, "4", "-2"},
      {4, 1, "4.12", "-2"},
      {5, 5, "7.07", "-2"},
      {6, 0, "none within 5", "-2"},
      {10, 10, "none within 5", "-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(LandscapeAt(c.x, c.y), c.pattern) << c.distance;
  EXPECT_EQ(Problems(*log), std::vector<std::string>{});
}

// A signature lists the 3x3 neighbourhood row by row, 1 for land and 0 for water, with the cell
// itself fifth; places outside the map count as water. At (0, 0) the row above gives 000, its own
// row 011 and the row below 011, hence "000011011". At (3, 1) just the column to the west is land,
// which gives "100100100". The signatures are read from the log, because an unmatched cell reports
// its own.
TEST_F(GlobalMapStorageLoad, SignaturesOfLandAndWater) {
  LoadText(kCornerIsland);
  const struct {
    const char* cell;
    const char* signature;
  } cases[] = {
      {"1, 1", "111111111"}, {"0, 0", "000011011"}, {"2, 2", "110110000"},
      {"3, 1", "100100100"}, {"5, 2", "-1"},        {"8, 7", "-2"},
  };
  for (const auto& c : cases) {
    const std::string line = std::string("GlobalMapStorage: unknown landscape found at: ") + c.cell +
                             ", signature = " + c.signature;
    EXPECT_EQ(log->CountLines(line), 1u) << line;
  }
  EXPECT_EQ(log->CountLinesWith("GlobalMapStorage: unknown landscape found at: "), 72u);
  // The land classes are gone after the load.
  EXPECT_EQ(GlobalMapStorage::Instance().CellSignature(CellPoint{1, 1}), "");
}

// A pattern matches when it has the signature's length and each character is equal or '*'. "111"
// fits both "1*1" and "***" and gets the earlier one. "-2" finds its literal pattern before "**"
// is tried, while "-1" falls through to "**". "100000000" fits neither nine-character pattern: the
// first wants 0 at the start, the second 1 in the middle. The element has no map, so landscapes
// load without one.
TEST_F(GlobalMapStorageLoad, FindLandscapeTakesTheFirstMatchInFileOrder) {
  LoadText(R"(<globalmap>
<landscape><case3x3>1*1</case3x3></landscape>
<landscape><case3x3>***</case3x3></landscape>
<landscape><case3x3>0*0*0*111</case3x3></landscape>
<landscape><case3x3>****1****</case3x3></landscape>
<landscape><case3x3>-2</case3x3></landscape>
<landscape><case3x3>**</case3x3></landscape>
</globalmap>)");
  const struct {
    const char* signature;
    const char* pattern;
  } cases[] = {
      {"101", "1*1"},
      {"111", "1*1"},
      {"100", "***"},
      {"100000000", "none"},
      {"000000111", "0*0*0*111"},
      {"010101111", "0*0*0*111"},
      {"111111111", "****1****"},
      {"000010000", "****1****"},
      {"-2", "-2"},
      {"-1", "**"},
      {"", "none"},
      {"1111", "none"},
  };
  for (const auto& c : cases) {
    const IntrusivePtr<GlobalMapLandscape> found = GlobalMapStorage::Instance().FindLandscape(c.signature);
    EXPECT_EQ(found ? found->pattern : "none", c.pattern) << c.signature;
  }
}

// Water in layer 1 blocks, as at (1, 0), and so does an obstacle terrain in either layer: 'm'
// blocks (2, 0) from layer 1 and (0, 1) from layer 2. An empty place in layer 2 blocks nothing, so
// (1, 1) stays free. Cell (2, 2) is blocked although it shows the same pair, 'g' and none, as the
// free cell (0, 0), so the two terrain fields alone don't tell whether a cell is blocked.
TEST_F(GlobalMapStorageLoad, ObstaclesAndTerrainsPerLayer) {
  LoadText(kLayers);
  const IntrusivePtr<Matrix<int>>& obstacles = GlobalMapStorage::Instance().GetObstacles();
  ASSERT_TRUE(obstacles);
  const int expected[3][3] = {{0, kBlocked, kBlocked}, {kBlocked, 0, 0}, {0, 0, kBlocked}};
  for (int32_t y = 0; y < 3; ++y) {
    // The table is written as it looks on the map, row first, while At takes x first.
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(obstacles->At(x, y), expected[y][x]) << x << ", " << y;
  }
  const auto signOf = [](const IntrusivePtr<GlobalMapTerrain>& terrain) {
    return terrain ? terrain->sign : '-';
  };
  const struct {
    int32_t x, y;
    char terrain1, terrain2;
  } cases[] = {{0, 0, 'g', '-'}, {1, 0, '-', '-'}, {2, 0, 'm', '-'}, {0, 1, 'g', 'm'},
               {1, 1, 'g', '-'}, {2, 1, 'g', 't'}, {2, 2, 'g', '-'}};
  for (const auto& c : cases) {
    EXPECT_EQ(signOf(CellAt(c.x, c.y)->terrain1), c.terrain1) << c.x << ", " << c.y;
    EXPECT_EQ(signOf(CellAt(c.x, c.y)->terrain2), c.terrain2) << c.x << ", " << c.y;
  }
  EXPECT_EQ(Problems(*log), std::vector<std::string>{});
}

// The first three terrains are refused in turn: one without a sign, one with an empty sign and one
// whose sign is a backtick. An unknown sign in the map still counts as land for its neighbours.
// The signature of (2, 0) shows it: above the map 000, then 100 with the 'x' at (1, 0) as its 1,
// then 110 from the row below, together "000100110".
TEST_F(GlobalMapStorageLoad, BadTerrainsSignsAndLandscapesAreLogged) {
  LoadText(R"(<globalmap>
<terrain><obstacle/></terrain>
<terrain><sign></sign></terrain>
<terrain><sign>`</sign></terrain>
<terrain><sign>g</sign></terrain>
<landscape><case3x3>****1****</case3x3></landscape>
<map>
gx.
ggg
</map>
</globalmap>)");
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{
                                "GlobalMapStorage: invalid terrain found!",
                                "GlobalMapStorage: invalid terrain found!",
                                "GlobalMapStorage: invalid terrain found!",
                                "GlobalMapStorage: invalid sign found at: 1, 0",
                                "GlobalMapStorage: unknown landscape found at: 2, 0, signature = 000100110",
                            }));
  // The unknown sign leaves the cell without terrain and unblocked.
  EXPECT_FALSE(CellAt(1, 0)->terrain1);
  EXPECT_EQ(GlobalMapStorage::Instance().GetObstacles()->At(1, 0), 0);
  // The '.' is water in layer 1 and therefore blocked, unlike the unknown sign beside it.
  EXPECT_EQ(GlobalMapStorage::Instance().GetObstacles()->At(2, 0), kBlocked);
  EXPECT_EQ(GlobalMapStorage::Instance().GetTerrains().size(), 1u);
}

// The key is the first character of the sign text, so "gx" lands on the entry of "g". The later
// terrain replaces the earlier one whole and the two aren't merged: the obstacle flag of the first
// is gone, and the cells are free.
TEST_F(GlobalMapStorageLoad, ALaterTerrainOfTheSameSignReplacesTheEarlier) {
  LoadText(R"(<globalmap>
<terrain><sign>g</sign><obstacle/></terrain>
<terrain><sign>gx</sign><enableflip_h/></terrain>
<map>
ggg
</map>
</globalmap>)");
  ASSERT_EQ(GlobalMapStorage::Instance().GetTerrains().size(), 1u);
  const IntrusivePtr<GlobalMapTerrain> terrain = CellAt(0, 0)->terrain1;
  ASSERT_TRUE(terrain);
  EXPECT_FALSE(terrain->obstacle);
  EXPECT_TRUE(terrain->flipHorizontally);
  EXPECT_EQ(GlobalMapStorage::Instance().GetObstacles()->At(0, 0), 0);
}

// Nothing may add up across loads. The terrains and landscapes of the first element must vanish
// along with its 3x3 cells and obstacles, or the counts of 1 and the new 4x1 size would not hold.
TEST_F(GlobalMapStorageLoad, ASecondElementReplacesTheWholeContent) {
  LoadText(kLayers);
  LoadText(R"(<globalmap>
<terrain><sign>w</sign></terrain>
<landscape><case3x3>**</case3x3></landscape>
<map>
wwww
</map>
</globalmap>)");
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  EXPECT_EQ(storage.GetWidth(), 4);
  EXPECT_EQ(storage.GetHeight(), 1);
  ASSERT_EQ(storage.GetTerrains().size(), 1u);
  EXPECT_EQ(storage.GetTerrains().begin()->second->sign, 'w');
  ASSERT_EQ(storage.GetLandscapes().size(), 1u);
  EXPECT_EQ(storage.GetCells()->GetWidth(), 4);
  EXPECT_EQ(storage.GetObstacles()->GetHeight(), 1);
}

// Lines of one or two characters before and after the rows are dropped, so the size stays 4x2 in
// each case. The carriage returns are written as character references because an XML parser turns
// a literal CR or CR LF into a single LF, while a reference reaches the map text unchanged.
TEST_F(GlobalMapStorageLoad, RowEndsAndShortLinesAtEitherEnd) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"CR LF", "ab&#13;&#10;.g..&#13;&#10;g...&#13;&#10;x"},
      {"LF CR", "ab&#10;&#13;.g..&#10;&#13;g...&#10;&#13;x"},
      {"CR", "ab&#13;.g..&#13;g...&#13;x"},
      {"LF", "\n\n.g..\ng...\n  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one log, so it is emptied here to keep an earlier case's lines out of the
    // count below.
    log->lines.clear();
    LoadText(std::string("<globalmap><terrain><sign>g</sign></terrain><map>") + c.text +
             "</map></globalmap>");
    GlobalMapStorage& storage = GlobalMapStorage::Instance();
    EXPECT_EQ(storage.GetWidth(), 4);
    EXPECT_EQ(storage.GetHeight(), 2);
    ASSERT_TRUE(storage.GetCells());
    EXPECT_TRUE(CellAt(1, 0)->terrain1);
    EXPECT_TRUE(CellAt(0, 1)->terrain1);
    EXPECT_FALSE(CellAt(0, 0)->terrain1);
    // Had "ab" or "x" been taken for a row, its letters would be reported as invalid signs, since
    // 'g' is the one terrain given.
    EXPECT_EQ(log->CountLinesWith("invalid sign"), 0u);
  }
}

// Hostile and malformed input: a log line, a safe state, no crash.
TEST_F(GlobalMapStorageLoad, AFirstMapOfShortLinesLeavesTheMapEmpty) {
  // A full map goes in first, so the empty state below shows that the failed load cleared it. The
  // valid row in the second map element doesn't help: the size comes from the first one, whose
  // lines are all too short to be rows.
  LoadText(kLayers);
  LoadText(
      "<globalmap><terrain><sign>g</sign></terrain><map>\ngg\n.\n\nab\n</map><map>\nggg\n</map></globalmap>");
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  EXPECT_EQ(Problems(*log), std::vector<std::string>{"GlobalMapStorage: map without rows"});
  EXPECT_EQ(storage.GetWidth(), 0);
  EXPECT_EQ(storage.GetHeight(), 0);
  EXPECT_FALSE(storage.GetCells());
  EXPECT_FALSE(storage.GetObstacles());
  // On a loaded map a route from a free cell to itself holds that cell; without a map even this
  // one is empty.
  EXPECT_EQ(storage.FindRoute(CellPoint{0, 0}, CellPoint{0, 0}), std::vector<CellPoint>{});
}

// The first row of layer 1 sets the width and its row count the height, here 4x4, and both layers
// are measured against that. The all-star landscape matches any nine-character signature, so no
// line about an unknown landscape joins the two expected warnings.
TEST_F(GlobalMapStorageLoad, ShortRowsAndMissingRowsReadAsWater) {
  LoadText(R"(<globalmap>
<terrain><sign>g</sign></terrain>
<terrain><sign>t</sign></terrain>
<landscape><case3x3>*********</case3x3></landscape>
<map>
gggg
ggg
gggggg
gggg
</map>
<map>
tttt
tt.
ttt
</map>
</globalmap>)");
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  EXPECT_EQ(storage.GetWidth(), 4);
  EXPECT_EQ(storage.GetHeight(), 4);
  // Row 1 is one short: its last cell is water in layer 1 and blocked.
  EXPECT_FALSE(CellAt(3, 1)->terrain1);
  EXPECT_EQ(storage.GetObstacles()->At(3, 1), kBlocked);
  // Row 2's extra characters are ignored.
  EXPECT_TRUE(CellAt(3, 2)->terrain1);
  // Layer 2 lacks row 3: no terrain there, and it blocks nothing.
  for (int32_t x = 0; x < 4; ++x) {
    EXPECT_FALSE(CellAt(x, 3)->terrain2) << x;
    EXPECT_EQ(storage.GetObstacles()->At(x, 3), 0) << x;
  }
  EXPECT_TRUE(CellAt(2, 2)->terrain2);
  EXPECT_FALSE(CellAt(3, 2)->terrain2);
  EXPECT_EQ(Problems(*log),
            (std::vector<std::string>{
                "GlobalMapStorage: layer 1 is not 4x4: missing cells read as water, extra ones ignored",
                "GlobalMapStorage: layer 2 is not 4x4: missing cells read as water, extra ones ignored"}));
}

// The size is checked before any cells are kept: the refusal names 40000x2, leaves width and
// height at 0 and comes without the usual size line.
TEST_F(GlobalMapStorageLoad, AMapLineOfFortyThousandCellsIsRefused) {
  const std::string wide(40000, 'g');
  LoadText("<globalmap><terrain><sign>g</sign></terrain><map>\n" + wide + "\n" + wide +
           "\n</map></globalmap>");
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  EXPECT_TRUE(log->HasLine("GlobalMapStorage: map too large: 40000x2"));
  EXPECT_EQ(storage.GetWidth(), 0);
  EXPECT_EQ(storage.GetHeight(), 0);
  EXPECT_FALSE(storage.GetCells());
  EXPECT_EQ(log->CountLinesWith("GlobalMapStorage size"), 0u);
}

// A variant that fails to build costs just that variant and one log line. The terrain keeps its
// other variant, 20 wide, and the landscape stays in the list with no variants at all, so its
// pattern can still match.
TEST_F(GlobalMapStorageLoad, ANodeThatDoesNotBuildIsSkipped) {
  LoadText(R"(<globalmap>
<terrain><sign>g</sign>
  <node><mesh><width>20</width><height>4</height></mesh></node>
  <node><node>/sample/nodes/self.xml</node></node>
</terrain>
<landscape><case3x3>**</case3x3><node><node>/sample/nodes/self.xml</node></node></landscape>
</globalmap>)");
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  ASSERT_EQ(storage.GetTerrains().size(), 1u);
  const auto& variants = storage.GetTerrains().begin()->second->variants.GetNodes();
  ASSERT_EQ(variants.size(), 1u);
  EXPECT_FLOAT_EQ(variants[0]->GetVisualProperties()->width, 20.0f);
  // The XML asks for no such flag; a loaded variant is vivid all the same.
  EXPECT_TRUE(variants[0]->IsVivid());
  EXPECT_TRUE(storage.GetLandscapes().front()->variants.IsEmpty());
  EXPECT_EQ(log->CountLines("GlobalMapTerrain: node not built, variant skipped"), 1u);
  EXPECT_EQ(log->CountLines("GlobalMapLandscape: node not built, variant skipped"), 1u);
}

// An element without a map and a null element end in the same empty state but log different lines.
// The full map is loaded again before the second half, since the first half has already emptied
// the storage.
TEST_F(GlobalMapStorageLoad, EmptyAndNullElementsLeaveAnEmptyStorage) {
  LoadText(kLayers);
  LoadText("<globalmap/>");
  EXPECT_TRUE(log->HasLine("GlobalMapStorage: no map found"));
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  EXPECT_EQ(storage.GetWidth(), 0);
  EXPECT_FALSE(storage.GetCells());
  EXPECT_TRUE(storage.GetTerrains().empty());
  EXPECT_TRUE(storage.GetLandscapes().empty());

  LoadText(kLayers);
  storage.Load(nullptr);
  EXPECT_TRUE(log->HasLine("GlobalMapStorage::Load: no globalmap element"));
  EXPECT_EQ(storage.GetWidth(), 0);
  EXPECT_FALSE(storage.GetObstacles());
  EXPECT_TRUE(storage.GetTerrains().empty());
  // Asking for a signature without a map gives an empty string, the same answer as after a
  // finished load.
  EXPECT_EQ(storage.CellSignature(CellPoint{0, 0}), "");
}

// The upper bounds are exclusive: in the 7x5 maze (6, 4) is the last cell inside, while x = 7 and
// y = 5 are already out.
TEST_F(GlobalMapStorageLoad, IsInsideTheLoadedSize) {
  LoadText(kMaze);
  const struct {
    int16_t x, y;
    bool inside;
  } cases[] = {{0, 0, true}, {6, 4, true}, {7, 0, false}, {0, 5, false}, {-1, 0, false}, {0, -1, false}};
  for (const auto& c : cases) EXPECT_EQ(GlobalMapStorage::Instance().IsInside(CellPoint{c.x, c.y}), c.inside);
}

// Routes over the maze: a one-cell corridor from (0, 0) east, down column 4, west along row 2, down
// column 0 and east along row 4.
class GlobalMapStorageRoute : public testing::Test {
 protected:
  void SetUp() override { LoadText(kMaze); }
};

// A route holds both its ends: the corridor case lists 17 cells for 16 steps. A blocked target is
// replaced by a reachable neighbour, diagonals included, so (2, 3) is approached at (3, 2) from
// the north and at (3, 4) from the south-east, and a start that already touches it yields just
// itself. Diagonal steps past a blocked cell are refused: from (3, 0) the route goes through (4,
// 0) to (4, 1) instead of cutting the corner. An unreachable target or an end outside the map
// gives an empty route.
TEST_F(GlobalMapStorageRoute, RoutesOverTheMaze) {
  using Route = std::vector<CellPoint>;
  const struct {
    const char* name;
    CellPoint from, to;
    Route route;
  } cases[] = {
      {"to itself", {0, 0}, {0, 0}, {{0, 0}}},
      {"along the corridor",
       {0, 0},
       {4, 4},
       {{0, 0},
        {1, 0},
        {2, 0},
        {3, 0},
        {4, 0},
        {4, 1},
        {4, 2},
        {3, 2},
        {2, 2},
        {1, 2},
        {0, 2},
        {0, 3},
        {0, 4},
        {1, 4},
        {2, 4},
        {3, 4},
        {4, 4}}},
      {"no diagonal step beside a blocked cell",
       {2, 0},
       {3, 2},
       {{2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {3, 2}}},
      {"to a free cell cut off", {0, 0}, {6, 0}, {}},
      {"to a blocked cell", {0, 0}, {2, 3}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {3, 2}}},
      {"to a blocked cell from the far side", {4, 4}, {2, 3}, {{4, 4}, {3, 4}}},
      {"from a cell touching the blocked target", {2, 2}, {2, 3}, {{2, 2}}},
      {"to a blocked cell no neighbour of which is reached", {0, 0}, {6, 2}, {}},
      {"to a cell outside", {0, 0}, {7, 0}, {}},
      {"from a cell outside", {-1, 0}, {0, 0}, {}},
      {"from far outside", {300, 300}, {0, 0}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlobalMapStorage::Instance().FindRoute(c.from, c.to), c.route) << c.name;
  }
}

TEST_F(GlobalMapStorageRoute, WithoutAMapThereIsNoRoute) {
  // Replaces the maze that SetUp loaded, so the empty answer comes from the cleared storage.
  GlobalMapStorage::Instance().Load(RootOfText("<globalmap/>"));
  EXPECT_EQ(GlobalMapStorage::Instance().FindRoute(CellPoint{0, 0}, CellPoint{0, 0}),
            std::vector<CellPoint>{});
}

// A cell node of a picture, found by its place.
struct PlacedCell {
  float x, y, z;
  IntrusivePtr<SceneNode> node;
};

// One line per child: place, then per grandchild its width, mirror flags and z, in place order.
std::vector<std::string> Describe(const IntrusivePtr<SceneNode>& root) {
  std::vector<std::string> lines;
  for (const auto& child : root->ChildSnapshot()) {
    const auto* cell = NodeCast<SceneNode>(child.get());
    const Vector3f p = *cell->GetPosition();
    std::string line = std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ":";
    std::vector<std::string> parts;
    for (const auto& tile : cell->ChildSnapshot()) {
      const auto* node = NodeCast<SceneNode>(tile.get());
      const VisualProperties& v = *node->GetVisualProperties();
      // A tile 11 wide, mirrored both ways at z -1 reads "11.000000HV@-1.000000". to_string keeps
      // six decimals, so smaller differences don't show.
      parts.push_back(std::to_string(v.width) + (v.fliphorizontal ? "H" : "") + (v.flipvertical ? "V" : "") +
                      "@" + std::to_string(node->GetPosition()->z));
    }
    // Tiles and, further down, cells are sorted as text, so two trees compare equal even if their
    // children are held in a different order.
    std::sort(parts.begin(), parts.end());
    for (const auto& part : parts) line += " " + part;
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The 16 × 12 picture map with the areas of fixtures/areas.xml: area 1 at (4, 4) from level 10, outpost 5
// at (6, 6) without an owner, area 7 at (-1, 5) outside the map.
class GlobalMapStoragePicture : public testing::Test {
 protected:
  void SetUp() override {
    log = AttachRecordingLog();
    // The locations come before the map because, under ClientModelHooks, loading locations can
    // fill the storage too; loading kPicture last makes it the content the tests see.
    LocationManager::ResetForTest("tests/client/social/globalmap/fixtures/areas.xml");
    LoadText(kPicture);
  }

  // The children of the root at (x, y) of the picture.
  std::vector<IntrusivePtr<SceneNode>> At(const IntrusivePtr<SceneNode>& root, float x, float y) const {
    std::vector<IntrusivePtr<SceneNode>> found;
    for (const auto& child : root->ChildSnapshot()) {
      const Vector3f p = *NodeCast<SceneNode>(child.get())->GetPosition();
      // Exact comparison of floats works here because the positions are small whole numbers,
      // multiples of 45 and 22, which a float holds without rounding.
      if (p.x == x && p.y == y) found.push_back(StaticPointerCast<SceneNode>(child));
    }
    return found;
  }

  // The only node at (x, y), or a failure.
  IntrusivePtr<SceneNode> CellNode(const IntrusivePtr<SceneNode>& root, float x, float y) const {
    std::vector<IntrusivePtr<SceneNode>> found = At(root, x, y);
    EXPECT_EQ(found.size(), 1u) << x << ", " << y;
    // On failure the caller gets a fresh empty node, so it can go on reading the result without a
    // null check; the failure itself is already recorded.
    return found.empty() ? MakeIntrusive<SceneNode>() : found.front();
  }

  static std::vector<IntrusivePtr<SceneNode>> Children(const IntrusivePtr<SceneNode>& node) {
    std::vector<IntrusivePtr<SceneNode>> children;
    for (const auto& child : node->ChildSnapshot()) children.push_back(StaticPointerCast<SceneNode>(child));
    return children;
  }

  std::shared_ptr<RecordingLogTarget> log;
  // Filled by the build calls, with the area id as key and the root node of that area's label as
  // value.
  GlobalMapStorage::Labels labels;
};

// Cell (x, y) is placed at ((x + y + 1) * 45, (y - x) * 22), and its z is -(10000 + py + px /
// 1000) for that place (px, py). For (15, 0) this gives 720 and -330, then -(10000 - 330 + 0.72) =
// -9670.72. The small px term separates cells of equal height on the picture. The count is 16 * 16
// = 256 plus 4 * 11 = 44, together 300; (16, 0) is absent and (17, 11) present, which fits side
// columns running from row 1 to row 11.
TEST_F(GlobalMapStoragePicture, CellsOfTheMapAndItsBorderArePlacedIsometrically) {
  const IntrusivePtr<SceneNode> root = GlobalMapStorage::Instance().BuildMapNode(2, labels, nullptr);
  // 16 × (12 + 4) columns of the map plus 4 × 11 border cells beside it.
  EXPECT_EQ(root->ChildSnapshot().size(), 300u);
  const struct {
    const char* cell;
    float x, y, z;
  } cases[] = {
      {"0, 0", 45.0f, 0.0f, -10000.045f},
      {"15, 0", 720.0f, -330.0f, -9670.72f},
      {"-2, 5", 180.0f, 154.0f, -10154.18f},
      {"17, 11", 1305.0f, -132.0f, -9869.305f},
  };
  for (const auto& c : cases) {
    const IntrusivePtr<SceneNode> node = CellNode(root, c.x, c.y);
    EXPECT_FLOAT_EQ(node->GetPosition()->z, c.z) << c.cell;
    EXPECT_TRUE(node->IsVivid()) << c.cell;
  }
  // The corner blocks are left out: (-1, -1), (16, 0), (-1, 12).
  EXPECT_TRUE(At(root, -45.0f, 0.0f).empty());
  EXPECT_TRUE(At(root, 765.0f, -352.0f).empty());
  EXPECT_TRUE(At(root, 540.0f, 286.0f).empty());
}

// Row -2 is built first, so its cells take the first numbers after seeding. The table therefore
// pins the seed and also the number and order of draws per cell: one draw more or less for a cell
// would shift the values of those after it.
TEST_F(GlobalMapStoragePicture, TheFirstCellsTakeTheSeededNumbersInTurn) {
  const IntrusivePtr<SceneNode> root = GlobalMapStorage::Instance().BuildMapNode(2, labels, nullptr);
  // Row -2 from x = 0: deep water of two variants (widths 10 and 11) that may mirror both ways.
  const struct {
    int32_t x;
    float width;
    bool flipH, flipV;
  } cases[] = {{0, 10.0f, false, false}, {1, 11.0f, false, false}, {2, 10.0f, false, false},
               {3, 11.0f, false, false}, {4, 10.0f, false, false}, {5, 10.0f, false, false},
               {6, 10.0f, false, false}, {7, 11.0f, true, true},   {8, 11.0f, true, false}};
  for (const auto& c : cases) {
    // The placement formula with y = -2: for x = 0 the node is at (-45, -44).
    const float px = static_cast<float>((c.x - 2 + 1) * 45);
    const float py = static_cast<float>((-2 - c.x) * 22);
    const std::vector<IntrusivePtr<SceneNode>> tiles = Children(CellNode(root, px, py));
    ASSERT_EQ(tiles.size(), 1u) << c.x;
    const VisualProperties& v = *tiles[0]->GetVisualProperties();
    EXPECT_FLOAT_EQ(v.width, c.width) << c.x;
    EXPECT_EQ(v.fliphorizontal, c.flipH) << c.x;
    EXPECT_EQ(v.flipvertical, c.flipV) << c.x;
    EXPECT_FLOAT_EQ(tiles[0]->GetPosition()->z, -1.0f) << c.x;
  }
}

TEST_F(GlobalMapStoragePicture, TwoBuildsGiveTheSameTree) {
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  const std::vector<std::string> first = Describe(storage.BuildMapNode(2, labels, nullptr));
  // Moves the shared generator on between the builds, so the trees can match only if each build
  // seeds it anew.
  storage.GetRandom().Next();
  const std::vector<std::string> second = Describe(storage.BuildMapNode(2, labels, nullptr));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.size(), 300u);
}

TEST_F(GlobalMapStoragePicture, TilesOfACellAndACellWithoutAny) {
  const IntrusivePtr<SceneNode> root = GlobalMapStorage::Instance().BuildMapNode(0, labels, nullptr);
  // (5, 5): land, grass and trees, each lowered below the cell.
  std::vector<std::string> tiles;
  // Cell (5, 5) is at ((5 + 5 + 1) * 45, 0) = (495, 0). Its tiles are told apart by width, and
  // their z shows the stacking: landscape at -1, first terrain at -10000, second at -20000.
  for (const auto& tile : Children(CellNode(root, 495.0f, 0.0f))) {
    tiles.push_back(std::to_string(static_cast<int32_t>(tile->GetVisualProperties()->width)) + "@" +
                    std::to_string(static_cast<int32_t>(tile->GetPosition()->z)));
  }
  std::sort(tiles.begin(), tiles.end());
  EXPECT_EQ(tiles.size(), 3u);
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0], "13@-1");
  // The grass has two variants, and which one this cell gets depends on the random draws, so both
  // widths are accepted.
  EXPECT_TRUE(tiles[1] == "20@-10000" || tiles[1] == "21@-10000") << tiles[1];
  EXPECT_EQ(tiles[2], "30@-20000");
  // (2, 3): shallow water, whose kind has no variants: an empty node, still placed and vivid.
  const IntrusivePtr<SceneNode> empty = CellNode(root, 270.0f, 22.0f);
  EXPECT_TRUE(empty->ChildSnapshot().empty());
  EXPECT_TRUE(empty->IsVivid());
  EXPECT_FLOAT_EQ(empty->GetPosition()->z, -10022.27f);
}

TEST_F(GlobalMapStoragePicture, AreasHangTheirLabelRootsUnderTheirClones) {
  const IntrusivePtr<SceneNode> root = GlobalMapStorage::Instance().BuildMapNode(2, labels, nullptr);
  ASSERT_EQ(labels.size(), 3u);
  // Area 1 at (4, 4): its node (7 wide, z 5, layer 3) lowered by 21000, the label root on its layer.
  const IntrusivePtr<SceneNode> cell = CellNode(root, 405.0f, 0.0f);
  IntrusivePtr<SceneNode> area;
  for (const auto& child : Children(cell)) {
    // The area's picture has no name to search by, so it is recognised by its width of 7, which no
    // other tile of this cell is expected to have.
    if (child->GetVisualProperties()->width == 7.0f) area = child;
  }
  ASSERT_TRUE(area);
  EXPECT_FLOAT_EQ(area->GetPosition()->z, -20995.0f);
  ASSERT_TRUE(labels.count(1));
  EXPECT_TRUE(area->HasChild(labels[1].get()));
  EXPECT_EQ(labels[1]->GetLayer(), 3);
  const std::vector<IntrusivePtr<SceneNode>> label = Children(labels[1]);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_FLOAT_EQ(label[0]->GetPosition()->z, -10000.0f);
  // Outpost 5 without an owner: its title's label, as an area's.
  ASSERT_TRUE(labels.count(5));
  ASSERT_EQ(Children(labels[5]).size(), 1u);
  EXPECT_FLOAT_EQ(Children(labels[5])[0]->GetPosition()->z, -10000.0f);
  EXPECT_TRUE(labels[5]->GetParentNode());
  // Area 7 lies outside the map at (-1, 5), on deep water; it has no picture of its own.
  ASSERT_TRUE(labels.count(7));
  const IntrusivePtr<SceneNode> outside = CellNode(root, 225.0f, 132.0f);
  // The two children are the water tile and the node made for the area, which exists even without
  // a picture because the label needs a parent. The label root is thus two levels below the cell,
  // as the next check confirms.
  EXPECT_EQ(outside->ChildSnapshot().size(), 2u);
  EXPECT_EQ(labels[7]->GetParentNode()->GetParentNode(), outside.get());
}

TEST_F(GlobalMapStoragePicture, ALaterAreaOfTheSameIdReplacesTheStoredRoot) {
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  storage.BuildCellNode(CellPoint{4, 4}, labels, nullptr);
  // Holding the first root keeps it alive after its map entry is replaced, so the second root
  // can't be given the same address and the comparison of pointers stays meaningful.
  const IntrusivePtr<SceneNode> first = labels[1];
  storage.BuildCellNode(CellPoint{4, 4}, labels, nullptr);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_NE(labels[1], first);
}

// The sample locations file with its global map; the core and the node repository exist before the log
// records.
class GlobalMapStorageSample : public testing::Test {
 protected:
  void SetUp() override {
    // Both singletons are created before the log is attached, so anything their creation writes
    // stays out of the exact list of lines compared below.
    SceneRepository::Instance();
    Core::Instance();
    log = AttachRecordingLog();
  }
  std::shared_ptr<RecordingLogTarget> log;
};

TEST_F(GlobalMapStorageSample, TheLocationsLoadFillsTheStorage) {
  // The hooks must be registered before the locations load, since it is through them that the
  // global map element reaches the storage; the last test shows the storage staying empty
  // otherwise.
  ModelHooksRegistry::Set(std::make_shared<ClientModelHooks>());
  const LocationManager& manager = LocationManager::ResetForTest("data/preset/locations.xml");
  GlobalMapStorage& storage = GlobalMapStorage::Instance();
  EXPECT_EQ(storage.GetWidth(), 16);
  EXPECT_EQ(storage.GetHeight(), 12);
  ASSERT_TRUE(storage.GetCells());
  EXPECT_EQ(storage.GetTerrains().size(), 3u);
  EXPECT_EQ(storage.GetLandscapes().size(), 5u);
  ASSERT_EQ(manager.GetAreas().size(), 4u);
  for (const auto& [id, area] : manager.GetAreas()) {
    const CellPoint cell = area->position;
    ASSERT_TRUE(storage.IsInside(cell)) << id;
    // Each area of the sample must stand on a free grass cell inside the map.
    EXPECT_EQ(storage.GetObstacles()->AtCell(cell), 0) << id;
    const IntrusivePtr<GlobalMapTerrain> land = storage.GetCells()->AtCell(cell)->terrain1;
    ASSERT_TRUE(land) << id;
    EXPECT_EQ(land->sign, 'g') << id;
  }
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"GlobalMapStorage size: 16x12",
                                                    "LocationManager: locations loaded: 4"}));
}

TEST_F(GlobalMapStorageSample, UnderOtherHooksTheStorageStaysEmpty) {
  // No hooks are set here, so the test needs a registry without ClientModelHooks and a storage
  // that is still empty when it starts.
  LocationManager::ResetForTest("data/preset/locations.xml");
  EXPECT_EQ(GlobalMapStorage::Instance().GetWidth(), 0);
  EXPECT_FALSE(GlobalMapStorage::Instance().GetCells());
}

}  // namespace
}  // namespace qlx::test::globalmap
