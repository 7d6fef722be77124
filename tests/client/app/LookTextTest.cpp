/*
 * Checks which parts of a text LookText::FindKeys reports as left unresolved: dotted $ keys and
 * #{...} icons that the given check does not know, in the order they stand in the text.
 */
#include "client/app/LookText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx::test::look_text_test {
namespace {

struct KeyCase {
  const char16_t* text;
  std::vector<std::string> keys;
};

TEST(LookText, FindsKeysAndUnknownIconsOnly) {
  // The check gets everything between the braces, parameter included: "pbar|20" is known here, so
  // #{pbar|20} passes while a bare #{pbar} is reported.
  const LookText::IconCheck isIcon = [](const std::string& name) {
    return name == "money" || name == "pbar|20";
  };
  const std::vector<KeyCase> cases = {
      {u"Medikit", {}},
      {u"$hierarchy.stuff.medkit_1", {"$hierarchy.stuff.medkit_1"}},
      {u"Sold: $some.key.", {"$some.key"}},
      {u"Costs $5 or $abc", {}},
      {u"#{btn_options}", {"#{btn_options}"}},
      {u"10 #{money} and #{pbar|20}", {}},
      {u"#{pbar_line|0} #{pbar}", {"#{pbar_line|0}", "#{pbar}"}},
      {u"#{!0xFFFF0000}red#{!} #{~1}#{^20}#{*4}#{<3}#{:www|x}", {}},
      {u"#{}", {}},
      {u"open #{nosuchicon", {}},
      {u"#{!0xFFFFFF00}$hierarchy.stuff.x #{nosuchicon}", {"$hierarchy.stuff.x", "#{nosuchicon}"}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(LookText::FindKeys(c.text, isIcon), c.keys) << testing::PrintToString(std::u16string(c.text));
  }
}

}  // namespace
}  // namespace qlx::test::look_text_test
