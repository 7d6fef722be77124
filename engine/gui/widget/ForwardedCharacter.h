#pragma once

#include "engine/core/base/Singleton.h"

namespace qlx {

// The one character a forwarding edit box (mode 1) hands on to the box that takes the focus after it;
// 0 for none.
struct ForwardedCharacter {
  static ForwardedCharacter& Instance() { return Singleton<ForwardedCharacter>::Instance(); }

  char16_t pending = 0;
};

}  // namespace qlx
