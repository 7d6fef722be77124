/*
 * Sorts the command line into two lists in one pass, so an option for the test driver can stand
 * between other arguments without shifting their positions.
 */
#include "client/app/ClientArguments.h"

#include <string_view>

namespace qlx {

ClientArguments::ClientArguments(int argc, char** argv) {
  for (int i = 0; argv != nullptr && i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view argument(argv[i]);
    if (i > 0 && argument.starts_with(kTestOptionPrefix)) {
      testOptions_.emplace_back(argument);
    } else {
      // Keeps the pointer, not a copy, so that GetBytes reaches the caller's own memory.
      positional_.push_back(argv[i]);
    }
  }
}

std::string ClientArguments::Get(size_t position) const {
  return position < positional_.size() ? std::string(positional_[position]) : std::string();
}

char* ClientArguments::GetBytes(size_t position) const {
  return position < positional_.size() ? positional_[position] : nullptr;
}

}  // namespace qlx
