#pragma once

#include <map>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class GUIBaseObject;
class GUIComponent;
class XMLElement;

// The widgets a layout can declare, by element name. Each widget registers its constructor at start-up;
// the constructor reads the element, builds the widget inside the owner and registers it with the screen.
class WidgetFactory {
 public:
  using Create = IntrusivePtr<GUIBaseObject> (*)(GUIComponent& owner,
                                                 const IntrusivePtr<XMLElement>& element);

  static WidgetFactory& Instance() { return Singleton<WidgetFactory>::Instance(); }

  // A later registration of the same name replaces the earlier one.
  void Register(const std::string& element, Create create);
  bool Knows(const std::string& element) const { return creators_.count(element) != 0; }
  // Null for an element no widget registered.
  IntrusivePtr<GUIBaseObject> Build(const std::string& element, GUIComponent& owner,
                                    const IntrusivePtr<XMLElement>& settings) const;

 private:
  std::map<std::string, Create> creators_;
};

}  // namespace qlx
