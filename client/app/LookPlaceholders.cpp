#include "client/app/LookPlaceholders.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

namespace {

std::string FindIn(const std::unordered_set<std::string>& names, const std::string& textureName) {
  if (names.empty() || textureName.empty()) return {};
  std::string name = LookPlaceholders::Normal(textureName);
  return names.contains(name) ? name : std::string();
}

}  // namespace

LookPlaceholders::LookPlaceholders(const std::string& listPath) {
  const IntrusivePtr<XMLElement> document = LoadXMLDocument(listPath);
  if (!document || document->GetChildren().empty()) {
    LogLine(LogLevel::Error) << "Unable to load resource list from file: " << listPath;
    return;
  }
  for (const auto& child : document->GetChildren().front().element->GetChildren()) {
    const std::string name(child.element->GetText());
    if (name.empty()) continue;
    if (child.name == "file") names_.insert(Normal(name));
    if (child.name == "plain") plain_.insert(Normal(name));
  }
}

std::string LookPlaceholders::Find(const std::string& textureName) const {
  return FindIn(names_, textureName);
}

std::string LookPlaceholders::FindPlain(const std::string& textureName) const {
  return FindIn(plain_, textureName);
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
