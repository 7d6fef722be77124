/*
 * Cuts a locale name down to a lower-case language code and territory and takes the first table
 * entry that fits; the system's own name goes through the same steps.
 */
#include "engine/gui/locale/LanguageFromSystemLocale.h"

#include <string>

#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/SystemLocaleName.h"

namespace qlx {

namespace {

// A language code, the territory it needs (empty: any) and the language index it chooses.
struct LocaleLanguage {
  std::string_view code;
  std::string_view territory;
  // A position in LanguageNames, so the order there and the numbers here must agree.
  int32_t index;
};

constexpr LocaleLanguage kLocaleLanguages[] = {
    {"de", "", 1},  {"hsb", "", 1},  {"fr", "", 2},  {"oc", "", 2},   {"gsw", "", 2},   {"es", "", 3},
    {"it", "", 4},  {"pt", "", 5},   {"sv", "", 6},  {"se", "se", 6}, {"smj", "se", 6}, {"sma", "se", 6},
    {"nl", "", 7},  {"zh", "", 8},   {"ko", "", 9},  {"ja", "", 10},  {"pl", "", 11},   {"ru", "", 12},
    {"be", "", 12}, {"kk", "", 12},  {"ky", "", 12}, {"tk", "", 12},  {"uz", "", 12},   {"tt", "", 12},
    {"ba", "", 12}, {"sah", "", 12}, {"uk", "", 13}, {"cs", "", 14},  {"sk", "", 15},   {"hu", "", 16},
    {"ro", "", 17}, {"bg", "", 18},  {"tr", "", 19},
};

}  // namespace

int32_t LanguageFromLocaleName(std::string_view name) {
  const size_t end = name.find_first_of(".@");
  const std::string_view tag = name.substr(0, end);
  const size_t underscore = tag.find_first_of("_-");
  const std::string code = ToLower(tag.substr(0, underscore));
  // Holds all that follows the first separator: "zh-Hant-TW" gives "hant-tw", which still matches
  // because "zh" accepts any territory.
  const std::string territory =
      underscore == std::string_view::npos ? "" : ToLower(tag.substr(underscore + 1));
  for (const LocaleLanguage& entry : kLocaleLanguages) {
    // "se_SE.UTF-8" gives "se" and "se" and so 6, while "se_NO" fails the territory test and ends
    // at 0.
    if (entry.code == code && (entry.territory.empty() || entry.territory == territory)) return entry.index;
  }
  return 0;
}

int32_t LanguageFromSystemLocale() { return LanguageFromLocaleName(SystemLocaleName::Get()); }

}  // namespace qlx
