#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// Component kinds by name; the tenth entry has no name. Only type 1 (button) changes the toolkit's
// behaviour: it plays the button sounds.
inline constexpr std::array<std::string_view, 10> kComponentTypeNames = {
    "panel", "button", "label", "editbox", "grid", "list", "scrollbar", "scrollarea", "tabbox", ""};

inline constexpr int32_t kComponentTypeButton = 1;

// The index of the entry whose name or decimal index equals the text; -1 when none does.
int32_t ComponentTypeFromName(std::string_view text);

}  // namespace qlx
