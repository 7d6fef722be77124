/*
 * Loads node descriptions and compares the resulting scene nodes and log lines with what is
 * expected. Most cases are rows of a table: a row holds inline XML or a resource path, a check to
 * run on the node and, if a complaint is expected, a fragment of it. One parameterised test runs a
 * row by registering an alias, loading the node, calling the check and then examining the log. Two
 * further tests cover files that must be refused and the parsing of plain and percent sizes. The
 * fixture supplies the repository, a manual clock and a fresh log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/tasks/Core.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/repository/NodeAliasTable.h"
#include "engine/scene/repository/ParseSize.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

// One row: an inline node description (or a file) and what the node must look like.
struct NodeFileRow {
  using Check = std::function<void(SceneNode& node, NodeFileFixture& fixture)>;
  // The default for the last argument lets a row that expects no complaint leave it out.
  NodeFileRow(std::string n, std::string x, Check c, std::string l = {})
      : name(std::move(n)), xml(std::move(x)), check(std::move(c)), logged(std::move(l)) {}

  std::string name;
  std::string xml;  // a node description, or a resource path starting with "/"
  Check check;
  std::string logged;  // a line fragment that must be logged once ("" for no warning or error)
};

// GoogleTest finds this overload by argument lookup, so it must stay in the namespace of the row
// type. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const NodeFileRow& row, std::ostream* out) { *out << row.name; }

const VisualProperties& Looks(const SceneNode& node) { return *node.GetVisualProperties(); }

// Elements take effect in document order, which is why several rows differ in order alone.
// Percentages refer to a reference size of 800 by 600: an x of %0.5 is 400, and an hrel of -1
// takes off half the width, giving 0, while a y of %0.25 is 150. A proportional bound width
// follows the bound height, so 40 * 10 / 20 = 20. An ASSERT inside a check leaves that lambda
// alone, and the log is still examined afterwards.
std::vector<NodeFileRow> Rows() {
  return {
      {"TextureOnlyTakesTextureSize", "<node><texture>/texture/sample/corner.png</texture></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // With no mesh given, the size comes from the 16 by 16 picture and the anchor is its
         // centre, 16 / 2 = 8.
         EXPECT_EQ(Looks(n).width, 16.0f);
         EXPECT_EQ(Looks(n).height, 16.0f);
         EXPECT_EQ(Looks(n).anchorx, 8.0f);
         EXPECT_EQ(Looks(n).anchory, 8.0f);
       }},
      {"SheetFileTakesItsSize", "/sample/nodes/sprite.xml",
       [](SceneNode& n, NodeFileFixture&) {
         EXPECT_EQ(Looks(n).width, 256.0f);
         EXPECT_EQ(Looks(n).anchorx, 128.0f);
       }},
      {"MeshWinsOverTextureSize", "/sample/nodes/sized.xml",
       [](SceneNode& n, NodeFileFixture&) {
         EXPECT_EQ(Looks(n).width, 10.0f);
         EXPECT_EQ(Looks(n).height, 20.0f);
       }},
      {"MissingTextureGivesOneByOne", "<node><texture>/texture/none.png</texture></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // A picture that cannot be loaded still leaves a usable size of 1 by 1, and the failure
         // is logged once.
         EXPECT_EQ(Looks(n).width, 1.0f);
         EXPECT_EQ(Looks(n).height, 1.0f);
       },
       "QlxEngine::GetSurface failed: /texture/none.png"},
      {"MeshAttributesApplyInTableOrder",
       R"(<node><mesh anchorx="0" width="10" anchory="3" height="8"/></node>)",
       [](SceneNode& n, NodeFileFixture&) {
         // The anchors are written ahead of width and height here, yet they keep 0 and 3 instead
         // of ending at the halves 5 and 4. Attributes therefore do not depend on the order in
         // which they are written.
         EXPECT_EQ(Looks(n).anchorx, 0.0f);
         EXPECT_EQ(Looks(n).anchory, 3.0f);
         EXPECT_EQ(Looks(n).width, 10.0f);
       }},
      {"MeshChildrenApplyInDocumentOrder", "<node><mesh><width>10</width><anchorx>0</anchorx></mesh></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(Looks(n).anchorx, 0.0f); }},
      {"MeshChildrenAfterAttributes", R"(<node><mesh width="10"><width>30</width></mesh></node>)",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(Looks(n).width, 30.0f); }},
      {"MeshBoundWidthProportional",
       "<node><mesh><width>40</width><height>20</height><boundheight>10</boundheight>"
       "<boundwidth>proportional</boundwidth></mesh></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(Looks(n).boundwidth, 20.0f); }},
      {"MeshBoundHeightProportionalWithoutWidthKeepsValue",
       "<node><mesh><boundheight>proportional</boundheight></mesh></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(Looks(n).boundheight, 1.0f); }},
      {"MeshVertices",
       "<node><mesh><vertex1><x>1</x><y>2</y></vertex1><vertex4><x>-3</x><y>4</y><z>9</z></vertex4></mesh></"
       "node>",
       [](SceneNode& n, NodeFileFixture&) {
         // Vertex numbers start at 1 and array indexes at 0, so vertex4 lands in entry 3. The
         // corners left out have no offset, and the z of 9 has no place in a two-part vector.
         EXPECT_EQ(Looks(n).vertex[0], Vector2f(1.0f, 2.0f));
         EXPECT_FALSE(Looks(n).HasCornerOffset(1));
         EXPECT_FALSE(Looks(n).HasCornerOffset(2));
         EXPECT_EQ(Looks(n).vertex[3], Vector2f(-3.0f, 4.0f));
       }},
      {"MeshColourNumbersAndNames",
       R"(<node><mesh color="0xFF00FF00" color3="0x11223344"><color4>nosuchname</color4></mesh></node>)",
       [](SceneNode& n, NodeFileFixture&) {
         // color3 and color4 belong to entries 2 and 3. A colour name that is not known ends as
         // 0xFFFFFFFF and logs no warning.
         EXPECT_EQ(Looks(n).color[0], 0xFF00FF00u);
         EXPECT_EQ(Looks(n).color[2], 0x11223344u);
         EXPECT_EQ(Looks(n).color[3], 0xFFFFFFFFu);
       }},
      {"MeshFlagsAndOffsets",
       "<node><mesh><fliphorizontal>yes</fliphorizontal><ignore_rotation>1</ignore_rotation>"
       "<textureoffsetx>16</textureoffsetx><colorappliestochild>0</colorappliestochild></mesh></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // Both "yes" and "1" switch a flag on and "0" switches it off; a flag that is not
         // mentioned, such as ignore_scale_x, stays off.
         EXPECT_TRUE(Looks(n).fliphorizontal);
         EXPECT_TRUE(Looks(n).ignore_rotation);
         EXPECT_FALSE(Looks(n).ignore_scale_x);
         EXPECT_EQ(Looks(n).textureoffsetx, 16.0f);
         EXPECT_FALSE(Looks(n).colorappliestochild);
       }},
      {"PercentWithHrel", "<node><position><x>%0.5</x><hrel>-1</hrel><y>%0.25</y><z>2</z></position></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(*n.GetPosition(), Vector3f(0.0f, 150.0f, 2.0f)); }},
      {"VrelMovesByHalfTheHeight", "<node><position><vrel>1</vrel><other>5</other></position></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(*n.GetPosition(), Vector3f(0.0f, 300.0f, 0.0f)); }},
      {"NumbersThatAreNotNumbersReadAsZero",
       "<node><position><x>abc</x><y>1e</y></position><rotation>pi</rotation><layer>x7</layer></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // Reading stops at the first character that does not fit, so "1e" gives 1, while "abc",
         // "pi" and "x7" have no leading number and give 0. None of this is logged as a warning.
         EXPECT_EQ(n.GetPosition()->x, 0.0f);
         EXPECT_EQ(n.GetPosition()->y, 1.0f);
         EXPECT_EQ(*n.GetRotation(), 0.0f);
         EXPECT_EQ(n.GetLayer(), 0);
       }},
      {"SmoothBeforeTextureHasNoEffect",
       "<node><smooth>0</smooth><texture>/texture/sample/white.png</texture></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // The smooth setting is held by the sprite, and here it is read before the texture has
         // been. The sprite then starts out smooth.
         ASSERT_TRUE(n.GetSprite());
         EXPECT_TRUE(n.GetSprite()->IsSmooth());
       }},
      {"SmoothAfterTexture", "<node><texture>/texture/sample/white.png</texture><smooth>0</smooth></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // The same two elements the other way round: the sprite exists by now, so the 0 reaches
         // it.
         ASSERT_TRUE(n.GetSprite());
         EXPECT_FALSE(n.GetSprite()->IsSmooth());
       }},
      {"KeyframeWithoutFirstTime",
       "<node><keyframe><position><x>1</x></position><time>5</time></keyframe></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_TRUE(n.GetKeyframes().empty()); },
       "Error loading file \"inline.xml\" - keyframe parameters are invalid"},
      {"EmptyKeyframe", "<node><keyframe/></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_TRUE(n.GetKeyframes().empty()); },
       "keyframe parameters are invalid"},
      {"SecondTimeDropsTheFirstKeyframe",
       "<node><keyframe><time>100</time><time>200</time><color>0xFF000000</color></keyframe></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // A second time starts the keyframe over, so one keyframe is left, at 200, and it owns
         // the colour that follows. Channels that were not given must report as absent, so they
         // can be told apart from a channel set to zero.
         ASSERT_EQ(n.GetKeyframes().size(), 1u);
         const Keyframe& k = *n.GetKeyframes().front();
         EXPECT_EQ(k.GetTime(), 200);
         EXPECT_TRUE(k.HasColor());
         EXPECT_EQ(k.GetColor(), 0xFF000000u);
         EXPECT_FALSE(k.HasPosition());
         EXPECT_FALSE(k.HasRotation());
         EXPECT_FALSE(k.HasScale());
       }},
      {"KeyframeChannels",
       "<node><keyframe><time>300</time><position><x>4</x></position><rotation>1.5</rotation>"
       "<scale>2</scale></keyframe></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // Missing axes of a position are 0, and a scale written as a plain number applies to both
         // axes.
         ASSERT_EQ(n.GetKeyframes().size(), 1u);
         const Keyframe& k = *n.GetKeyframes().front();
         EXPECT_EQ(k.GetPosition(), Vector3f(4.0f, 0.0f, 0.0f));
         EXPECT_EQ(k.GetRotation(), 1.5f);
         EXPECT_EQ(k.GetScale(), Vector2f(2.0f, 2.0f));
         EXPECT_FALSE(k.HasColor());
       }},
      {"AnimationIsAlwaysEnabled",
       "<node><animation><enabled>0</enabled><framebegin>2</framebegin><frameend>5</frameend><fps>8</fps>"
       "<islooped>0</islooped></animation></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // Writing 0 for enabled makes no difference, since having an animation element is enough
         // to turn it on. islooped does follow its 0, and isforward keeps its default.
         const FrameAnimation& a = *n.GetAnimation();
         EXPECT_TRUE(a.enabled);
         EXPECT_EQ(a.framebegin, 2);
         EXPECT_EQ(a.frameend, 5);
         EXPECT_EQ(a.fps, 8);
         EXPECT_FALSE(a.islooped);
         EXPECT_TRUE(a.isforward);
       }},
      {"AnimatedSheetFile", "/sample/nodes/anim.xml",
       [](SceneNode& n, NodeFileFixture&) {
         EXPECT_TRUE(n.GetAnimation()->enabled);
         EXPECT_EQ(n.GetAnimation()->frameend, 15);
         EXPECT_EQ(n.GetAnimation()->fps, 8);
         EXPECT_EQ(Looks(n).width, 64.0f);
       }},
      {"EmptyRotateToDirectionTurnsItOn", "<node><rotatetodirection/></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_TRUE(n.GetRotateToDirection()); }},
      {"RotateToDirectionNoTurnsItOff",
       "<node><rotatetodirection/><rotatetodirection>no</rotatetodirection></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_FALSE(n.GetRotateToDirection()); }},
      {"TimerWordsCompareExactly", "<node><timer>System</timer></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(n.GetTimer(), Core::Instance().GetSystemTimer()); }},
      {"GameTimerForTheSubtree", "<node><node><layer>1</layer></node><timer>game</timer></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // The timer element comes after the child, so the child already exists when the timer is
         // set. The choice has to be passed down to it, not just kept for children added later.
         EXPECT_EQ(n.GetTimer(), Core::Instance().GetGameTimer());
         EXPECT_EQ(n.ChildSnapshot().front()->GetTimer(), Core::Instance().GetGameTimer());
       }},
      {"TagAcceptsDigitsOnly", R"(<node tag="12345678901"/>)",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(n.GetTag(), 12345678901); }},
      {"TagWithOtherCharactersIsIgnored", R"(<node tag="12a"/>)",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(n.GetTag(), 0); }},
      {"DimensionCentresAndSizes",
       R"(<node><mesh width="10" height="10"/><position><x>30</x><y>40</y></position>)"
       R"(<dimension hsize="1" width="200" height="100"/></node>)",
       [](SceneNode& n, NodeFileFixture&) {
         // hsize 1 sets the width and bound width to 200 and centres the anchor at 100. With no
         // vsize the height stays at 10, though the dimension says 100. The position of (30, 40)
         // read earlier is replaced by the centre of the area, which is the origin when no corners
         // are given.
         EXPECT_EQ(Looks(n).width, 200.0f);
         EXPECT_EQ(Looks(n).boundwidth, 200.0f);
         EXPECT_EQ(Looks(n).anchorx, 100.0f);
         EXPECT_EQ(Looks(n).height, 10.0f);
         EXPECT_EQ(*n.GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
       }},
      {"DimensionCornersAndModeTwo",
       R"(<node><mesh width="10" height="10"/><dimension vsize="2" hmove="0" color="0xFF112233">)"
       "<topleft><x>0</x><y>0</y></topleft><bottomright><x>100</x><y>40</y><z>2</z></bottomright></"
       "dimension></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // vsize 2 changes the bound height alone, to 40 - 0 = 40, and leaves the height at 10.
         // The node moves to the vertical middle, (0 + 40) / 2 = 20, but hmove 0 keeps x at 0
         // instead of the middle, 50. The z is the 2 of the bottom right corner, not an average.
         EXPECT_EQ(Looks(n).height, 10.0f);
         EXPECT_EQ(Looks(n).boundheight, 40.0f);
         EXPECT_EQ(Looks(n).color[1], 0xFF112233u);
         EXPECT_EQ(*n.GetPosition(), Vector3f(0.0f, 20.0f, 2.0f));
       }},
      {"DimensionOnNodeWithoutSizeUsesTheMiddle",
       R"(<node><dimension hsize="1" width="50" height="20"/></node>)",
       [](SceneNode& n, NodeFileFixture&) {
         // There is no earlier size from which to keep an anchor proportion, so the middle is
         // used: 50 / 2 = 25. The NaN check would catch a 0 / 0 from such a proportion reaching
         // the position.
         EXPECT_EQ(Looks(n).width, 50.0f);
         EXPECT_EQ(Looks(n).anchorx, 25.0f);
         EXPECT_FALSE(std::isnan(n.GetPosition()->x));
       }},
      {"VelocityAsNumber", "<node><velocity>12.5</velocity><acceleration><y>-3</y></acceleration></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // A velocity written as a plain number goes to x, unlike a plain scale, which fills both
         // axes.
         EXPECT_EQ(n.GetVelocity(), Vector3f(12.5f, 0.0f, 0.0f));
         EXPECT_EQ(n.GetFirstAcceleration(), Vector3f(0.0f, -3.0f, 0.0f));
       }},
      {"VelocityAsElement", "<node><velocity><x>1</x><y>2</y><z>3</z></velocity></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(n.GetVelocity(), Vector3f(1.0f, 2.0f, 3.0f)); }},
      {"NoiseSetThenRemoved",
       "<node><noise><timebegin>10</timebegin><timeend>90</timeend><frequency>25</frequency>"
       "<position><x>3</x></position><scale>0.5</scale></noise></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // The pointer is tested first because the lines below dereference it. The frequency is
         // stored unchanged as the period, so 25 stays 25 and is not inverted.
         ASSERT_TRUE(n.GetNoise());
         EXPECT_EQ(n.GetNoise()->start, 10);
         EXPECT_EQ(n.GetNoise()->end, 90);
         EXPECT_EQ(n.GetNoise()->period, 25);
         EXPECT_EQ(n.GetNoise()->positionAmplitude, Vector3f(3.0f, 0.0f, 0.0f));
         EXPECT_EQ(n.GetNoise()->scaleAmplitude, Vector2f(0.5f, 0.5f));
       }},
      {"EmptyNoiseRemovesIt", "<node><noise><frequency>25</frequency></noise><noise/></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_FALSE(n.GetNoise()); }},
      {"TrailSet", "/sample/nodes/trail.xml",
       [](SceneNode& n, NodeFileFixture&) {
         // A trail is held twice, by the trail pointer and as an ordinary child of the node, so
         // code that walks the children meets it too.
         ASSERT_TRUE(n.GetTrail());
         EXPECT_EQ(n.GetTrailLength(), 120.0f);
         EXPECT_TRUE(n.HasChild(n.GetTrail().get()));
       }},
      {"EmptyTrailRemovesIt",
       "<node><trail><node><mesh width=\"4\" height=\"4\"/></node></trail><trail/></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // An empty trail element has to undo both links; clearing the pointer alone would leave
         // the old trail among the children.
         EXPECT_FALSE(n.GetTrail());
         EXPECT_TRUE(n.ChildSnapshot().empty());
       }},
      {"PrototypeFields",
       "<node><prototype><count>4</count><optional>0</optional><attached/><spawnrate>50</spawnrate>"
       "<spawnwidth>8</spawnwidth><spawnheight>6</spawnheight><randomrotation/><randomvelocity>30</"
       "randomvelocity>"
       "<sound>pop</sound><playlist>fizz</playlist></prototype></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // optional is switched on by being present, even with a 0 inside, just as attached and
         // randomrotation are when empty. The 30 in randomvelocity sets the flag and is also kept
         // as velocityExtra. playlist writes to the same field as sound, so "fizz" replaces the
         // earlier "pop".
         ASSERT_TRUE(n.IsEmitter());
         const NodePrototype& p = *n.GetEmitter();
         EXPECT_EQ(p.count, 4);
         EXPECT_TRUE(p.optional);
         EXPECT_TRUE(p.attached);
         EXPECT_EQ(p.spawnrate, 50);
         EXPECT_EQ(p.spawnwidth, 8);
         EXPECT_EQ(p.spawnheight, 6);
         EXPECT_TRUE(p.randomrotation);
         EXPECT_TRUE(p.randomvelocity);
         EXPECT_EQ(p.velocityExtra, 30);
         EXPECT_FALSE(p.randomacceleration);
         EXPECT_EQ(p.sound, "fizz");
       }},
      {"EmitterChildrenBecomeHiddenTemplates", "/sample/nodes/emitter.xml",
       [](SceneNode& n, NodeFileFixture&) {
         // The emitter itself stays active while its child serves as a template: the child is kept
         // in the tree but is dormant and not visible. The size is asserted before front() is
         // called, which needs a child to exist.
         ASSERT_TRUE(n.IsEmitter());
         EXPECT_FALSE(n.IsDormant());
         ASSERT_EQ(n.ChildSnapshot().size(), 1u);
         SceneNode* child = AsScene(n.ChildSnapshot().front());
         EXPECT_TRUE(child->IsDormant());
         EXPECT_FALSE(child->IsVisible());
       }},
      {"NodeChildrenNestedAndCloned",
       "<node><node><layer>2</layer></node><node>/sample/nodes/sized.xml</node><node>/sample/nodes/none.xml</"
       "node>"
       "</node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(n.ChildSnapshot().size(), 2u); },
       "SceneRepository::GetNodeSourcefailed: /sample/nodes/none.xml"},
      {"ReplaceInsideApplyIsLocal", "/sample/nodes/applied.xml",
       [](SceneNode& n, NodeFileFixture&) {
         EXPECT_EQ(n.GetTag(), 7);         // the applied file's tag reaches the outer node
         EXPECT_EQ(n.GetLayer(), 0);       // its later elements went to the replacement
         EXPECT_TRUE(n.GetTexture());      // the texture came before the replace
         EXPECT_TRUE(Looks(n).IsEmpty());  // the automatic size ran on the replacement only
         EXPECT_EQ(*n.GetRotation(), 0.5f);
       }},
      {"ReplaceTakesTheCopy", "/sample/nodes/outer.xml",
       [](SceneNode& n, NodeFileFixture&) {
         EXPECT_EQ(Looks(n).width, 10.0f);  // sized.xml, and no automatic size after the replace
         EXPECT_EQ(n.GetLayer(), 3);
         EXPECT_EQ(n.GetTag(), 0);  // the tag stayed on the replaced node
       }},
      {"UnknownElementsAreSkipped", "<node><sparkle>1</sparkle><Layer>4</Layer><layer>2</layer></node>",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_EQ(n.GetLayer(), 2); }},
      {"VisibleRecursiveAndClipRegion",
       R"(<node><node><layer>1</layer></node><visible>0</visible><clipregion x1="%0.5" y2="10"/></node>)",
       [](SceneNode& n, NodeFileFixture&) {
         // visible is read after the child and still reaches it, as the timer does. In the clip
         // rectangle x2 comes out as 400, which is %0.5 of 800, although the description writes
         // that value as x1.
         EXPECT_FALSE(n.IsVisible());
         EXPECT_FALSE(AsScene(n.ChildSnapshot().front())->IsVisible());
         float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
         n.GetEffectiveClipRect(x1, y1, x2, y2, &n);
         EXPECT_EQ(x2, 400.0f);
         EXPECT_EQ(y2, 10.0f);
       }},
      {"ScaleRotationMaterialVividRoam",
       "<node><scale><y>3</y></scale><rotation>0.25</rotation><material>3</material><vivid>1</vivid>"
       "<roamtype>1</roamtype><roamvalue>0.5</roamvalue><lifetime>250</lifetime></node>",
       [](SceneNode& n, NodeFileFixture&) {
         // Giving y alone leaves the x scale at its neutral 1, whereas the missing axes of a
         // position become 0.
         EXPECT_EQ(*n.GetScale(), Vector2f(1.0f, 3.0f));
         EXPECT_EQ(*n.GetRotation(), 0.25f);
         EXPECT_EQ(n.GetMaterial(), 3);
         EXPECT_TRUE(n.IsVivid());
         EXPECT_EQ(n.GetRoamType(), 1);
         EXPECT_EQ(n.GetRoamValue(), 0.5f);
         EXPECT_EQ(n.GetDeathTime(), 250);
       }},
      {"PanelWithoutStyleAddsNothing", R"(<node><panel name="box" width="100" height="50"/></node>)",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_TRUE(n.ChildSnapshot().empty()); },
       "SceneRepository::ParsePanel: invalid panel: box"},
      {"CompoundWithoutRegistryAddsNothing", R"(<node><compound name="door"/></node>)",
       [](SceneNode& n, NodeFileFixture&) { EXPECT_TRUE(n.ChildSnapshot().empty()); },
       "SceneRepository::LoadNode: Invalid compound found"},
      {"RootNodenameTakesTheAlias", R"(<node nodename="marker"><layer>5</layer></node>)",
       [](SceneNode& n, NodeFileFixture&) {
         // The width of 6 comes from the alias that the Row test registers before loading.
         EXPECT_EQ(Looks(n).width, 6.0f);  // the alias's mesh
         EXPECT_EQ(n.GetLayer(), 5);       // the element's own children apply to the copy
       }},
      {"RootNodenameUnknownGivesEmptyNode", R"(<node nodename="nosuch"><layer>5</layer></node>)",
       [](SceneNode& n, NodeFileFixture&) {
         // An unknown alias is not an error: the load goes on with an empty node, the layer is
         // still applied and nothing may be logged as a warning.
         EXPECT_TRUE(Looks(n).IsEmpty());
         EXPECT_EQ(n.GetLayer(), 5);
       }},
  };
}

// The fixture already derives from testing::Test, so the plain parameter interface is added.
// TestWithParam would bring in a second Test base.
class NodeFile : public NodeFileFixture, public testing::WithParamInterface<NodeFileRow> {};

// Runs one row from start to end. The log is attached at the end of the fixture's SetUp, so the
// lines counted here come from this test and not from creating the renderer or the repository.
TEST_P(NodeFile, Row) {
  const NodeFileRow& row = GetParam();
  auto alias = MakeIntrusive<SceneNode>();
  alias->SetVisualProperties(VisualProperties(6.0f, 6.0f, -1.0f, -1.0f));
  // The alias must be in place before the load, because nodename is looked up while the node is
  // being read.
  NodeAliasTable::Instance().Set("marker", alias);
  // The first character decides how the row is loaded, so the xml text must not be empty; front()
  // on an empty string is undefined.
  IntrusivePtr<SceneNode> node = row.xml.front() == '/' ? Repository().CreateNode(row.xml, 0) : Load(row.xml);
  ASSERT_TRUE(node);
  row.check(*node, *this);
  // With no fragment given, lines of level 0 and 1 are allowed, and anything from level 2 up fails
  // the row. The refused files below log at level 3.
  if (row.logged.empty()) {
    for (const auto& line : log->lines) EXPECT_LT(line.level, 2) << line.text;
  } else {
    // Exactly one match, so a complaint that is repeated fails as well as one that is missing.
    EXPECT_EQ(Logged(row.logged), 1u);
  }
}

// The row name becomes part of the test name, so names must be unique and made of letters, digits
// or underscores. Rows() runs when tests are registered, before any fixture exists, so building a
// row must not touch the repository; the checks receive what they need as arguments.
INSTANTIATE_TEST_SUITE_P(Elements, NodeFile, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<NodeFileRow>& info) { return info.param.name; });

// Files whose root is not exactly "node", or that do not parse, are refused with one line.
TEST_F(NodeFileFixture, RootsAndBrokenFilesAreRefused) {
  struct Case {
    const char* file;
    const char* line;
  };
  // A file cut off in the middle gets the same message as one with the wrong root, while an empty
  // or missing file gets the plain load failure.
  const Case cases[] = {
      {"/sample/nodes/bad_root.xml",
       "Error loading file \"/sample/nodes/bad_root.xml\" - root item must be <node>"},
      {"/sample/nodes/bad_case.xml",
       "Error loading file \"/sample/nodes/bad_case.xml\" - root item must be <node>"},
      {"/sample/nodes/truncated.xml",
       "Error loading file \"/sample/nodes/truncated.xml\" - root item must be <node>"},
      {"/sample/nodes/empty.xml", "SceneRepository::LoadNode failed: /sample/nodes/empty.xml"},  // no bytes
      {"/sample/nodes/missing.xml", "SceneRepository::LoadNode failed: /sample/nodes/missing.xml"},
  };
  Repository();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Starts each case with an empty log, otherwise the count at the end would include the earlier
    // cases.
    log->lines.clear();
    EXPECT_FALSE(Repository().LoadNode(c.file, nullptr));
    // back() needs at least one line, so this stops the test instead of letting it read from an
    // empty list.
    ASSERT_FALSE(log->lines.empty());
    EXPECT_EQ(log->lines.back().text, c.line);
    EXPECT_EQ(log->lines.back().level, 3);
    // The two fragments cover both kinds of message. A sum of 1 means that one of them was logged
    // once and the other not at all, so a refusal is not reported again further up the call chain.
    EXPECT_EQ(Logged("SceneRepository::") + Logged("Error loading file"), 1u);
  }
}

TEST(NodeFileSize, PercentAndPlainSizes) {
  struct Case {
    const char* text;
    float reference;
    float expected;
  };
  // Percent results are rounded to whole numbers: 0.3333 * 600 = 199.98 becomes 200, and 0.0006 *
  // 800 = 0.48 becomes 0. A plain number keeps its fraction, as 12.7 does. The percent sign has to
  // come first, so "%-0.25" gives -200, but "-%0.5" is read as a plain number and gives 0. An
  // empty text and a lone "%" give 0 too.
  const Case cases[] = {
      {"", 800, 0},    {"%0.5", 800, 400}, {"%1", 600, 600},  {"%0.3333", 600, 200}, {"12.7", 800, 12.7f},
      {"abc", 800, 0}, {"%", 800, 0},      {"-%0.5", 800, 0}, {"%-0.25", 800, -200}, {"%0.0006", 800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Exact comparison works here because the percent results are whole and 12.7 is expected as
    // the same float.
    EXPECT_EQ(ParseSize(c.text, c.reference), c.expected);
  }
}

}  // namespace
}  // namespace qlx::test
