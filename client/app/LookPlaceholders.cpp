#include "client/app/LookPlaceholders.h"

#include <vector>

#include "engine/core/xml/ResourceLoaders.h"

namespace qlx {

LookPlaceholders::LookPlaceholders(const std::string& listPath) {
  std::vector<std::string> names;
  LoadFileList(listPath, names);
  for (const std::string& name : names) {
    if (!name.empty()) names_.insert(Normal(name));
  }
}

std::string LookPlaceholders::Find(const std::string& textureName) const {
  if (names_.empty() || textureName.empty()) return {};
  std::string name = Normal(textureName);
  return names_.contains(name) ? name : std::string();
}

std::string LookPlaceholders::Normal(const std::string& name) {
  std::string normal = "/";
  for (const char c : name) {
    const char mapped = c == '\\' ? '/' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    if (mapped == '/' && normal.back() == '/') continue;
    normal += mapped;
  }
  return normal;
}

}  // namespace qlx
