#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/render/QlxTexture.h"

namespace qlx {

struct RenderStats;

// File textures by name as given. Entries are never removed while the renderer runs, failed loads
// included, so a missing file is tried and logged once.
class TextureCache {
 public:
  IntrusivePtr<QlxTexture> GetTexture(const std::string& name);
  // Counts kept and unloadable textures and unloads the idle ones.
  void SweepTextures(RenderStats& stats);
  // Frees every texture's GL name and surface (the engine stops).
  void ReleaseAll();
  void Clear();
  size_t Size() const { return textures_.size(); }

 private:
  std::unordered_map<std::string, IntrusivePtr<QlxTexture>> textures_;
};

}  // namespace qlx
