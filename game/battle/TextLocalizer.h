#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qlx {

// The localisation the battle model's texts go through. Until a language is registered the text comes
// back unchanged (the key itself). Reset with the singletons.
class TextLocalizer {
 public:
  using Function = std::function<std::u16string(std::u16string_view text)>;

  // Registers the localisation; null goes back to the identity.
  static void Set(Function function);
  static std::u16string Localize(std::u16string_view text);

 private:
  Function function_;
};

}  // namespace qlx
