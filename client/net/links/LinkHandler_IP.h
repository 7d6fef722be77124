#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/link/LinkHandler.h"

namespace qlx {

// "ip" links: a dotted address of digits; a click puts the link into the chat input.
class LinkHandler_IP : public LinkHandler {
 public:
  static constexpr int32_t kId = 12;
  static constexpr size_t kMinLength = 8;
  static constexpr size_t kMaxLength = 15;

  LinkHandler_IP() : LinkHandler(kId) {}

  // An 8 to 15 character value of digits and dots; else none.
  static bool IsValidValue(const std::u16string& value);

  IntrusivePtr<TextObject> CreateTextObject(const std::vector<std::u16string>& arguments,
                                            const TextStyle& style) override;
  bool HandleEvent(const std::vector<std::u16string>& arguments, int32_t event) override;
};

}  // namespace qlx
