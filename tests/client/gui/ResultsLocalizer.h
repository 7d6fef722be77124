#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/text/TextLocalizer.h"

namespace qlx::test {

// The gauge's and the results screen's language keys as the sample language has them; any other text
// comes back as it is.
class ResultsLocalizer : public TextLocalizer {
 public:
  std::u16string Localize(std::u16string_view text) override {
    static const std::map<std::u16string, std::u16string, std::less<>> kTexts = {
        {u"$hierarchy.Stat.expiriencebar", u"Experience"},
        {u"$hierarchy.Stat.maxlevelreached", u"Highest level reached"},
        {u"$hierarchy.Stat.gaugelevel", u"%d %d"},
        {u"$hierarchy.Stat.gaugeexpvalue", u"%d"},
        {u"$hierarchy.Screen.GameFinish.Win", u"Victory"},
        {u"$hierarchy.Screen.GameFinish.Lose", u"Defeat"},
        {u"$hierarchy.Screen.GameFinish.Abort", u"Battle ended"},
        {u"$hierarchy.Screen.GameFinish.LevelUp", u"Level %d reached!"},
    };
    const auto found = kTexts.find(text);
    return found != kTexts.end() ? found->second : std::u16string(text);
  }
};

}  // namespace qlx::test
