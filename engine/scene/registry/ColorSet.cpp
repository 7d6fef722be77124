/*
 * Looks up a colour by name; an unknown name gives no value, distinct from a stored 0.
 */
#include "engine/scene/registry/ColorSet.h"

namespace qlx {

std::optional<uint32_t> ColorSet::Find(const std::string& name) const {
  auto found = colors_.find(name);
  if (found == colors_.end()) return std::nullopt;
  return found->second;
}

}  // namespace qlx
