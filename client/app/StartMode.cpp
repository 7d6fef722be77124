#include "client/app/StartMode.h"

#include <string>

namespace qlx {

StartMode StartModeOf(std::string_view argument) {
  // Longer than any switch: not worth lower-casing.
  if (argument.size() > 3) return StartMode::Plain;
  std::string lower(argument);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "-a") return StartMode::Launcher;
  if (lower == "-am") return StartMode::LauncherMultiple;
  return StartMode::Plain;
}

}  // namespace qlx
