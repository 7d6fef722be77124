#pragma once

namespace qlx {

class GUIScreen;
class XMLElement;
template <typename Target>
class XMLKeyTable;

// The key table of a screen layout's root element: "name", "hitarea", "layer" and "rootcomponent".
class ScreenReader {
 public:
  static void Read(GUIScreen& screen, const XMLElement& element);

 private:
  static const XMLKeyTable<GUIScreen>& Keys();
};

}  // namespace qlx
