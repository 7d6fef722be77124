#pragma once

#include <string>

namespace qlx::platform {

// The path with every "\" turned into "/".
inline std::string WithSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace qlx::platform
