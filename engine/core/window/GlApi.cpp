/*
 * Fills the table through a caller's lookup function and collects the names that came back null.
 */
#include "engine/core/window/GlApi.h"

#include <type_traits>

namespace qlx {

std::vector<std::string> GlApi::Load(void* (*lookup)(const char* name)) {
  std::vector<std::string> missing;
  ForEachEntry([&](const char* name, auto& entry) {
    // The cast takes its type from the entry, giving each pointer its own signature.
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(lookup(name));
    if (entry == nullptr) missing.push_back(name);
  });
  return missing;
}

}  // namespace qlx
