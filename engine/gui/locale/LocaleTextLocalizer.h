#pragma once

#include <string>
#include <string_view>

#include "engine/core/text/TextLocalizer.h"

namespace qlx {

// The localizer the locale manager registers: its substitution while the manager lives.
class LocaleTextLocalizer : public TextLocalizer {
 public:
  std::u16string Localize(std::u16string_view text) override;
};

}  // namespace qlx
