/*
 * Checks how a system locale name is mapped to a language index, first on the name itself and then
 * through the replaceable source of the system's locale name.
 */
#include "engine/gui/locale/LanguageFromSystemLocale.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/gui/locale/SystemLocaleName.h"
#include "tests/engine/gui/locale/LocaleFixture.h"

namespace qlx::test {
namespace {

using LocaleDetection = LocaleFixture;

// Index 0 is English and also the answer for unknown, empty or malformed names. For some languages
// the region decides: "se_SE" gives 6 but "se_NO" gives 0, and "sma" without a region gives 0.
// Letter case does not matter, as "DE_de" shows.
TEST_F(LocaleDetection, LocaleNameTable) {
  struct Case {
    const char* name;
    int32_t index;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", 1},  {"de_CH", 1},  {"hsb_DE", 1},
      {"fr_FR.UTF-8", 2},  {"fr_CA", 2},  {"oc_FR", 2},
      {"gsw_FR", 2},       {"es_MX", 3},  {"es", 3},
      {"it_IT", 4},        {"pt_BR", 5},  {"sv_SE", 6},
      {"sv_FI", 6},        {"se_SE", 6},  {"se_NO", 0},
      {"smj_SE", 6},       {"smj_NO", 0}, {"sma_SE", 6},
      {"sma", 0},          {"nl_BE", 7},  {"zh_TW.UTF-8", 8},
      {"ko_KR", 9},        {"ja_JP", 10}, {"pl_PL", 11},
      {"ru_RU.UTF-8", 12}, {"be_BY", 12}, {"kk_KZ", 12},
      {"ky_KG", 12},       {"tk_TM", 12}, {"uz_UZ@cyrillic", 12},
      {"tt_RU", 12},       {"ba_RU", 12}, {"sah_RU", 12},
      {"uk_UA.UTF-8", 13}, {"cs_CZ", 14}, {"sk_SK", 15},
      {"hu_HU", 16},       {"ro_RO", 17}, {"bg_BG", 18},
      {"tr_TR", 19},       {"DE_de", 1},  {"en_US.UTF-8", 0},
      {"en_GB", 0},        {"C", 0},      {"C.UTF-8", 0},
      {"POSIX", 0},        {"", 0},       {"xx_YY", 0},
      {"_SE", 0},          {"@", 0},
  };
  for (const Case& test : cases) EXPECT_EQ(LanguageFromLocaleName(test.name), test.index) << test.name;
}

TEST_F(LocaleDetection, SystemLocaleComesThroughTheSeam) {
  // Replaces the "C" set by the fixture, so the result does not depend on the machine that runs
  // the test.
  SystemLocaleName::SetForTest("uk_UA.UTF-8");
  EXPECT_EQ(SystemLocaleName::Get(), "uk_UA.UTF-8");
  EXPECT_EQ(LanguageFromSystemLocale(), 13);
}

}  // namespace
}  // namespace qlx::test
