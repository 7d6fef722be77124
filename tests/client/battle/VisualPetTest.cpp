/*
 * Checks the pets of a battle: the animation frames of their faces, the way a pet appears, walks,
 * follows and leaves, and the manager that finds pets and drives their updates. The fixture fills
 * the shared battle session by hand, since pets read their map, visibility and units from there. A
 * typical behaviour test gives a pet an owner and a cell, sets back the time of its last decision,
 * scripts the random draws, calls for one update, and then reads the cell, the path and the colour
 * keyframes. Time moves only when a test steps the clock.
 */
#include "client/battle/VisualPet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapViewPort.h"
#include "client/battle/BattleSession.h"
#include "client/battle/PetFaceManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPetManager.h"
#include "client/battle/VisualUnit.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/model/Unit.h"
#include "tests/client/battle/DecorationFixture.h"
#include "tests/client/battle/FaceFixture.h"
#include "tests/game/battle/BattleMapFixture.h"

namespace qlx::test::visual_pet_test {
namespace {

// Player id that ties pets to units: a pet looks for its owner among the units of this player.
// Player 88 stands for somebody else.
constexpr int64_t kOwner = 77;
constexpr uint16_t kBodyFace = 1;  // the fixture's body element: a figure that draws

// A 20 × 20 battle filled by hand: every cell free and seen unless a test says otherwise, the owner's units
// made through the real map view port, a pet manager, the battle running; scripted draws.
class PetFixture : public FaceFixture {
 protected:
  // The view and the real port come first, because the map's items and the units get their
  // pictures through them. In the matrices 0 means passable and 1 means seen.
  void SetUp() override {
    FaceFixture::SetUp();
    View().Init(20, 20, nullptr);
    BattleViewRegistry::Set(std::make_shared<qlx::BattleMapViewPort>());
    BattleSession& session = Session();
    std::vector<std::string> rows(20, std::string(20, '.'));
    // Rows are indexed by y first, so the wall stands at (12, 10), right among the cells around
    // (10, 10) that many tests use.
    rows[10][12] = '#';
    session.visualMap = MakeIntrusive<qlx::VisualMap>(MapOfRows(rows));
    session.passabilityMatrix = MakeIntrusive<Matrix<int>>(20, 20);
    session.passabilityMatrix->Fill(0);
    session.visibilityMatrix = MakeIntrusive<Matrix<int>>(20, 20);
    session.visibilityMatrix->Fill(1);
    session.petManager = MakeIntrusive<VisualPetManager>();
    session.battleRunning = true;
  }
  // The session is a singleton that outlives the test, so what SetUp put there has to be taken out
  // again. The pet manager goes first, so that a pet it was the last to hold ends while map, units
  // and port are still in place; the port goes last, just before the base fixture.
  void TearDown() override {
    BattleSession& session = Session();
    session.petManager = nullptr;
    session.unitManager = nullptr;
    session.Reset();
    session.visualMap = nullptr;
    units.clear();
    BattleViewRegistry::Set(nullptr);
    FaceFixture::TearDown();
  }

  // Width comes from the first row and the other rows are read to that same width, so the rows
  // must be non-empty and equally long. Characters without an item name leave a free cell, and the
  // ground is 0 throughout.
  static IntrusivePtr<Map> MapOfRows(const std::vector<std::string>& rows) {
    auto map = MakeIntrusive<Map>(static_cast<int16_t>(rows[0].size()), static_cast<int16_t>(rows.size()));
    map->GetGround().Fill(0);
    for (int16_t y = 0; y < static_cast<int16_t>(rows.size()); ++y) {
      for (int16_t x = 0; x < static_cast<int16_t>(rows[0].size()); ++x) {
        const std::string name = BattleMapFixture::NameOf(rows[y][x]);
        if (!name.empty())
          map->AddItem(MakeIntrusive<MapItem>(CellPoint(x, y), BattleMapFixture::Proto(name)), 0);
      }
    }
    return map;
  }

  static BattleSession& Session() { return BattleSession::Instance(); }

  // A unit of the player with hit points on the cell, its picture made by the port; the units so far
  // become the battle's.
  IntrusivePtr<GameUnit> AddUnit(int64_t unitId, int64_t owner, CellPoint cell, int16_t hitPoints = 50) {
    auto unit = MakeIntrusive<GameUnit>();
    unit->SetUnit(MakeIntrusive<Unit>(unitId, owner));
    unit->GetState().hitPoints = hitPoints;
    unit->MoveTo(cell, 0);
    units.push_back(unit);
    // Each call builds a new unit manager from the whole list, so a manager fetched earlier
    // doesn't know the later units. The list keeps the order of adding, which is why tests can
    // speak of units[0] and units[1].
    Session().unitManager = MakeIntrusive<GameUnitManager>(units);
    return unit;
  }

  // Registers the pet with the session's manager, which lookups by cell or owner depend on. Tests
  // that build a pet directly keep it out of the manager, and it goes when their own pointer does.
  IntrusivePtr<VisualPet> AddPet(int64_t owner = kOwner, uint16_t face = kBodyFace) {
    auto pet = MakeIntrusive<VisualPet>(owner, face);
    Session().petManager->Add(pet);
    return pet;
  }

  // Copies the path into a vector so that it can be compared as a whole; the last element is the
  // destination.
  static std::vector<CellPoint> Path(const VisualPet& pet) {
    return {pet.GetPath().begin(), pet.GetPath().end()};
  }
  // Colours without their times, in the node's order, so the last entry is the colour the root
  // ends in.
  static std::vector<uint32_t> ColorKeys(const SceneNode& node) {
    std::vector<uint32_t> colours;
    for (const auto& key : node.GetKeyframes()) {
      if (key->HasColor()) colours.push_back(key->GetColor());
    }
    return colours;
  }
  // A pet's cell mark is recognised by its radius, -1100 minus the pet's index: the first pet has
  // -1101, the second -1102. Comparing floats exactly works here because such small whole numbers
  // are represented without rounding. The result points at the mark itself, so tests ask again
  // after each step rather than keep it.
  const CellMark* MarkOf(const VisualPet& pet) const {
    const float key = -1100.0f - static_cast<float>(pet.GetIndex());
    for (const CellMark& mark : Session().visualMap->GetMap()->GetCellMarks()) {
      if (mark.radius == key) return &mark;
    }
    return nullptr;
  }

  // Source of the random draws. Tests queue values with Script, empty the values to drop what was
  // not used, and read the drawn counter to learn how many draws a decision took.
  DecorationDraws draws;
  // Units made so far, in order of adding; holding them here keeps a unit alive after its hit
  // points have run out.
  GameUnitManager::UnitList units;
};

using PetFaceManager = PetFixture;
using VisualPet = PetFixture;
using VisualPetManager = PetFixture;

TEST_F(PetFaceManager, StandingFrameFollowsTheLastWalkFrameOfEachDirection) {
  // The qualified name is needed in these tests because the aliases above give the bare names to
  // the fixture.
  qlx::PetFaceManager face(kBodyFace);
  ASSERT_TRUE(face.GetAnimation());
  auto output = MakeIntrusive<SceneNode>();
  face.SetOutputNode(output);
  // The standing frame comes right after the direction's walk: direction 5 walks frames 0 to 7 and
  // stands on 8, direction 7 walks up to 33 and stands on 34.
  const int32_t expected[8] = {88, 75, 101, 21, 60, 8, 47, 34};
  for (int32_t direction = 0; direction < 8; ++direction) {
    face.SetDirection(FacePose{direction, 0});
    face.Update(false);
    EXPECT_EQ(face.GetFrame(), expected[direction]) << direction;
    EXPECT_FALSE(face.IsDirty());
    // One child after each of the eight updates shows that a new frame replaces the old picture
    // instead of piling up on it.
    EXPECT_EQ(output->ChildSnapshot().size(), 1u);
  }
}

TEST_F(PetFaceManager, WalkRunsFromTheFirstFrameAtSixtyMilliseconds) {
  qlx::PetFaceManager face(kBodyFace);
  face.SetOutputNode(MakeIntrusive<SceneNode>());
  face.SetDirection(FacePose{5, 1});  // frames 0..7
  // No frame is chosen until the first update; -1 stands for that.
  EXPECT_EQ(face.GetFrame(), -1);
  struct Row {
    int64_t step;
    int32_t frame;
  };
  // Steps add up to 0, 59, 60, 420, 480 and 600 ms. Divided by 60 and wrapped at 8 frames, these
  // give 0, 0, 1, 7, 0 and 2.
  const Row rows[] = {{0, 0}, {59, 0}, {1, 1}, {360, 7}, {60, 0}, {120, 2}};
  for (const Row& row : rows) {
    Step(row.step);
    face.Update(true);
    EXPECT_EQ(face.GetFrame(), row.frame) << row.step;
  }
  EXPECT_TRUE(sounds->played.empty()) << "pets make no step sound";
}

TEST_F(PetFaceManager, ActionsAlternateTwoFramesAndEndAtTheFirstChangeAfter600Ms) {
  struct Case {
    int32_t state;
    int32_t first;  // direction 7: last walking frame 33
  };
  // Each action has two frames of its own after the standing frame 34: state 2 uses 35 and 36,
  // state 3 uses 37 and 38, state 4 uses 39 and 40.
  const Case cases[] = {{2, 35}, {3, 37}, {4, 39}};
  for (const Case& c : cases) {
    qlx::PetFaceManager face(kBodyFace);
    face.SetOutputNode(MakeIntrusive<SceneNode>());
    face.SetDirection(FacePose{7, c.state});
    struct Row {
      int64_t step;
      int32_t frame;
      int32_t state;
    };
    // The running times are 0, 199, 200, 400, 600, 799, 800 and 800 ms, with a frame change every
    // 200 ms. At exactly 600 the action is not over yet; the change at 800 ends it. That update
    // still shows the action's first frame although the state is already 0, and the standing frame
    // 34 follows with the next update.
    const Row rows[] = {{0, c.first, c.state},
                        {199, c.first, c.state},
                        {1, c.first + 1, c.state},
                        {200, c.first, c.state},
                        {200, c.first + 1, c.state},
                        {199, c.first + 1, c.state},
                        {1, c.first, 0},
                        {0, 34, 0}};
    for (const Row& row : rows) {
      Step(row.step);
      face.Update(true);
      EXPECT_EQ(face.GetFrame(), row.frame) << c.state << " +" << row.step;
      EXPECT_EQ(face.GetDirection().state, row.state) << c.state << " +" << row.step;
    }
  }
}

TEST_F(PetFaceManager, AnUnknownFaceDrawsNothing) {
  qlx::PetFaceManager face(77);
  EXPECT_TRUE(log->HasLine("AnimalFaceStateFrame: invalid faceid: 77"));
  // The face reports that it has no animation, and updating it is still allowed: it leaves the
  // output node without children.
  EXPECT_FALSE(face.GetAnimation());
  auto output = MakeIntrusive<SceneNode>();
  face.SetOutputNode(output);
  face.Update(true);
  EXPECT_TRUE(output->ChildSnapshot().empty());
  face.SetDirection(FacePose{-1, 0});
  EXPECT_TRUE(log->HasLine("Invalid unit face direction"));
  // After the invalid direction is logged the pose is a valid one, the same {7, 0} that a new pet
  // starts with.
  EXPECT_EQ(face.GetDirection(), (FacePose{7, 0}));
}

TEST_F(VisualPet, BuiltInvisibleOffTheMapWithItsTask) {
  const IntrusivePtr<qlx::VisualPet> first = AddPet();
  const IntrusivePtr<qlx::VisualPet> second = AddPet(88);
  // Indices start at 1 and go up with each pet built, whoever owns it. They must differ, as the
  // key of a pet's cell mark is derived from them.
  EXPECT_EQ(first->GetIndex(), 1);
  EXPECT_EQ(second->GetIndex(), 2);
  EXPECT_EQ(first->GetCell(), CellPoint(-1, -1));
  EXPECT_FALSE(first->HasCell());
  EXPECT_EQ(first->GetRoot()->GetAlpha(), 0);
  EXPECT_EQ(first->GetRoot()->GetLayer(), 4);
  // The root hangs in the view from the start; alpha 0 is what keeps the pet unseen until it gets
  // a cell.
  EXPECT_EQ(first->GetRoot()->GetParentNode(), View().GetRoot().get());
  EXPECT_EQ(first->GetFace()->GetDirection(), (FacePose{7, 0}));
  EXPECT_EQ(first->GetFaceTask()->GetName(), "AnimalUpdateTask");
  EXPECT_EQ(first->GetFaceTask()->GetInterval(), 20u);
  // Building a manager restarts the count, even one that the session doesn't use, so the next pet
  // is number 1 again although two others exist.
  qlx::VisualPetManager fresh;
  EXPECT_EQ(MakeIntrusive<qlx::VisualPet>(kOwner, kBodyFace)->GetIndex(), 1) << "a new manager counts anew";
}

TEST_F(VisualPet, DestructionRemovesTheTaskAndKeepsTheRootASecond) {
  IntrusivePtr<qlx::VisualPet> pet = MakeIntrusive<qlx::VisualPet>(kOwner, kBodyFace);
  // The test takes its own references before the pet goes, since the task and the nodes couldn't
  // be reached through it afterwards.
  const IntrusivePtr<qlx::VisualPet::FaceUpdateTask> task = pet->GetFaceTask();
  const IntrusivePtr<SceneNode> root = pet->GetRoot();
  const IntrusivePtr<SceneNode> faceNode = pet->GetFaceNode();
  const int64_t now = GameNow();
  sounds->played.clear();
  // This pet was never added to a manager, so the pointer held here is the last one and resetting
  // it runs the destructor.
  pet.reset();
  EXPECT_FALSE(task->IsAlive());
  EXPECT_FALSE(faceNode->IsAlive());
  EXPECT_TRUE(root->IsAlive());
  // The task and the face node end at once, while the root lives on for 1000 ms with its time of
  // death already set.
  EXPECT_EQ(root->GetDeathTime(), now + 1000);
  EXPECT_TRUE(sounds->played.empty());
}

TEST_F(VisualPet, StepsPlaceFadeInWalkAndCarryTheCellMark) {
  const IntrusivePtr<qlx::VisualPet> pet = AddPet();
  // A step from off the map is a placement: the pet appears on the cell and fades in, standing in
  // state 0 instead of walking.
  pet->StepTo(CellPoint(4, 5), -1);
  // (4, 5) on 20 × 20: view point ((-6 - 5 + 1)·30, (-5 + 6)·15) = (-300, 15), z = -15.
  EXPECT_EQ(*pet->GetRoot()->GetPosition(), Vector3f(-300, 15, -15));
  EXPECT_EQ(ColorKeys(*pet->GetRoot()), std::vector<uint32_t>{0xFFFFFFFFu});
  EXPECT_EQ(pet->GetFace()->GetDirection().state, 0);
  ASSERT_NE(MarkOf(*pet), nullptr);
  EXPECT_EQ(MarkOf(*pet)->cell, CellPoint(4, 5));
  EXPECT_EQ(MarkOf(*pet)->level, 0);

  // From one cell to the next the pet does walk, which state 1 shows. The cell mark moves along,
  // and the step counts as a decision made now.
  pet->StepTo(CellPoint(5, 5), -1);
  EXPECT_EQ(pet->GetFace()->GetDirection().state, 1);
  EXPECT_EQ(MarkOf(*pet)->cell, CellPoint(5, 5));
  EXPECT_EQ(pet->GetLastDecision(), GameNow());

  // Stepping to (-1, -1) takes the pet off the map. The root fades to alpha 0, and the mark is
  // kept but moved to (-1, -1), so looking it up still finds it.
  pet->StepTo(CellPoint(-1, -1), -1);
  EXPECT_FALSE(pet->HasCell());
  const std::vector<uint32_t> colours = ColorKeys(*pet->GetRoot());
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back(), 0x00FFFFFFu);
  EXPECT_EQ(MarkOf(*pet)->cell, CellPoint(-1, -1));
}

TEST_F(VisualPet, AStepWhileFadingInStillEndsInFullColour) {
  const IntrusivePtr<qlx::VisualPet> pet = AddPet();
  pet->StepTo(CellPoint(4, 5), -1);
  // The second step falls 50 ms into the fade-in. It must carry the unfinished fade along: if it
  // dropped the colour key, the pet would stay half transparent.
  Step(50);
  pet->GetRoot()->Update();
  pet->StepTo(CellPoint(5, 5), -1);
  EXPECT_EQ(ColorKeys(*pet->GetRoot()), std::vector<uint32_t>{0xFFFFFFFFu});
  Step(500);
  pet->GetRoot()->Update();
  // Half a second later the fade has run its course and the root is opaque.
  EXPECT_EQ(pet->GetRoot()->GetAlpha(), 255);
}

TEST_F(VisualPet, RandomWalkStaysWithinTheRadius) {
  const IntrusivePtr<qlx::VisualPet> pet = AddPet();
  pet->StepTo(CellPoint(10, 10), -1);
  // Neighbouring values form the pairs of draws, (0, 1), (1, 2) and so on. Small numbers, primes
  // and values up to 32767 spread the pairs over many different remainders.
  const uint32_t values[] = {0,  1,  2,  3,  4,  5,  6,  7,  11, 13, 17, 19,    23,    29,    31, 37, 41, 43,
                             47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 32767, 32766, 32765, 12, 9,  8,  14};
  std::vector<CellPoint> ends;
  for (size_t i = 0; i + 1 < std::size(values); ++i) {
    draws.Script({values[i], values[i + 1]});
    const std::vector<CellPoint> path = pet->RandomWalkPath(CellPoint(10, 10), 2);
    // A walk may take fewer draws than were scripted; a leftover would shift the next pair.
    draws.values.clear();
    // A pair of draws may produce no path, which is allowed, so only real destinations are
    // collected. The check below makes sure there is at least one, as the loop would otherwise
    // prove nothing.
    if (!path.empty()) ends.push_back(path.back());
  }
  ASSERT_FALSE(ends.empty());
  for (const CellPoint& end : ends) {
    // Radius 2 does not reach equally far both ways: around (10, 10) a destination lies from 9 to
    // 12 on each axis, that is from -1 to +2, and is never the starting cell.
    EXPECT_GE(end.x, 9);
    EXPECT_LE(end.x, 12);
    EXPECT_GE(end.y, 9);
    EXPECT_LE(end.y, 12);
    EXPECT_NE(end, CellPoint(10, 10));
  }
  // Draws 0 and 0 give (+2, +2); draws 3 and 1 give (+1, -1).
  draws.Script({0, 0});
  EXPECT_EQ(pet->RandomWalkPath(CellPoint(10, 10), 2).back(), CellPoint(12, 12));
  draws.Script({3, 1});
  EXPECT_EQ(pet->RandomWalkPath(CellPoint(10, 10), 2).back(), CellPoint(11, 9));
}

TEST_F(VisualPet, NoRadiusNoCellNoRoute) {
  const IntrusivePtr<qlx::VisualPet> pet = AddPet();
  pet->StepTo(CellPoint(10, 10), -1);
  draws.drawn = 0;
  EXPECT_TRUE(pet->RandomWalkPath(CellPoint(10, 10), 0).empty());
  EXPECT_TRUE(pet->RandomWalkPath(CellPoint(10, 10), -3).empty());
  // A radius of zero or less is turned down before any random number is drawn.
  EXPECT_EQ(draws.drawn, 0);
  // A target off the map is refused, and the pet still has no route finder afterwards. Columns run
  // from 0 to 19, so x = 20 below is refused as well.
  EXPECT_FALSE(pet->GoTo(CellPoint(-1, -1), true));
  EXPECT_FALSE(pet->GetRouteFinder());
  EXPECT_FALSE(pet->GoTo(CellPoint(20, 3), true));
  EXPECT_TRUE(pet->GoTo(CellPoint(10, 10), true)) << "already there";
  EXPECT_TRUE(pet->GoTo(CellPoint(10, 13), true));
  EXPECT_EQ(Path(*pet).back(), CellPoint(10, 13));
}

TEST_F(VisualPet, APathWhoseNextCellBecameAnObstacleIsDropped) {
  AddUnit(7701, kOwner, CellPoint(10, 8));
  const IntrusivePtr<qlx::VisualPet> pet = AddPet();
  pet->SetOwner(units[0]);
  pet->StepTo(CellPoint(11, 10), -1);
  // The path is set directly, past the route search, which lets the next cell be one that the pet
  // cannot enter.
  pet->SetPath({CellPoint(12, 10), CellPoint(13, 10)});  // (12, 10) holds a wall
  Step(100);
  // The owner is close by and just 100 ms have passed, so no reason to follow gets in the way: the
  // pet neither enters the wall nor plans a new route, and stands where it was.
  pet->UpdateBehaviour();
  EXPECT_TRUE(pet->GetPath().empty());
  EXPECT_EQ(pet->GetCell(), CellPoint(11, 10));
  EXPECT_EQ(pet->GetFace()->GetDirection().state, 0);
}

TEST_F(VisualPet, FollowsByDistanceAndRestlessness) {
  struct Case {
    const char* name;
    CellPoint petCell;
    int64_t sinceDecision;
    uint32_t draw;  // the restlessness draw, when one is taken
    bool moves;
    int32_t draws;  // when it stays: the restlessness draw only (the idle chance waits 2 s)
  };
  // Owner at (10, 10).
  const Case cases[] = {
      {"3 cells, 5 s", CellPoint(13, 10), 5000, 0, false, 0},
      {"3 cells, 10 s", CellPoint(13, 10), 10000, 0, false, 0},
      {"3 cells, 10.05 s, draw 1", CellPoint(13, 10), 10050, 1, false, 1},
      {"3 cells, 10.05 s, draw 3", CellPoint(13, 10), 10050, 3, true, 1},
      {"4 cells, 1.05 s", CellPoint(14, 10), 1050, 0, true, 0},
      {"4 cells, 1 s", CellPoint(14, 10), 1000, 0, false, 0},
  };
  AddUnit(7701, kOwner, CellPoint(10, 10));
  for (const Case& c : cases) {
    const IntrusivePtr<qlx::VisualPet> pet = MakeIntrusive<qlx::VisualPet>(kOwner, kBodyFace);
    pet->SetOwner(units[0]);
    pet->StepTo(c.petCell, -1);
    // Must come after the step, which would otherwise set the decision time to now and undo the
    // case.
    pet->SetLastDecision(GameNow() - c.sinceDecision);
    draws.values.clear();
    draws.drawn = 0;
    // Only the restlessness draw is scripted; the walk draws 1.
    if (c.draws == 1) draws.Script({c.draw});
    pet->UpdateBehaviour();
    // The update may take the first step of the new path at once, so either a path or a changed
    // cell counts as moving.
    EXPECT_EQ(!pet->GetPath().empty() || pet->GetCell() != c.petCell, c.moves) << c.name;
    // A moving pet takes further draws for its walk, so the count is compared just for those that
    // stay.
    if (!c.moves) {
      EXPECT_EQ(draws.drawn, c.draws) << c.name;
    }
    Step(10);
  }
}

TEST_F(VisualPet, RestsBesideItsOwnerOnlyStandingStillWithinFourCells) {
  struct Case {
    const char* name;
    CellPoint petCell;  // (-1, -1): never placed
    bool walkOn;        // a step to (12, 11) is left to walk
    bool rests;
  };
  // Owner at (10, 10).
  const Case cases[] = {
      {"3 cells", CellPoint(13, 10), false, true},
      {"diagonal 2, 2", CellPoint(12, 12), false, true},
      {"4 cells", CellPoint(14, 10), false, false},
      {"3 cells, a step left", CellPoint(13, 10), true, false},
      {"off the map", CellPoint(-1, -1), false, false},
  };
  AddUnit(7701, kOwner, CellPoint(10, 10));
  for (const Case& c : cases) {
    const IntrusivePtr<qlx::VisualPet> pet = MakeIntrusive<qlx::VisualPet>(kOwner, kBodyFace);
    pet->SetOwner(units[0]);
    if (c.petCell.x >= 0) pet->StepTo(c.petCell, -1);
    // A path that is left to walk keeps the pet from resting, even at a distance where it
    // otherwise would.
    if (c.walkOn) pet->SetPath({CellPoint(12, 11)});
    EXPECT_EQ(pet->RestsBesideOwner(), c.rests) << c.name;
  }
  // A pet in the middle of a step rests once the step has ended.
  const IntrusivePtr<qlx::VisualPet> walker = MakeIntrusive<qlx::VisualPet>(kOwner, kBodyFace);
  walker->SetOwner(units[0]);
  walker->StepTo(CellPoint(12, 10), -1);
  // The second step starts a walk. One cell from its owner the pet is near enough, but it doesn't
  // rest while the step is under way.
  walker->StepTo(CellPoint(11, 10), -1);
  EXPECT_FALSE(walker->RestsBesideOwner());
  // Time has to pass and an update has to run before the pet is asked again; with both, the step
  // is over and the pet rests.
  Step(250);
  walker->UpdateBehaviour();
  EXPECT_TRUE(walker->RestsBesideOwner());
  // Without an owner a pet rests nowhere.
  const IntrusivePtr<qlx::VisualPet> stray = MakeIntrusive<qlx::VisualPet>(kOwner, kBodyFace);
  stray->StepTo(CellPoint(11, 10), -1);
  EXPECT_FALSE(stray->RestsBesideOwner());
}

TEST_F(VisualPet, AdoptsAnotherUnitOrLeaves) {
  AddUnit(7701, kOwner, CellPoint(5, 5));
  AddUnit(7702, kOwner, CellPoint(6, 5));
  AddUnit(8801, 88, CellPoint(7, 5));
  const IntrusivePtr<qlx::VisualPet> pet = AddPet();
  pet->SetOwner(units[0]);
  pet->StepTo(CellPoint(5, 6), -1);
  // With no hit points left the owner is lost, and the player's next living unit takes its place.
  // The same goes for negative hit points further down.
  units[0]->GetState().hitPoints = 0;
  Step(100);
  pet->UpdateBehaviour();
  EXPECT_EQ(pet->GetOwner(), units[1]);
  EXPECT_TRUE(pet->HasOwner());

  // The unit of player 88 is alive and close by, but belongs to another player. With no unit of
  // its own player left, the pet gives up its owner, leaves the map and fades out.
  units[1]->GetState().hitPoints = -5;
  Step(100);
  pet->UpdateBehaviour();
  EXPECT_EQ(pet->GetOwner(), nullptr);
  EXPECT_FALSE(pet->HasOwner());
  EXPECT_FALSE(pet->HasCell());
  EXPECT_EQ(ColorKeys(*pet->GetRoot()).back(), 0x00FFFFFFu);
  // Without an owner it never looks for one again.
  units[1]->GetState().hitPoints = 40;
  Step(100);
  pet->UpdateBehaviour();
  EXPECT_EQ(pet->GetOwner(), nullptr);
}

TEST_F(VisualPet, FirstDecisionShowsThePetBesideItsOwner) {
  // Seen up to x = 11: the first ring cell whose diagonal touches unseen free ground is (11, 9).
  for (int32_t y = 0; y < 20; ++y) {
    // Unseen columns start at x = 12. The diagonal neighbours of (11, 9) there are (12, 8) and the
    // wall at (12, 10), so the free ground that makes the cell suitable is (12, 8).
    for (int32_t x = 12; x < 20; ++x) Session().visibilityMatrix->At(x, y) = 0;
  }
  AddUnit(7701, kOwner, CellPoint(10, 10));
  const IntrusivePtr<qlx::VisualPet> pet = AddPet();
  // Draws that aren't scripted give 1, which keeps the decision repeatable.
  draws.fallback = 1;
  Step(100);
  // Neither an owner nor a cell was set: this one update finds the player's unit and places the
  // pet beside it.
  pet->UpdateBehaviour();
  EXPECT_EQ(pet->GetOwner(), units[0]);
  EXPECT_EQ(pet->GetCell(), CellPoint(11, 9));
  // Appearing leaves the decision time at 0, unlike a step between two cells, which sets it to
  // now.
  EXPECT_EQ(pet->GetLastDecision(), 0);
  EXPECT_EQ(ColorKeys(*pet->GetRoot()), std::vector<uint32_t>{0xFFFFFFFFu});
  // A second pet of the player finds (11, 9) taken and shows up on the next ring cell, (11, 10).
  const IntrusivePtr<qlx::VisualPet> second = AddPet();
  Step(100);
  second->UpdateBehaviour();
  EXPECT_EQ(second->GetCell(), CellPoint(11, 10));
}

TEST_F(VisualPet, HidesWhenTheOwnerCannotBeSeen) {
  struct Case {
    const char* name;
    CellPoint unseen;   // the one unseen cell
    CellPoint stepped;  // where the first step took the pet
    std::vector<CellPoint> rest;
  };
  // The pet stands on (5, 5).
  const Case cases[] = {
      {"own cell unseen", CellPoint(5, 5), CellPoint(-1, -1), {}},
      {"diagonal neighbour unseen", CellPoint(4, 6), CellPoint(4, 6), {CellPoint(-1, -1)}},
      {"orthogonal neighbour unseen", CellPoint(5, 6), CellPoint(-1, -1), {}},
  };
  // The owner itself is off the map, so there is no cell to follow it to.
  AddUnit(7701, kOwner, CellPoint(-1, -1));
  for (const Case& c : cases) {
    // Visibility is filled anew for each case, or the unseen cell of the case before would still
    // count.
    Session().visibilityMatrix->Fill(1);
    Session().visibilityMatrix->AtCell(c.unseen) = 0;
    const IntrusivePtr<qlx::VisualPet> pet = MakeIntrusive<qlx::VisualPet>(kOwner, kBodyFace);
    pet->SetOwner(units[0]);
    pet->StepTo(CellPoint(5, 5), -1);
    // Two seconds since the last decision, set after the step for the same reason as in the
    // following test, so that the pet is due to decide.
    pet->SetLastDecision(GameNow() - 2000);
    pet->UpdateBehaviour();
    EXPECT_EQ(pet->GetCell(), c.stepped) << c.name;
    EXPECT_EQ(Path(*pet), c.rest) << c.name;
    Step(10);
  }
}

TEST_F(VisualPetManager, FindsScattersAndSendsPets) {
  AddUnit(7701, kOwner, CellPoint(10, 10));
  const IntrusivePtr<qlx::VisualPet> own = AddPet(kOwner);
  const IntrusivePtr<qlx::VisualPet> other = AddPet(88);
  own->StepTo(CellPoint(5, 5), -1);
  other->StepTo(CellPoint(6, 5), -1);
  qlx::VisualPetManager& manager = *Session().petManager;
  EXPECT_EQ(manager.FindAtCell(CellPoint(5, 5)), own);
  EXPECT_EQ(manager.FindAtCell(CellPoint(6, 5)), other);
  EXPECT_EQ(manager.FindAtCell(CellPoint(7, 5)), nullptr);
  EXPECT_EQ(manager.FindByOwner(88), other);
  EXPECT_EQ(manager.FindByOwner(99), nullptr);
  EXPECT_EQ(manager.CollectPets().size(), 2u);

  // Neither an invalid cell nor an empty one scatters anything, and the pet standing elsewhere
  // keeps its empty path.
  manager.ScatterFromCell(CellPoint(-1, -1));
  manager.ScatterFromCell(CellPoint(7, 5));
  EXPECT_TRUE(own->GetPath().empty());
  // Draws 0 and 0 mean +2 on both axes, so the pet on (5, 5) heads for (7, 7). Its neighbour on
  // (6, 5) isn't on the scattered cell and stays.
  draws.Script({0, 0});
  manager.ScatterFromCell(CellPoint(5, 5));
  ASSERT_FALSE(own->GetPath().empty());
  EXPECT_EQ(Path(*own).back(), CellPoint(7, 7));
  EXPECT_TRUE(other->GetPath().empty());

  // The pet is picked by its owner's player id. A player without a pet, as in the last call, is
  // simply passed over.
  manager.MovePetTo(88, CellPoint(6, 9));
  ASSERT_FALSE(other->GetPath().empty());
  EXPECT_EQ(Path(*other).back(), CellPoint(6, 9));
  manager.MovePetTo(99, CellPoint(6, 9));
}

TEST_F(VisualPetManager, TicksAtMostEvery50MsWhileTheBattleRuns) {
  qlx::VisualPetManager& manager = *Session().petManager;
  Step(100);
  manager.Update();
  const int64_t first = manager.GetLastUpdate();
  EXPECT_EQ(first, GameNow());
  // After 49 ms the manager skips its update and keeps the old time; the next millisecond makes it
  // exactly 50, which is enough.
  Step(49);
  manager.Update();
  EXPECT_EQ(manager.GetLastUpdate(), first);
  Step(1);
  manager.Update();
  EXPECT_EQ(manager.GetLastUpdate(), first + 50);
  // Once the battle has stopped, even 500 ms without an update don't bring one: the time of the
  // last update stays as it was.
  Session().battleRunning = false;
  Step(500);
  manager.Update();
  EXPECT_EQ(manager.GetLastUpdate(), first + 50);
}

}  // namespace
}  // namespace qlx::test::visual_pet_test
