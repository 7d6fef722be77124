#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// What a shown text holds that is not text for a player: language keys that were never resolved and icon
// codes without an icon.
class LookText {
 public:
  using IconCheck = std::function<bool(const std::string& name)>;

  // In order of the text: each "$key" (a letter, then letters, digits, '_' and '.', at least one '.'
  // inside; dots that end it belong to the sentence) and each "#{name}" icon code whose name isIcon
  // refuses, as written ("$some.key", "#{nosuchicon}"). Colour, shadow, pen and link codes are not icons.
  static std::vector<std::string> FindKeys(std::u16string_view text, const IconCheck& isIcon);
};

}  // namespace qlx
