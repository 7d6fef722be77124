/*
 * Checks the icon markup and the stage name for a rank, both chosen from a signed stage and a set
 * of flags. Flag 0x0004 takes precedence over the stage, and negative stages share one icon and
 * one name. The markup also depends on the viewer's flags, which come from the installed hooks.
 */
#include "game/model/PlayerRank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/text/TextConversion.h"
#include "tests/game/model/ViewerHooks.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

TEST(PlayerRank, IconMarkup) {
  // Stage 0 has a plain icon unless 0x0080 or 0x0200 adds the promoter frame, and a negative stage
  // keeps the deserter frame in spite of 0x0200. Among the viewer flags tried, the mark appears
  // for 0x80 and 0xC8 but not for 0x48 or 0.
  const struct {
    int8_t stage;
    uint16_t flags;
    uint32_t viewerFlags;
    const char* markup;
  } cases[] = {
      {3, 0x0000, 0, "#{r-normal}#{<-18}#{r3}"},
      {0, 0x0000, 0, "#{r0}"},
      {-1, 0x0000, 0, "#{r-deserter}#{<-18}#{r-1}"},
      {-4, 0x0000, 0, "#{r-deserter}#{<-18}#{r-1}"},
      {5, 0x0004, 0, "#{r-deserter}#{<-18}#{r-2}"},
      {0, 0x0004, 0, "#{r-deserter}#{<-18}#{r-2}"},
      {2, 0x0200, 0, "#{r-promoter}#{<-18}#{r2}"},
      {0, 0x0080, 0, "#{r-promoter}#{<-18}#{r0}"},
      {-2, 0x0200, 0, "#{r-deserter}#{<-18}#{r-1}"},
      {19, 0x8000, 0, "#{r-normal}#{<-18}#{r19}"},
      // The donator mark shows to a viewer with moderator level 3 only.
      {3, 0x0020, 0x80, "#{r-normal}#{<-18}#{r3}#{<-18}#{r-donater}"},
      {0, 0x0020, 0xC8, "#{r0}#{<-18}#{r-donater}"},
      {3, 0x0020, 0x48, "#{r-normal}#{<-18}#{r3}"},
      {3, 0x0020, 0, "#{r-normal}#{<-18}#{r3}"},
  };
  auto hooks = InstallViewerHooks();
  for (const auto& c : cases) {
    hooks->flags = c.viewerFlags;
    std::u16string out = u"old";
    RankIconMarkup(out, c.stage, c.flags);
    // The stage is widened because an int8_t would be printed as a character.
    EXPECT_EQ(WideToUtf8(out), c.markup) << int32_t{c.stage} << " " << c.flags << " " << c.viewerFlags;
  }
}

TEST(PlayerRank, StageText) {
  // Stage 12 has no entry here on purpose: the missing text comes back as its key with a leading
  // '$'.
  const ScopedTokenLocalizer localizer({{u"rank.stage0", u"Recruit"},
                                        {u"rank.stage7", u"Captain"},
                                        {u"rank.stage_1", u"Outcast"},
                                        {u"rank.stage_2", u"Deserter"}});
  const struct {
    int8_t stage;
    uint16_t flags;
    const char* text;
  } cases[] = {
      {7, 0x0000, "Captain"},    {0, 0x0000, "Recruit"},
      {-1, 0x0000, "Outcast"},   {-4, 0x0000, "Outcast"},
      {-128, 0x0000, "Outcast"}, {7, 0x0004, "Deserter"},
      {-3, 0x0004, "Deserter"},  {12, 0x0000, "$hierarchy.rank.stage12"},
  };
  for (const auto& c : cases) {
    std::u16string out = u"old";
    RankStageText(out, c.stage, c.flags);
    EXPECT_EQ(WideToUtf8(out), c.text) << int32_t{c.stage} << " " << c.flags;
  }
}

}  // namespace
}  // namespace qlx::test
