#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qlx {

// Turns a text key of the data into the current language's text. The GUI's locale manager registers
// one at start-up.
class TextLocalizer {
 public:
  virtual ~TextLocalizer() = default;

  virtual std::u16string Localize(std::u16string_view text) = 0;
};

// The localizer without a language: the text comes back unchanged (the key itself).
class NullTextLocalizer : public TextLocalizer {
 public:
  std::u16string Localize(std::u16string_view text) override { return std::u16string(text); }
};

// The registered localizer: the null one until one is set. Reset with the singletons.
class TextLocalizerRegistry {
 public:
  // Registers the localizer; null goes back to the null localizer.
  static void Set(std::shared_ptr<TextLocalizer> localizer);
  // The registered localizer, or the null one; never creates the registry, so it is safe at exit.
  static TextLocalizer& Get();

 private:
  std::shared_ptr<TextLocalizer> localizer_;
};

// The text in the current language. The flags are accepted for callers that pass them and ignored.
std::u16string Localize(std::u16string_view text, uint32_t flags = 0);

}  // namespace qlx
