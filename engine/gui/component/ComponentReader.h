#pragma once

namespace qlx {

class GUIComponent;
class XMLElement;
struct XMLKeyValue;
template <typename Target>
class XMLKeyTable;

// The layout reader of one component element: a key table over the component's properties (child
// elements, or attributes of the element read first), its children, includes, events, scripts, parameters
// and widget elements.
class ComponentReader {
 public:
  static void Read(GUIComponent& component, const XMLElement& element);
  // Reads an "event" element; stores it only with a name and a node. A "create" also gives an "onshow" at
  // the zero position unless the component has one.
  static void ParseEvent(GUIComponent& component, const XMLElement& element);

 private:
  static const XMLKeyTable<GUIComponent>& Keys();
  static void ReadChild(GUIComponent& parent, const XMLKeyValue& value);
  static void ReadInclude(GUIComponent& parent, const XMLKeyValue& value);
};

}  // namespace qlx
