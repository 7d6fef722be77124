#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/link/LinkHandler.h"

namespace qlx {

// "www" links: a web address, shown as itself or as its label; a click opens it in the browser. Only an
// address the browser start accepts becomes a link.
class LinkHandler_WWW : public LinkHandler {
 public:
  static constexpr int32_t kId = 11;
  static constexpr uint32_t kColour = 0xFF00FFFFu;

  LinkHandler_WWW() : LinkHandler(kId) {}

  IntrusivePtr<TextObject> CreateTextObject(const std::vector<std::u16string>& arguments,
                                            const TextStyle& style) override;
  bool HandleEvent(const std::vector<std::u16string>& arguments, int32_t event) override;
};

}  // namespace qlx
