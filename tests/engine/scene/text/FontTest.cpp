/*
 * Loads sample font files into numbered slots and checks what the fonts then answer: glyph
 * lookups, metrics, log lines and the scene nodes built for single glyphs. The three suite names
 * are aliases of one fixture, so the tests share its helpers; Block() gives the font in slot 0,
 * and log holds the lines that loading wrote. The slots live in one shared FontTable instance,
 * which is why tests that count slots clear it first. A typical check loads a file, fetches the
 * font by its index and then questions it.
 */
#include <set>
#include <string>
#include <utility>

#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/text/FontTable.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {
namespace {

using FontFile = TextFixture;
using FontTableTest = TextFixture;
using FontMetrics = TextFixture;

TEST_F(FontFile, BlockFontDefaultGlyphHeightAndLogLines) {
  IntrusivePtr<Font> font = Block();
  EXPECT_EQ(font->GetLineHeight(), 16.0f);
  EXPECT_EQ(font->GetMaterial(), 2);
  // The block font takes its type from its slot: 0 here, and 5 when the same file goes into slot 5
  // further down.
  EXPECT_EQ(font->GetFontType(), 0);
  EXPECT_EQ(font->GetTexturePath(), "/sample/font/block8x16.png");
  ASSERT_TRUE(font->GetDefaultGlyph());
  EXPECT_EQ(font->GetGlyph(0x4E2D), font->GetDefaultGlyph()) << "unknown characters draw the default glyph";
  // The blank being another glyph shows that this default did not come from the fallback to the
  // blank, which ids.xml exercises.
  EXPECT_NE(font->GetGlyph(u' '), font->GetDefaultGlyph());
  EXPECT_TRUE(log->HasLine("qlx::Font::Load: 0: /sample/font/block8x16.xml"));
  EXPECT_TRUE(log->HasLine("* Font loaded: /sample/font/block8x16.xml. Height: 16"));
}

TEST_F(FontFile, DefaultGlyphFallsBackToTheBlankThenNone) {
  // noheight.xml: no height, an id −1 glyph first and no blank.
  Font::Load(1, "/sample/font/noheight.xml");
  IntrusivePtr<Font> noHeight = Font::GetByIndex(1);
  ASSERT_TRUE(noHeight && noHeight->GetDefaultGlyph());
  EXPECT_EQ(noHeight->GetLineHeight(), 12.0f) << "the first glyph's height";
  // 'z' plays the unmapped character for all three files: it gets the default glyph here, the
  // blank in ids.xml and null in hostile.xml, where there is no default to give.
  EXPECT_EQ(noHeight->GetGlyph(u'z')->width, 7.0f);
  EXPECT_EQ(noHeight->GetGlyph(u'A')->width, 8.0f);
  // ids.xml: no id −1, a blank.
  Font::Load(2, "/sample/font/ids.xml");
  IntrusivePtr<Font> ids = Font::GetByIndex(2);
  EXPECT_EQ(ids->GetDefaultGlyph(), ids->GetGlyph(u' '));
  EXPECT_EQ(ids->GetGlyph(u'z'), ids->GetGlyph(u' '));
  // hostile.xml: neither.
  Font::Load(3, "/sample/font/hostile.xml");
  EXPECT_FALSE(Font::GetByIndex(3)->GetDefaultGlyph());
  EXPECT_FALSE(Font::GetByIndex(3)->GetGlyph(u'z'));
}

TEST_F(FontFile, RulesOfTheIdsFile) {
  Font::Load(4, "/sample/font/ids.xml");
  IntrusivePtr<Font> font = Font::GetByIndex(4);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GetTexturePath(), "/sample/font/block8x16.png") << "texturestage after texture wins";
  EXPECT_EQ(font->GetMaterial(), 5);
  EXPECT_EQ(font->GetFontType(), 7) << "fonttype replaces the slot";
  EXPECT_EQ(font->GetGlyph(u'A')->width, 9.0f) << "a repeated id replaces the earlier glyph";
  EXPECT_EQ(font->GetGlyph(u'A')->x, 20.0f);
  EXPECT_EQ(font->GetGlyph(u'B')->width, 11.0f) << "child elements override attributes";
  EXPECT_EQ(font->GetGlyph(u'B')->y, 40.0f);
  EXPECT_EQ(font->GetGlyph(u'B')->x, 1.0f);
  EXPECT_EQ(font->GetGlyph(u'C')->width, 5.0f) << "id 0 takes the id child";
  // The table is indexed by character code, so id 300 needs 301 entries. Without such an id it
  // stays at 256, as hostile.xml shows.
  ASSERT_EQ(font->GetGlyphs().size(), 301u) << "id 300 grows the table";
  EXPECT_EQ(font->GetGlyph(300)->width, 12.0f);
  // Growing the table leaves 256 to 299 without glyphs of their own, and a lookup there must still
  // end at the default.
  for (char16_t c = 256; c < 300; ++c) EXPECT_EQ(font->GetGlyph(c), font->GetDefaultGlyph());
  // This reads the raw table, because GetGlyph would hide an empty entry behind the default glyph.
  EXPECT_FALSE(font->GetGlyphs()[0]) << "the id-0 glyph went to its child's id";
}

TEST_F(FontFile, UnreadableFilesLeaveAGlyphlessFont) {
  for (const char* file : {"/sample/font/missing.xml", "/sample/font/truncated.xml"}) {
    SCOPED_TRACE(file);
    // Each round starts with an empty log, so a match can only come from this load.
    log->lines.clear();
    Font::Load(1, file);
    EXPECT_TRUE(log->HasLine(std::string("Unable load font from file: ") + file));
    IntrusivePtr<Font> font = Font::GetByIndex(1);
    ASSERT_TRUE(font) << "the slot holds a font without glyphs";
    EXPECT_FALSE(font->GetGlyph(u'A'));
    EXPECT_EQ(font->GetCharWidth(u'A'), 0.0f);
    // Shadow type 0 is asked for on purpose: with no glyph to copy, the node still exists but has
    // neither a size nor a shadow child.
    auto node = font->CreateGlyphNode(u'A', 0xFFFFFFFFu, 0, 0xFF000000u);
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->GetVisualProperties()->IsEmpty());
    EXPECT_FALSE(node->GetChildren() && !node->GetChildren()->nodes.empty());
  }
}

TEST_F(FontFile, HostileFileLoadsTheRestWithWarnings) {
  Font::Load(1, "/sample/font/hostile.xml");
  IntrusivePtr<Font> font = Font::GetByIndex(1);
  ASSERT_TRUE(font);
  // 70000 and 2147483647 are both past 65535. Sizing the table from the second would ask for over
  // two billion entries.
  EXPECT_EQ(font->GetGlyphs().size(), 256u) << "ids above 0xFFFF do not grow the table";
  EXPECT_EQ(font->GetGlyph(u'B')->width, 8.0f);
  // A number that is not finite is dropped and its field reads 0, while the glyph itself stays in
  // the table.
  EXPECT_EQ(font->GetGlyph(u'A')->width, 0.0f);
  EXPECT_EQ(font->GetGlyph(u'A')->height, 0.0f) << "inf is refused";
  EXPECT_TRUE(log->HasLine("qlx::Font::LoadFromFile: glyph id 70000 ignored in /sample/font/hostile.xml"));
  EXPECT_TRUE(
      log->HasLine("qlx::Font::LoadFromFile: glyph id 2147483647 ignored in /sample/font/hostile.xml"));
  EXPECT_TRUE(log->HasLine("qlx::Font::LoadFromFile: width \"nan\" ignored in /sample/font/hostile.xml"));
  // Refused values do not fail the load; the closing line is the one an ordinary file gets.
  EXPECT_TRUE(log->HasLine("* Font loaded: /sample/font/hostile.xml. Height: 16"));
}

TEST_F(FontFile, GlyphNodeTakesTheTextureOnFirstUse) {
  IntrusivePtr<Font> font = Block();
  EXPECT_FALSE(font->GetTexture() == nullptr);
  // Shadow type -1 means no shadow, as in the "#{~-1}" code.
  auto node = font->CreateGlyphNode(u'A', 0xFF102030u, -1, 0);
  ASSERT_TRUE(node->GetTexture());
  EXPECT_EQ(node->GetTexture()->GetName(), "/sample/font/block8x16.png");
  EXPECT_EQ(node->GetTexture()->GetWidth(), 256) << "the generated atlas decoded";
  EXPECT_EQ(node->GetMaterial(), 2);
  const VisualProperties& looks = *node->GetVisualProperties();
  EXPECT_EQ(looks.width, 8.0f);
  EXPECT_EQ(looks.height, 16.0f);
  // The anchor is half the size, 8 / 2 and 16 / 2, so a glyph's position is its centre and not its
  // top left corner.
  EXPECT_EQ(looks.anchorx, 4.0f);
  EXPECT_EQ(looks.anchory, 8.0f);
  EXPECT_EQ(looks.textureoffsetx, font->GetGlyph(u'A')->x);
  EXPECT_EQ(looks.textureoffsety, font->GetGlyph(u'A')->y);
  for (uint32_t c : looks.color) EXPECT_EQ(c, 0xFF102030u);
}

// The outline: copies of the glyph in the shadow's colour around it, up to two pixels each way without the
// square's corners (three for the wide one), all behind the glyph; the one-pixel shadow of type 0 stays a
// single copy.
TEST_F(FontFile, OutlineShadowRingsTheGlyphWithCopies) {
  IntrusivePtr<Font> font = Block();
  // Collects the places of the shadow copies for one type. A set drops repeats, so comparing its
  // size with the child count reveals copies that share a spot.
  const auto offsets = [&font](int32_t type) {
    std::set<std::pair<float, float>> at;
    const IntrusivePtr<SceneNode> node = font->CreateGlyphNode(u'A', 0xFF00FF00u, type, 0xFF000000u);
    for (const auto& child : node->ChildSnapshot()) {
      const auto* shadow = static_cast<const SceneNode*>(child.get());
      EXPECT_EQ(shadow->GetVisualProperties()->color[0], 0xFF000000u);
      EXPECT_FLOAT_EQ(shadow->GetPosition()->z, 0.01f) << "behind the glyph";
      at.emplace(shadow->GetPosition()->x, shadow->GetPosition()->y);
    }
    EXPECT_EQ(at.size(), node->ChildSnapshot().size()) << "no two copies in one place";
    return at;
  };
  EXPECT_EQ(offsets(0), (std::set<std::pair<float, float>>{{1.0f, 1.0f}}));
  const std::set<std::pair<float, float>> ring = offsets(Font::kShadowOutline);
  // A 5 by 5 grid has 25 places; without the centre and the four corners 20 remain.
  EXPECT_EQ(ring.size(), 20u);
  // Only the first element names std::pair: the list's type is deduced from it, and bare braces
  // give nothing to deduce from.
  for (const std::pair<float, float>& far : {std::pair{-2.0f, 0.0f},
                                             {2.0f, 0.0f},
                                             {0.0f, -2.0f},
                                             {0.0f, 2.0f},
                                             {1.0f, 2.0f},
                                             {-2.0f, -1.0f},
                                             {1.0f, 1.0f},
                                             {-1.0f, 0.0f}})
    EXPECT_TRUE(ring.contains(far)) << far.first << ", " << far.second;
  for (const std::pair<float, float>& none :
       {std::pair{0.0f, 0.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}, {3.0f, 0.0f}})
    EXPECT_FALSE(ring.contains(none)) << none.first << ", " << none.second;
  // The wide outline: up to three pixels each way, without the copies farther than three and a pixel.
  const std::set<std::pair<float, float>> wide = offsets(Font::kShadowWideOutline);
  // A 7 by 7 grid has 49 places. The centre goes, and so do three at each corner, such as (3, 3),
  // (3, 2) and (2, 3): 49 - 1 - 12 = 36. (3, 1) stays with a squared distance of 10, (3, 2) goes
  // with 13.
  EXPECT_EQ(wide.size(), 36u);
  for (const std::pair<float, float>& far :
       {std::pair{-3.0f, 0.0f}, {3.0f, 1.0f}, {1.0f, -3.0f}, {2.0f, 2.0f}, {-1.0f, 0.0f}})
    EXPECT_TRUE(wide.contains(far)) << far.first << ", " << far.second;
  for (const std::pair<float, float>& none :
       {std::pair{0.0f, 0.0f}, {3.0f, 2.0f}, {-3.0f, -3.0f}, {2.0f, -3.0f}, {4.0f, 0.0f}})
    EXPECT_FALSE(wide.contains(none)) << none.first << ", " << none.second;
}

TEST_F(FontTableTest, SlotsGrowAndAnswerNullWhereEmpty) {
  // Slot 0 has to answer null below, so a font already loaded there must go first.
  FontTable::Instance().Clear();
  Font::Load(5, kBlockFont);
  EXPECT_EQ(FontTable::Instance().Size(), 6u);
  // 0 to 4 are empty slots inside the table, 6 is the first index past its end, and -1 and 99 lie
  // well outside.
  for (int32_t slot : {0, 1, 2, 3, 4, -1, 99, 6}) EXPECT_FALSE(Font::GetByIndex(slot)) << slot;
  EXPECT_TRUE(Font::GetByIndex(5));
  EXPECT_EQ(Font::GetByIndex(5)->GetFontType(), 5);
}

TEST_F(FontTableTest, NegativeAndOversizedSlotsLoadNothing) {
  FontTable::Instance().Clear();
  Font::Load(-1, kBlockFont);
  EXPECT_EQ(FontTable::Instance().Size(), 0u);
  // Even a refused slot leaves the usual opening line in the log.
  EXPECT_TRUE(log->HasLine("qlx::Font::Load: -1: /sample/font/block8x16.xml"));
  // This is the largest int32_t, so a table size of slot plus one would not even fit the type.
  Font::Load(2147483647, kBlockFont);
  EXPECT_EQ(FontTable::Instance().Size(), 0u) << "a slot from data never sizes the table";
  EXPECT_TRUE(
      log->HasLine("qlx::Font::Load: slot 2147483647 is above 255, not loaded: /sample/font/block8x16.xml"));
  // 255 is the last slot accepted, which caps the table at 256 entries.
  Font::Load(255, kBlockFont);
  EXPECT_EQ(FontTable::Instance().Size(), 256u);
}

TEST_F(FontTableTest, LoadingASlotAgainReplacesItsFont) {
  // Holding the old font keeps it alive, so the new one cannot be created at the same address and
  // compare equal.
  IntrusivePtr<Font> before = Block();
  Font::Load(0, "/sample/font/ids.xml");
  EXPECT_NE(Block(), before);
  EXPECT_EQ(Block()->GetFontType(), 7);
}

TEST_F(FontMetrics, WidthsCountMarkupAndSkipMissingGlyphs) {
  IntrusivePtr<Font> font = Block();
  EXPECT_EQ(font->GetCharWidth(u'A'), 8.0f);
  // Nine characters, "#{coin}" and "ab", at 8 each give 72; no icon is looked up for the
  // measurement.
  EXPECT_EQ(font->GetTextWidth(u"#{coin}ab"), 72.0f) << "markup characters count";
  EXPECT_EQ(font->GetTextWidth(u""), 0.0f);
  Font::Load(1, "/sample/font/hostile.xml");
  EXPECT_EQ(Font::GetByIndex(1)->GetCharWidth(u'z'), 0.0f);
  // The missing 'z' adds nothing here, 8 + 0 + 8, whereas a laid out line moves the pen on by one
  // for it.
  EXPECT_EQ(Font::GetByIndex(1)->GetTextWidth(u"BzB"), 16.0f);
}

TEST_F(FontMetrics, GlyphOffsetOfControlCharacters) {
  struct Case {
    char16_t c;
    float halfWidth;
  };
  // The control characters tried here have no width, except 0x000C, which is measured like a drawn
  // one. 0x0020 is the first code after the control range.
  for (const Case& k : {Case{u'A', 4.0f}, Case{0x0009, 0.0f}, Case{0x0000, 0.0f}, Case{0x001F, 0.0f},
                        Case{0x000C, 4.0f}, Case{0x0020, 4.0f}}) {
    SCOPED_TRACE(static_cast<int>(k.c));
    Vector2f min;
    Vector2f max;
    Block()->GetGlyphOffset(k.c, min, max);
    // The box is centred on the glyph, and its height stays 16 even where the width is 0.
    EXPECT_EQ(min, Vector2f(-k.halfWidth, -8.0f));
    EXPECT_EQ(max, Vector2f(k.halfWidth, 8.0f));
  }
}

}  // namespace
}  // namespace qlx::test
