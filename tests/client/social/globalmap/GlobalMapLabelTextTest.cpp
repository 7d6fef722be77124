/*
 * Builds the label text for a plain area, an unowned outpost and an owned one, and compares the
 * complete string, markup included.
 */
#include "client/social/globalmap/GlobalMapLabelText.h"

#include <gtest/gtest.h>

#include <string>

#include "game/model/BlockpostSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"

namespace qlx {
namespace {

struct LabelCase {
  const char* name;
  bool outpost;
  uint16_t owner;
  std::u16string expected;
};

// Every area, an outpost too, names itself below its picture; an outpost's owner leads the line.
TEST(GlobalMapLabelText, EveryAreaIsNamedAndAnOutpostsOwnerLeadsItsName) {
  const LabelCase cases[] = {
      {"area", false, 0, u"\n#[!0x88000000]#[@0]#[*0]#{!0xFFFFFFFF}North"},
      {"outpost without owner", true, 0, u"\n#[!0x88000000]#[@0]#[*0]#{!0xFFFFFFFF}North"},
      {"outpost held by 46", true, 46, u"\n#[!0x88000000]#[@0]#[*0]#{!0xFFFFFFFF}#{clan46} North"},
  };
  for (const LabelCase& c : cases) {
    LocationArea area;
    area.title = u"North";
    // Having a blockpost is what makes the area an outpost here. Owner 0 means nobody and adds
    // nothing, while 46 puts "#{clan46} " before the title.
    if (c.outpost) area.blockpost = MakeIntrusive<BlockpostSettings>();
    area.ownerClanId = c.owner;
    EXPECT_EQ(GlobalMapLabelText(area, nullptr), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qlx
