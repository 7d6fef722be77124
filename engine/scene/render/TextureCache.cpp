/*
 * Keeps one shared texture per name, made on the first request and returned again on later ones.
 * Sweeping and releasing work on the textures but leave the entries in the map; Clear drops the
 * map's references.
 */
#include "engine/scene/render/TextureCache.h"

#include "engine/scene/render/RenderStats.h"

namespace qlx {

IntrusivePtr<QlxTexture> TextureCache::GetTexture(const std::string& name) {
  auto found = textures_.find(name);
  if (found != textures_.end()) return found->second;
  IntrusivePtr<QlxTexture> texture = MakeIntrusive<QlxTexture>(name);
  textures_.emplace(name, texture);
  return texture;
}

void TextureCache::SweepTextures(RenderStats& stats) {
  stats.unloadableTextures = 0;
  stats.keptTextures = 0;
  stats.unloadedTextures = 0;
  for (auto& [name, texture] : textures_) {
    // Tested before UnloadIfIdle, so the two counts describe the textures as the sweep found them.
    if (texture->IsSurfaceKept()) {
      ++stats.keptTextures;
    } else {
      ++stats.unloadableTextures;
    }
    if (texture->UnloadIfIdle()) ++stats.unloadedTextures;
  }
}

void TextureCache::ReleaseAll() {
  for (auto& [name, texture] : textures_) {
    texture->ReleaseGLTexture();
    texture->FreeSurface();
  }
}

void TextureCache::Clear() { textures_.clear(); }

}  // namespace qlx
