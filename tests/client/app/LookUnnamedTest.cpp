/*
 * Checks that LookUnnamed::IconsOnly lists the icons of a caption made of known icons, blanks and
 * formatting tags, and gives an empty list as soon as anything else is in it.
 */
#include "client/app/LookUnnamed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx::test::look_unnamed_test {
namespace {

struct IconsCase {
  const char16_t* caption;
  std::vector<std::string> icons;
};

TEST(LookUnnamed, ACaptionOfIconsAloneGivesItsIcons) {
  const LookUnnamed::IconCheck isIcon = [](const std::string& name) {
    return name == "btn_options" || name == "star";
  };
  // Colour and spacing tags are skipped but count as no icon, so a caption of one colour tag alone
  // gives nothing; a single digit after an icon is already a word.
  const std::vector<IconsCase> cases = {
      {u"#{btn_options}", {"#{btn_options}"}},
      {u" #{!0xFFFF0000}#{star} #{~1}#{^20}#{btn_options}\n", {"#{star}", "#{btn_options}"}},
      {u"#[!0xFF000000]#{star}", {"#{star}"}},
      {u"#{star} Options", {}},
      {u"#{star}5", {}},
      {u"#{nosuchicon}", {}},
      {u"#{!0xFFFF0000}", {}},
      {u"", {}},
      {u"#{star", {}},
      {u"#star", {}},
  };
  for (const IconsCase& c : cases) {
    EXPECT_EQ(LookUnnamed::IconsOnly(c.caption, isIcon), c.icons)
        << testing::PrintToString(std::u16string(c.caption));
  }
}

}  // namespace
}  // namespace qlx::test::look_unnamed_test
