/*
 * Keeps widget creators by element name and runs the matching one to build a widget inside its
 * owner.
 */
#include "engine/gui/component/WidgetFactory.h"

#include "engine/gui/component/GUIBaseObject.h"

namespace qlx {

void WidgetFactory::Register(const std::string& element, Create create) {
  // Null creators are dropped, so Build can call what it finds unchecked.
  if (create != nullptr) creators_[element] = create;
}

IntrusivePtr<GUIBaseObject> WidgetFactory::Build(const std::string& element, GUIComponent& owner,
                                                 const IntrusivePtr<XMLElement>& settings) const {
  const auto found = creators_.find(element);
  if (found == creators_.end()) return nullptr;
  return found->second(owner, settings);
}

}  // namespace qlx
