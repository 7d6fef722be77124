/*
 * Swaps known text tokens for fixed strings, so that tests need no real localization data.
 * Localize() scans from left to right, copying the text between tokens, and the scoped class
 * registers such a localizer for the code under test.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/text/TextLocalizer.h"

namespace qlx::test {

// Replaces every "$hierarchy." token whose key it knows (the key runs over letters, digits, "_" and
// "."); unknown tokens stay as they are.
class TokenLocalizer : public TextLocalizer {
 public:
  explicit TokenLocalizer(std::map<std::u16string, std::u16string> texts) : texts_(std::move(texts)) {}

  std::u16string Localize(std::u16string_view text) override {
    static constexpr std::u16string_view kToken = u"$hierarchy.";
    std::u16string out;
    size_t at = 0;
    while (at < text.size()) {
      const size_t found = text.find(kToken, at);
      if (found == std::u16string_view::npos) break;
      // With "ok" mapped to "Yes", "A $hierarchy.ok!" has its token at 2, the key from 13 and the
      // end at 15, giving "A Yes!". A full stop right after a token counts as part of the key.
      size_t end = found + kToken.size();
      while (end < text.size() && IsKeyChar(text[end])) ++end;
      out.append(text.substr(at, found - at));
      const auto known =
          texts_.find(std::u16string(text.substr(found + kToken.size(), end - found - kToken.size())));
      out.append(known != texts_.end() ? std::u16string_view(known->second)
                                       : text.substr(found, end - found));
      // Continues behind the token in the input, so tokens inside a replacement are not expanded.
      at = end;
    }
    out.append(text.substr(at));
    return out;
  }

 private:
  static bool IsKeyChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'.';
  }

  std::map<std::u16string, std::u16string> texts_;
};

// Registers a token localizer for the lifetime of the object.
class ScopedTokenLocalizer {
 public:
  explicit ScopedTokenLocalizer(std::map<std::u16string, std::u16string> texts) {
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(std::move(texts)));
  }
  // Leaves no localizer registered, even if there was one before; nested objects do not restore
  // the outer one.
  ~ScopedTokenLocalizer() { TextLocalizerRegistry::Set(nullptr); }
  ScopedTokenLocalizer(const ScopedTokenLocalizer&) = delete;
  ScopedTokenLocalizer& operator=(const ScopedTokenLocalizer&) = delete;
};

}  // namespace qlx::test
