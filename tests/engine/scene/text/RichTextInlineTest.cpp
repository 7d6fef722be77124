#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/text/DisabledCaptionGuard.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {
namespace {

using RichTextInline = TextFixture;
using RichTextCharacters = TextFixture;
using RichTextIcons = TextFixture;
using RichTextLinks = TextFixture;

std::string NarrowText(const std::u16string& text) { return std::string(text.begin(), text.end()); }

uint32_t Corner(const IntrusivePtr<SceneNode>& node, int32_t corner) {
  return node->GetVisualProperties()->color[corner];
}

// The shadow child of a glyph node, or null.
IntrusivePtr<SceneNode> ShadowOf(const IntrusivePtr<SceneNode>& glyph) {
  if (!glyph->GetChildren() || glyph->GetChildren()->nodes.empty()) return nullptr;
  return StaticPointerCast<SceneNode>(*glyph->GetChildren()->nodes.begin());
}

TEST_F(RichTextInline, ColourThenRestore) {
  auto line = Line(u"a#{!0xFFFF0000}b#{!red}c#{!}d#{!nosuch}e", 0xFF00FF00u);
  auto glyphs = Placed(*line);
  ASSERT_EQ(glyphs.size(), 5u);
  const uint32_t expected[] = {0xFF00FF00u, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u};
  for (size_t i = 0; i < 5; ++i) {
    for (int32_t corner = 0; corner < 4; ++corner) EXPECT_EQ(Corner(glyphs[i], corner), expected[i]) << i;
  }
  EXPECT_EQ(LeftEdges(*line), (std::vector<float>{0, 8, 16, 24, 32})) << "codes take no room";
}

TEST_F(RichTextInline, GradientsSetTheCornersUntilTheLineEnds) {
  struct Case {
    const char16_t* text;
    uint32_t corners[4];
  };
  const Case cases[] = {
      {u"#{!0xFF000001!0xFF000002}a", {0xFF000001u, 0xFF000002u, 0xFF000002u, 0xFF000002u}},
      {u"#{!0xFF000001!0xFF000002!0xFF000003}a", {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000003u}},
      {u"#{!0xFF000001!0xFF000002!0xFF000003!0xFF000004!0xFF000005}a",
       {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u}},
      {u"#{!red!0xFF000002!!gold}a", {0xFFFF0000u, 0xFF000002u, 0xFFFFFFFFu, 0xFFFFD700u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NarrowText(c.text));
    auto glyphs = Placed(*Line(c.text));
    ASSERT_EQ(glyphs.size(), 1u);
    for (int32_t corner = 0; corner < 4; ++corner) EXPECT_EQ(Corner(glyphs[0], corner), c.corners[corner]);
    EXPECT_FALSE(Block()->HasGradient()) << "cleared at the line's end";
  }
  auto glyphs = Placed(*Line(u"#{!0xFF000001!0xFF000002}a#{!}b", 0xFF00FF00u));
  ASSERT_EQ(glyphs.size(), 2u);
  for (int32_t corner = 0; corner < 4; ++corner) EXPECT_EQ(Corner(glyphs[1], corner), 0xFF00FF00u);
  // A gradient set by the caller stays; one set by a code does not reach the next line.
  Block()->SetGradient(1, 2, 3, 4);
  EXPECT_EQ(Corner(Placed(*Line(u"a"))[0], 2), 3u);
  EXPECT_TRUE(Block()->HasGradient());
  Block()->SetGradient(0, 0, 0, 0);
}

TEST_F(RichTextInline, ShadowCodes) {
  auto glyphs = Placed(*Line(u"a#{~-1}b#{~}c#{~1}d", 0xFFFFFFFFu, 0, 0xFF000000u));
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_TRUE(ShadowOf(glyphs[0]));
  EXPECT_FALSE(ShadowOf(glyphs[1]));
  ASSERT_TRUE(ShadowOf(glyphs[2]));
  EXPECT_EQ(ShadowOf(glyphs[2])->GetPosition()->x, 1.0f);
  ASSERT_TRUE(ShadowOf(glyphs[3]));
  EXPECT_EQ(ShadowOf(glyphs[3])->GetPosition()->x, -1.0f);
}

TEST_F(RichTextInline, ShadowTypesOffsetsAndParentColour) {
  struct Case {
    int32_t type;
    Vector3f position;
    Vector2f sizeScale;
  };
  for (const Case& c : {Case{0, {1, 1, 0.01f}, {1, 1}}, Case{1, {-1, 1, 0.01f}, {1, 1}},
                        Case{2, {0, 0, 0.01f}, {1.1f, 1.1f}}, Case{5, {0, 0, 0.01f}, {1, 1}}}) {
    SCOPED_TRACE(c.type);
    for (uint32_t shadowColor : {0xFF000000u, 0xFF102030u}) {
      auto glyphs = Placed(*Line(u"a", 0xFFFFFFFFu, c.type, shadowColor));
      IntrusivePtr<SceneNode> shadow = ShadowOf(glyphs[0]);
      ASSERT_TRUE(shadow);
      EXPECT_EQ(*shadow->GetPosition(), c.position);
      EXPECT_EQ(shadow->GetSizeScale(), c.sizeScale);
      EXPECT_TRUE(shadow->IsVivid());
      for (int32_t corner = 0; corner < 4; ++corner) EXPECT_EQ(Corner(shadow, corner), shadowColor);
      EXPECT_EQ(shadow->GetVisualProperties()->ignore_parentcolor, shadowColor != 0xFF000000u);
      EXPECT_EQ(shadow->GetTexture(), glyphs[0]->GetTexture());
    }
  }
}

TEST_F(RichTextInline, PenMoves) {
  struct Case {
    const char16_t* text;
    std::vector<float> lefts;
  };
  const Case cases[] = {
      {u"#{^100}a", {100}},
      {u"#{^^0.5}a", {400}},
      {u"#{^^0.0013}a", {1}},    // 1.04 rounds to 1
      {u"#{^^0.000625}a", {1}},  // 0.5 rounds up
      {u"ab#{<-8}c", {0, 8, 8}},
      {u"a#{*8}b", {0, 16}},
      {u"a#{^0x10}b", {0, 16}},
      // A tab stop on what the line already laid goes on one blank (8) after the pen.
      {u"a#{^}b", {0, 16}},
      {u"a#{^^x}b", {0, 16}},
      {u"abcd#{^12}e", {0, 8, 16, 24, 40}},
      {u"ab #{^20}c", {0, 8, 16, 32}},
      // Back into a gap the pen jumped over: the stop holds.
      {u"a#{^40}b#{^20}c", {0, 40, 20}},
      {u"#{^99999999999}a", {65536}},
      {u"#{^-99999999999}a", {-65536}},
      {u"#{^^1e30}a", {65536}},
      {u"#{^^-1e300}a", {-65536}},
      {u"a#{^^nan}b", {0, 8}},
      {u"a#{^^inf}b", {0, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NarrowText(c.text));
    auto line = Line(c.text);
    EXPECT_EQ(LeftEdges(*line), c.lefts);
    for (const auto& glyph : Placed(*line)) EXPECT_TRUE(std::isfinite(glyph->GetPosition()->x));
  }
}

TEST_F(RichTextInline, ATabStopBehindThePenOverprintsNoGlyph) {
  // A lock row: a long date and a four-digit cost run past the kind's tab stop.
  auto line = Line(u"17/12/2026 09:50:00:  5000 #{^170}Locked: fixture lock");
  const auto glyphs = Placed(*line);
  ASSERT_FALSE(glyphs.empty());
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const float leftI = glyphs[i]->GetPosition()->x - glyphs[i]->GetVisualProperties()->width / 2.0f;
    for (size_t j = i + 1; j < glyphs.size(); ++j) {
      const float leftJ = glyphs[j]->GetPosition()->x - glyphs[j]->GetVisualProperties()->width / 2.0f;
      EXPECT_TRUE(leftJ >= leftI + glyphs[i]->GetVisualProperties()->width ||
                  leftI >= leftJ + glyphs[j]->GetVisualProperties()->width)
          << "glyphs " << i << " and " << j << " at " << leftI << " and " << leftJ;
    }
  }
  EXPECT_EQ(LeftEdges(*line)[27], 224.0f) << "\"Locked\" one blank after the pen";
}

TEST_F(RichTextInline, BackStopsIntoGapsAndOntoLaidGlyphs) {
  struct Case {
    const char16_t* text;
    std::vector<float> lefts;
  };
  const Case cases[] = {
      // Back to 0 is a gap until "b" is laid there; the second stop lands on it.
      {u"#{^96}a#{^0}b#{^96}c#{^0}d", {96, 0, 96, 112}},
      // The same glyph laid over and over leaves the gap left of it free.
      {u"#{^96}a#{^0}#{^96}a#{^0}#{^96}a#{^0}b", {96, 96, 96, 0}},
      // Two glyphs side by side cover [0, 16): 15 is on them, 16 just after.
      {u"ab#{^40}c#{^15}d", {0, 8, 40, 56}},
      {u"ab#{^40}c#{^16}d", {0, 8, 40, 16}},
      // A glyph moved back over its neighbours; a stop into the overlap.
      {u"abc#{<-12}d#{^2}e", {0, 8, 16, 12, 28}},
      // The gap left of everything, and a stop at the end of the leftmost glyph.
      {u"#{^-20}a#{^40}b#{^-12}c", {-20, 40, -12}},
      {u"#{^-20}a#{^40}b#{^-13}c", {-20, 40, 56}},
      // A new row forgets what the row above laid.
      {u"ab\r#{^20}c#{^4}d", {0, 8, 20, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NarrowText(c.text));
    EXPECT_EQ(LeftEdges(*Line(c.text)), c.lefts);
  }
}

// A stop the pen met on what the line had laid moved the text on out of its column: the line says so.
TEST_F(RichTextInline, ALineThatPassedATabStopIsMarked) {
  struct Case {
    const char16_t* text;
    bool passed;
  };
  const Case cases[] = {
      {u"Duel#{^60}2 teams", false}, {u"Team battle#{^60}2 teams", true}, {u"ab#{^40}c#{^16}d", false},
      {u"ab#{^40}c#{^15}d", true},   {u"ab\r#{^20}c#{^4}d", false},       {u"a#{^^nan}b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NarrowText(c.text));
    EXPECT_EQ(Line(c.text)->IsTabStopPassed(), c.passed);
  }
}

TEST_F(RichTextCharacters, LoneOpeningsAndLiteralCodes) {
  struct Case {
    const char16_t* text;
    const char16_t* drawn;
  };
  const Case cases[] = {
      {u"ab#{cd", u"ab{cd"},   // four or more characters from the "#": the "#" goes
      {u"#{abc", u"{abc"},     // at index 0
      {u"abc#{d", u"abc#{d"},  // within the last three: drawn as it stands
      {u"ab#{}", u"ab#{}"},
      {u"#{}", u"#{}"},
      {u"#{nope}x", u"#{nope}x"},          // an unknown icon draws literally, braces included
      {u"x#{}y", u"x#{}y"},                // an empty code names no icon
      {u"#{:nick|Bob}", u"#{:nick|Bob}"},  // no link factory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NarrowText(c.text));
    auto glyphs = Placed(*Line(c.text));
    const std::u16string drawn = c.drawn;
    ASSERT_EQ(glyphs.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(glyphs[i]->GetVisualProperties()->textureoffsetx, Block()->GetGlyph(drawn[i])->x) << i;
      EXPECT_EQ(glyphs[i]->GetPosition()->x, 4.0f + 8.0f * static_cast<float>(i));
    }
  }
}

TEST_F(RichTextCharacters, LineBreaksInsideALineMoveThePenDown) {
  auto glyphs = Placed(*Line(u"a\rb"));
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(*glyphs[1]->GetPosition(), Vector3f(4.0f, 24.0f, -0.02f - 2.0f / 5000.0f));
}

TEST_F(RichTextCharacters, GlyphlessCharacterAdvancesOneAndLeavesTheBounds) {
  Font::Load(1, "/sample/font/hostile.xml");  // 'B' only: no blank, no default glyph
  auto line = MakeIntrusive<SceneNode>();
  Font::GetByIndex(1)->BuildTextLine(u"BzB", line, 0xFFFFFFFFu, 0, 0xFF000000u, true);
  auto nodes = Placed(*line);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_TRUE(nodes[1]->GetVisualProperties()->IsEmpty());
  EXPECT_EQ(nodes[1]->GetPosition()->x, 8.0f);
  EXPECT_FALSE(nodes[1]->GetChildren() && !nodes[1]->GetChildren()->nodes.empty()) << "no shadow either";
  EXPECT_EQ(nodes[2]->GetPosition()->x, 13.0f);
  Vector2f min;
  Vector2f max;
  line->GetBounds(min, max, true, true);
  EXPECT_EQ(min, Vector2f(0.0f, 0.0f));
  EXPECT_EQ(max, Vector2f(18.0f, 17.0f)) << "the two glyphs and the shadow of the second";
}

TEST_F(RichTextCharacters, MarkupOffDrawsEveryCharacter) {
  auto line = MakeIntrusive<SceneNode>();
  Block()->BuildTextLine(u"#{!red}", line, 0xFFFFFFFFu, -1, 0, false);
  EXPECT_EQ(Placed(*line).size(), 7u);
  EXPECT_EQ(Corner(Placed(*line)[2], 0), 0xFFFFFFFFu);
}

TEST_F(RichTextCharacters, GlyphsTakeTheLineNodesLayer) {
  auto line = MakeIntrusive<SceneNode>();
  line->SetLayer(42, false);
  Block()->BuildTextLine(u"a#{coin}", line, 0xFFFFFFFFu, 0, 0xFF000000u, true);
  for (const auto& node : Placed(*line)) {
    EXPECT_EQ(node->GetLayer(), 42);
    EXPECT_EQ(ShadowOf(node)->GetLayer(), 42);
  }
}

TEST_F(RichTextIcons, FixedAndTintedIconsInARedLine) {
  auto line = Line(u"#{coin}#{star}#{COIN|24}a", 0xFFFF0000u);
  auto nodes = Placed(*line);
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(Corner(nodes[0], 0), 0xFFFFFFFFu) << "a fixed-colour icon keeps its colours";
  for (int32_t corner = 0; corner < 4; ++corner) EXPECT_EQ(Corner(nodes[1], corner), 0xFFFF0000u);
  // Origin (−8, −8): offset 8 from the pen, half the line height down.
  EXPECT_EQ(nodes[0]->GetPosition()->x, 8.0f);
  EXPECT_EQ(nodes[0]->GetPosition()->y, 8.0f);
  EXPECT_EQ(nodes[0]->GetPosition()->z, -0.02f);
  EXPECT_EQ(nodes[1]->GetPosition()->x, 24.0f);
  EXPECT_EQ(nodes[2]->GetPosition()->x, 40.0f);
  EXPECT_EQ(nodes[2]->GetVisualProperties()->boundwidth, 24.0f) << "the drawn width";
  EXPECT_EQ(nodes[3]->GetPosition()->x, 48.0f + 4.0f) << "the advance stays the icon's width";
  EXPECT_TRUE(nodes[0]->IsVivid());
}

TEST_F(RichTextIcons, DisabledCaptionPicksTheDisabledNode) {
  auto textureOf = [this](const std::u16string& text) {
    auto nodes = Placed(*Line(text));
    return nodes.at(0)->GetTexture() ? nodes[0]->GetTexture()->GetName() : std::string();
  };
  EXPECT_EQ(textureOf(u"#{warning}"), "/texture/icons/warning.png");
  EXPECT_FALSE(RichTextSettings::IsDisabledCaption());
  {
    DisabledCaptionGuard disabled(true);
    EXPECT_EQ(textureOf(u"#{warning}"), "/texture/icons/warning_grey.png");
    {
      DisabledCaptionGuard enabled(false);
      EXPECT_EQ(textureOf(u"#{warning}"), "/texture/icons/warning.png");
    }
    EXPECT_TRUE(RichTextSettings::IsDisabledCaption()) << "an inner guard restores the outer state";
  }
  EXPECT_FALSE(RichTextSettings::IsDisabledCaption());
}

// A link factory that records the styles it is handed and builds a 20 × 6 quad around its centre.
class RecordingLinks {
 public:
  RecordingLinks() {
    RichTextSettings::SetLinkFactory([this](const TextStyle& style) -> IntrusivePtr<TextObject> {
      styles.push_back(style);
      if (style.text.find(u"none") != std::u16string::npos) return nullptr;
      auto node = MakeIntrusive<SceneNode>();
      node->SetVisualProperties(VisualProperties(20.0f, 6.0f, -1.0f, -1.0f));
      node->SetPosition(Vector3f(0.0f, 0.0f, -0.2f), true);
      return MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
    });
  }
  ~RecordingLinks() { RichTextSettings::SetLinkFactory(nullptr); }
  std::vector<TextStyle> styles;
};

TEST_F(RichTextLinks, FactoryReceivesTheStyleAndItsObjectIsPlaced) {
  RecordingLinks factory;
  auto line = Line(u"a#{!0xFF00FF00}#{:nick|Bob}b#{~-1}#{:www|x}#{:none}", 0xFFFFFFFFu, 0, 0xFF101010u);
  ASSERT_EQ(factory.styles.size(), 3u);
  EXPECT_EQ(factory.styles[0].text, u":nick|Bob");
  EXPECT_EQ(factory.styles[0].font, Block());
  EXPECT_EQ(factory.styles[0].color, 0xFF00FF00u);
  EXPECT_EQ(factory.styles[0].shadowColor, 0xFF101010u);
  EXPECT_EQ(factory.styles[1].text, u":www|x");
  EXPECT_EQ(factory.styles[1].shadowColor, 0u) << "no shadow active";
  NodeList links;
  NodeList glyphs;
  for (const auto& node : Placed(*line))
    (node->GetVisualProperties()->width == 20.0f ? links : glyphs).push_back(node);
  // a, b, then "#{:none}" drawn literally.
  ASSERT_EQ(glyphs.size(), 2u + 8u);
  ASSERT_EQ(links.size(), 2u);
  // Links lie at their own z, in front of the glyphs.
  // The link's bounds are −10…10: it starts at the pen (8) and advances 20.
  EXPECT_EQ(*links[0]->GetPosition(), Vector3f(18.0f, 8.0f, -0.2f - 0.02f - 15.0f / 5000.0f));
  EXPECT_TRUE(links[0]->IsVivid());
  EXPECT_EQ(glyphs[1]->GetPosition()->x, 28.0f + 4.0f);
  EXPECT_EQ(links[1]->GetPosition()->x, 36.0f + 10.0f);
  EXPECT_EQ(glyphs[2]->GetVisualProperties()->textureoffsetx, Block()->GetGlyph(u'#')->x);
  EXPECT_EQ(glyphs[2]->GetPosition()->x, 56.0f + 4.0f);
}

TEST(TextStyleOrder, ColourThenShadowThenFontTypeThenText) {
  const TextStyle a(u"b", nullptr, 1, 5);
  const TextStyle b(u"a", nullptr, 2, 0);
  const TextStyle c(u"a", nullptr, 2, 1);
  const TextStyle d(u"b", nullptr, 2, 1);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b < c);
  EXPECT_TRUE(c < d);
  EXPECT_FALSE(d < c);
  EXPECT_TRUE(c == TextStyle(u"a", nullptr, 2, 1));
  const TextStyle high(u"a", nullptr, 0xFF000000u, 0);
  EXPECT_TRUE(b < high) << "colours compare unsigned";
}

}  // namespace
}  // namespace qlx::test
