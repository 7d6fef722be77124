#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// "unnamed": a shown control (a click handler or script) whose caption shows only icons and whose hint is
// empty, so nothing tells a player what it does.
class LookUnnamed {
 public:
  using IconCheck = std::function<bool(const std::string& name)>;

  // The icon codes of a caption that shows nothing but icons, as written ("#{btn_options}"); empty when it
  // shows a letter, a digit or any other character outside its codes, or no icon at all.
  static std::vector<std::string> IconsOnly(std::u16string_view caption, const IconCheck& isIcon);

  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
