#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

// An information popup on top of the stack: the text in the font slot with shadow type 0; onClosed runs
// with the popup once either button has closed it.
void ShowInfoPopup(const std::u16string& text, int32_t font = 1,
                   GUIScreen::ClosedCallback onClosed = nullptr);

}  // namespace qlx
