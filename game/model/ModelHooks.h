#pragma once

#include <functional>
#include <string>

#include "engine/core/Counted.h"
#include "engine/core/IntrusivePtr.h"
#include "engine/core/Singleton.h"

namespace qlx {

class XMLElement;

// The services the item data reaches outside the model: the sound manager plays a named sound and the
// scene repository builds a node from an element. Until those are registered, sounds are not played
// and visuals are null.
class ModelHooks {
 public:
  using PlaySoundFunction = std::function<void(const std::string& name)>;
  // The built scene node, or null.
  using LoadNodeFunction = std::function<IntrusivePtr<Counted>(const XMLElement& element)>;

  static ModelHooks& Instance() { return Singleton<ModelHooks>::Instance(); }

  void SetPlaySound(PlaySoundFunction function) { play_sound_ = std::move(function); }
  void SetLoadNode(LoadNodeFunction function) { load_node_ = std::move(function); }

  void PlaySound(const std::string& name) const {
    if (play_sound_) play_sound_(name);
  }
  IntrusivePtr<Counted> LoadNode(const XMLElement& element) const {
    return load_node_ ? load_node_(element) : nullptr;
  }

 private:
  PlaySoundFunction play_sound_;
  LoadNodeFunction load_node_;
};

}  // namespace qlx
