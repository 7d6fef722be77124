#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qlx {

class GUIComponent;
class JsonWriter;

// The GUI as JSON for the test driver: the screen stack and each screen's component tree, with the
// rectangles in window pixels. A masked edit box never shows its text.
class ComponentDump {
 public:
  using Rect = std::array<int32_t, 4>;  // x, y, width, height

  // {"frame","time_ms","window","stack","screens"}: every screen of the stack bottom first by name, then the
  // GUI screens top first with their trees; then whatever more writes (keys and values of the same object).
  static std::string DumpStack(int64_t frame, int64_t timeMs,
                               const std::function<void(JsonWriter&)>& more = nullptr);
  // One component with its subtree.
  static void WriteComponent(JsonWriter& out, const GUIComponent& component);
  // The hit rectangle in window pixels from the top left; none for a component without a size.
  static std::optional<Rect> WindowRect(const GUIComponent& component);
  // Whether the component belongs to an edit box with a masking character.
  static bool IsInsideMaskedBox(const GUIComponent& component);

 private:
  static void WriteComponentMasked(JsonWriter& out, const GUIComponent& component, bool masked);
};

}  // namespace qlx
