#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// The layout path of the n-th "screen" of "/intro.xml" (from 0); empty when there are fewer, and, with the
// warning "Intro screens not specified", when the file is missing or its root is not "intro".
std::u16string ReadIntroList(int32_t n);

// Fades to the n-th intro picture; past the last one the intro is finished and the main menu opens.
void ShowIntroScreen(int32_t n);

}  // namespace qlx
