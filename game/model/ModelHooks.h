#pragma once

#include <functional>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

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

  void SetPlaySound(PlaySoundFunction function) { playSound_ = std::move(function); }
  void SetLoadNode(LoadNodeFunction function) { loadNode_ = std::move(function); }

  void PlaySound(const std::string& name) const {
    if (playSound_) playSound_(name);
  }
  IntrusivePtr<Counted> LoadNode(const XMLElement& element) const {
    return loadNode_ ? loadNode_(element) : nullptr;
  }

 private:
  PlaySoundFunction playSound_;
  LoadNodeFunction loadNode_;
};

}  // namespace qlx
