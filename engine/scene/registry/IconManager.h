#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class Icon;
class SceneNode;

// The icons of the icon files under their lower-cased names.
class IconManager {
 public:
  static IconManager& Instance() { return Singleton<IconManager>::Instance(); }
  static IconManager* Peek() { return Singleton<IconManager>::Peek(); }

  IconManager();
  ~IconManager();
  IconManager(const IconManager&) = delete;
  IconManager& operator=(const IconManager&) = delete;

  // Adds every icon of the file, replacing icons of the same name. Needs the resource repository: before
  // it exists nothing is read (a warning, not the error of a missing file).
  bool Load(const std::string& file);
  // Stores a valid icon under its lower-cased name; drops an invalid one.
  void AddIcon(const IntrusivePtr<Icon>& icon);
  // The icon named by the token's part before the first "|", case-insensitive; null when there is none.
  IntrusivePtr<Icon> FindIcon(const std::string& token) const;
  // "name|width": the icon's node with the drawn width, tinted and shadowed as Icon::BuildNode does.
  IntrusivePtr<SceneNode> CreateIconNode(const std::string& token, uint32_t color, int32_t shadowType,
                                         uint32_t shadowColor, bool enabled) const;
  size_t Size() const { return icons_.size(); }

 private:
  std::map<std::string, IntrusivePtr<Icon>> icons_;
};

}  // namespace qlx
