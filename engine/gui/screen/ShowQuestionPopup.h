#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIScreen;

// A yes/no popup on top of the stack. After yes, onYes runs with the screen of that name as the stack
// holds it then, and not at all when no such screen is left; no does nothing.
void ShowQuestionPopup(const std::u16string& text, const std::string& screenName,
                       void (*onYes)(const IntrusivePtr<GUIScreen>& screen));

}  // namespace qlx
