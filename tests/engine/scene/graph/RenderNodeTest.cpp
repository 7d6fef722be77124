/*
 * Runs single scene nodes through the graph's RenderNode and checks what reaches the renderer:
 * corner positions, texture coordinates, the clip rectangle, or no quad at all. A test builds a
 * node, sets it up, renders it without registering it with the graph, and reads back the submitted
 * quads. Where a test renders several nodes and counts quads, the batches are emptied before each
 * render, so that the count belongs to one call. The return value is checked apart from the quads:
 * a culled node still answers true, while a missing node or sprite answers false.
 */
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/scene/ReferenceSize.h"
#include "engine/scene/render/QlxSprite.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

// The four corners (x, y) of a quad, in vertex order.
using QuadCorners = std::array<float, 8>;

class RenderNode : public GraphFixture {
 protected:
  // Vertex i is compared with elements 2i and 2i + 1. The tolerance of 0.001 px covers expected
  // values that are rounded to four decimals.
  static void ExpectCorners(const QuadVertices& actual, const QuadCorners& expected, const char* name) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(actual.vertices[i].x, expected[2 * i], 0.001f) << name << " vertex " << i;
      EXPECT_NEAR(actual.vertices[i].y, expected[2 * i + 1], 0.001f) << name << " vertex " << i;
    }
  }
  QuadVertices RenderOne(SceneNode& node) {
    renderer->ResetBatches();
    EXPECT_TRUE(graph->RenderNode(&node));
    const auto quads = SubmittedQuads();
    EXPECT_EQ(quads.size(), 1u);
    // A failed EXPECT_EQ does not leave the function, and ASSERT_EQ cannot be used where a value
    // is returned, so an empty list has to be caught here before quads[0] is read.
    return quads.empty() ? QuadVertices{} : quads[0].quad;
  }
};

// A 10 × 10 quad (10 × 4 or 4 × 10 where given) around the screen centre (400, 300).
TEST_F(RenderNode, SpriteModesPlaceTheQuad) {
  struct Case {
    const char* name;
    std::function<void(SceneNode&)> setup;
    QuadCorners expected;
  };
  const Case cases[] = {
      // Corners (±10, ±15) turned by 0.5 rad around (410, 320).
      {"plain with pivot, scale and rotation",
       [](SceneNode& n) {
         n.SetPosition(Vector3f(10, 20, 0), true);
         n.SetScale(Vector2f(2, 3), true);
         n.SetRotation(0.5f, true);
       },
       {408.4156f, 302.0420f, 425.9672f, 311.6305f, 411.5844f, 337.9580f, 394.0328f, 328.3695f}},
      {"plain with size scale",
       [](SceneNode& n) {
         // The two scales multiply: 10 × 2 × 0.5 = 10 px wide and 10 × 2 × 3 = 60 px high, so y
         // runs from 270 to 330.
         n.SetScale(Vector2f(2, 2), true);
         n.SetSizeScale(Vector2f(0.5f, 3));
       },
       {395, 270, 405, 270, 405, 330, 395, 330}},
      // The half-length (-5, 0) turned by 0.25 and scaled (3, 7) is (-14.53, -8.66): length 16.92 at
      // 0.5375 rad from the negative x axis; the 4 px thickness stays.
      {"mixed x: thickness kept, length follows the scale",
       [](SceneNode& n) {
         VisualProperties p(10, 4, -1, -1);
         p.ignore_scale_y = true;
         n.SetVisualProperties(p);
         n.SetScale(Vector2f(3, 7), true);
         n.SetRotation(0.25f, true);
       },
       {386.4900f, 289.6227f, 415.5574f, 306.9410f, 413.5100f, 310.3773f, 384.4426f, 293.0590f}},
      // (0, -5) scaled (5, 2) is (0, -10): a quarter turn, the 4 px width kept, length 20.
      {"mixed y",
       [](SceneNode& n) {
         VisualProperties p(4, 10, -1, -1);
         p.ignore_scale_x = true;
         n.SetVisualProperties(p);
         n.SetScale(Vector2f(5, 2), true);
       },
       {410, 298, 410, 302, 390, 302, 390, 298}},
      {"mixed with zero anchor: stretch 0",
       [](SceneNode& n) {
         VisualProperties p(10, 4, -1, -1);
         // With the anchor at 0 the half-length is 0 instead of 5, so both ends fall on x = 400,
         // while the 4 px thickness still gives y from 298 to 302.
         p.anchorx = 0;
         p.ignore_scale_y = true;
         n.SetVisualProperties(p);
       },
       {400, 298, 400, 298, 400, 302, 400, 302}},
      {"corner mode with a vertex offset",
       [](SceneNode& n) {
         VisualProperties p(10, 10, -1, -1);
         // The value takes the corner's place and is not added to it: (20, -7) scaled by (2, 1) is
         // (40, -7) from the centre, hence (440, 293). The other corners stay at ±5 before
         // scaling.
         p.vertex[1] = Vector2f(20, -7);
         n.SetVisualProperties(p);
         n.SetScale(Vector2f(2, 1), true);
       },
       {390, 295, 440, 293, 410, 305, 390, 305}},
      // The corners (±5, ±5) turned by 1 rad.
      {"corner mode rotated",
       [](SceneNode& n) {
         VisualProperties p(10, 10, -1, -1);
         // This is where the corner lies anyway, so the shape stays a 10 × 10 square and the
         // expected corners are those of a plain turned quad.
         p.vertex[3] = Vector2f(-5, 5);
         n.SetVisualProperties(p);
         n.SetRotation(1.0f, true);
       },
       {401.5058f, 293.0911f, 406.9089f, 301.5058f, 398.4942f, 306.9089f, 393.0911f, 298.4942f}},
      {"|r| <= 0.005 is not turned",
       [](SceneNode& n) {
         // Flooring makes a wrongly applied turn easy to see: the first corner would move to about
         // (395.025, 294.975) and floor to (395, 294) instead of (395, 295).
         n.SetVivid(true);
         n.SetRotation(0.005f, true);
       },
       {395, 295, 405, 295, 405, 305, 395, 305}},
      {"vivid floors every coordinate",
       [](SceneNode& n) {
         n.SetVivid(true);
         // The centre lands on (400.7, 299.8). The left edge 395.7 floors to 395 and the top edge
         // 294.8 to 294, so the quad keeps its 10 px size.
         n.SetPosition(Vector3f(0.7f, -0.2f, 0), true);
       },
       {395, 294, 405, 294, 405, 304, 395, 304}},
  };
  for (const Case& c : cases) {
    auto node = MakeQuad(0, 0, 0, 0);
    c.setup(*node);
    // Read after the setup, which may replace the visual properties. Rendering moves the corners
    // but has to pass u and v on unchanged, so they are compared exactly.
    const QuadVertices texture = node->GetSprite()->GetQuad();
    const QuadVertices drawn = RenderOne(*node);
    ExpectCorners(drawn, c.expected, c.name);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(drawn.vertices[i].u, texture.vertices[i].u) << c.name << " vertex " << i;
      EXPECT_EQ(drawn.vertices[i].v, texture.vertices[i].v) << c.name << " vertex " << i;
    }
  }
}

TEST_F(RenderNode, ClipTable) {
  struct Case {
    const char* name;
    float x;                   // world x of the node
    float cx1, cy1, cx2, cy2;  // own clip region
    bool drawn;
    ClipRect clip;
  };
  // In the second row the node's x of 400.7 is cut to 400 and the clip edges round to -5, -3, 5
  // and 5, giving x 395, y 297 and size 10 × 8; the half in -3.5 goes up to -3. The screen is 800
  // px wide, so 1400 lies past its right edge. A clip partly on screen is not trimmed: 791 + 10
  // reaches 801 and the width stays 10. Only clipped nodes are culled here.
  const Case cases[] = {
      {"no clip", 0, 0, 0, 0, 0, true, ClipRect{}},
      {"clip: trunc(s) + rounded clip", 0.7f, -5.4f, -3.5f, 5.2f, 4.6f, true, ClipRect{395, 297, 10, 8}},
      {"clipped off screen is culled", 1000, -5, -5, 5, 5, false, ClipRect{}},
      {"clipped left of the screen is culled", -420, -5, -5, 5, 5, false, ClipRect{}},
      {"clipped partly on screen", 396, -5, -5, 5, 5, true, ClipRect{791, 295, 10, 10}},
      {"unclipped off screen is still submitted", 5000, 0, 0, 0, 0, true, ClipRect{}},
  };
  for (const Case& c : cases) {
    auto node = MakeQuad(c.x, 0, 0, 0);
    node->SetClipRegion(c.cx1, c.cy1, c.cx2, c.cy2);
    renderer->ResetBatches();
    EXPECT_TRUE(graph->RenderNode(node.get())) << c.name;
    const auto quads = SubmittedQuads();
    // This has to be an ASSERT, because quads[0] is read below.
    ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.name;
    if (c.drawn) {
      EXPECT_EQ(quads[0].clip, c.clip) << c.name;
    }
  }
}

TEST_F(RenderNode, ClipEmptyInOneDimensionIsNotDrawn) {
  auto parent = MakeQuad(0, 0, 0, 0);
  // The child's clip spans x 495 to 505 and the parent's 395 to 405, while both span y 295 to 305.
  // The overlap is empty in x alone, which is enough to drop the quad.
  auto child = MakeQuad(100, 0, 0, 0);
  parent->SetClipRegion(-5, -5, 5, 5);
  child->SetClipRegion(-5, -5, 5, 5);
  parent->AddChild(child);
  EXPECT_TRUE(graph->RenderNode(child.get()));
  EXPECT_TRUE(SubmittedQuads().empty());
  parent->RemoveAllChildren();
}

TEST_F(RenderNode, ScissorIsSentOnlyOnChange) {
  auto first = MakeQuad(0, 0, 0, 0);
  auto second = MakeQuad(0, 0, 0, 0);
  first->SetClipRegion(-5, -5, 5, 5);
  second->SetClipRegion(-5, -5, 5, 5);
  graph->RenderNode(first.get());
  EXPECT_EQ(graph->GetScissorCache(), (ClipRect{395, 295, 10, 10}));
  renderer->SetClipRect(1, 2, 3, 4);  // a resend would overwrite this
  // The clip equals the cached one, so nothing is sent. The rectangle set directly on the renderer
  // bypassed the cache and therefore survives.
  graph->RenderNode(second.get());
  EXPECT_EQ(renderer->GetClipRect(), (ClipRect{1, 2, 3, 4}));
  auto unclipped = MakeQuad(0, 0, 0, 0);
  // A node without a clip differs from the cache, so the empty rectangle is sent to lift the old
  // scissor.
  graph->RenderNode(unclipped.get());
  EXPECT_EQ(renderer->GetClipRect(), ClipRect{});
  EXPECT_EQ(graph->GetScissorCache(), ClipRect{});
}

TEST_F(RenderNode, NoNodeOrNoSpriteAnswersFalse) {
  EXPECT_FALSE(graph->RenderNode(nullptr));
  auto bare = MakeNode();
  EXPECT_FALSE(graph->RenderNode(bare.get()));
  EXPECT_TRUE(SubmittedQuads().empty());
}

TEST_F(RenderNode, NonFiniteValuesAreNotDrawn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(SceneNode&)> setup;
  };
  // None of these may reach a float-to-integer conversion, which is undefined for NaN, infinity
  // and values out of range. 3e30 is finite, yet far too large for an integer pixel. The call
  // still answers true, and only the quad is left out.
  const Case cases[] = {
      {"NaN x", [&](SceneNode& n) { n.SetPosition(Vector3f(nan, 0, 0), true); }},
      {"infinite y", [&](SceneNode& n) { n.SetPosition(Vector3f(0, -inf, 0), true); }},
      {"huge x with a clip",
       [&](SceneNode& n) {
         n.SetPosition(Vector3f(3e30f, 0, 0), true);
         n.SetClipRegion(-5, -5, 5, 5);
       }},
      {"NaN clip", [&](SceneNode& n) { n.SetClipRegion(nan, -5, 5, 5); }},
      {"infinite clip", [&](SceneNode& n) { n.SetClipRegion(-inf, -5, inf, 5); }},
  };
  for (const Case& c : cases) {
    auto node = MakeQuad(0, 0, 0, 0);
    c.setup(*node);
    renderer->ResetBatches();
    EXPECT_TRUE(graph->RenderNode(node.get())) << c.name;
    EXPECT_TRUE(SubmittedQuads().empty()) << c.name;
  }
  // Scale 0 and NaN scale reach the sprite as finite or NaN vertices, never a conversion.
  auto zero = MakeQuad(0, 0, 0, 0);
  // Here position and clip are finite and only the scale is odd, so the call's answer is checked
  // and the number of quads is left open.
  zero->SetScale(Vector2f(0, 0), true);
  zero->SetClipRegion(-5, -5, 5, 5);
  EXPECT_TRUE(graph->RenderNode(zero.get()));
  auto nanScale = MakeQuad(0, 0, 0, 0);
  nanScale->SetScale(Vector2f(nan, nan), true);
  nanScale->SetClipRegion(-5, -5, 5, 5);
  EXPECT_TRUE(graph->RenderNode(nanScale.get()));
}

}  // namespace
}  // namespace qlx::test
