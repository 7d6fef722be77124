#include "game/model/UnitFaceComposer.h"

#include <utility>

#include "engine/core/base/Singleton.h"

namespace qlx {

void UnitFaceComposerRegistry::Set(std::shared_ptr<UnitFaceComposerFactory> factory) {
  Singleton<UnitFaceComposerRegistry>::Instance().factory_ = std::move(factory);
}

UnitFaceComposerFactory& UnitFaceComposerRegistry::Get() {
  // Never destroyed: singletons may read it from their destructors at exit.
  static NullUnitFaceComposerFactory* const nullFactory = new NullUnitFaceComposerFactory();
  UnitFaceComposerRegistry* registry = Singleton<UnitFaceComposerRegistry>::Peek();
  if (registry == nullptr || registry->factory_ == nullptr) return *nullFactory;
  return *registry->factory_;
}

}  // namespace qlx
