#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/JsonValue.h"

namespace qlx::test {

// The first component of that name at or below the component of a dump, depth first; null without one.
inline const JsonValue* FindDumpComponent(const JsonValue& component, const std::string& name) {
  if (component["name"].AsString() == name) return &component;
  for (const JsonValue& child : component["children"].Items())
    if (const JsonValue* found = FindDumpComponent(child, name)) return found;
  return nullptr;
}

// The root component of the named screen of a dump ("screens", each a "name" and a "root"); null without it.
inline const JsonValue* DumpScreenRoot(const JsonValue& dump, const std::string& screen) {
  for (const JsonValue& shown : dump["screens"].Items())
    if (shown["name"].AsString() == screen) return &shown["root"];
  return nullptr;
}

// The component's window box (its "rect": left, top, width, height); none without an area.
inline std::optional<ScreenshotPixels::Box> DumpBoxOf(const JsonValue& component) {
  const auto& rect = component["rect"].Items();
  if (rect.size() != 4 || rect[2].AsInt() <= 0 || rect[3].AsInt() <= 0) return std::nullopt;
  const auto left = static_cast<int32_t>(rect[0].AsInt());
  const auto top = static_cast<int32_t>(rect[1].AsInt());
  return ScreenshotPixels::Box{left, top, left + static_cast<int32_t>(rect[2].AsInt()),
                               top + static_cast<int32_t>(rect[3].AsInt())};
}

// The window box of the named component on the named screen of a dump; none when either is missing.
inline std::optional<ScreenshotPixels::Box> ComponentBox(const JsonValue& dump, const std::string& screen,
                                                         const std::string& name) {
  const JsonValue* root = DumpScreenRoot(dump, screen);
  const JsonValue* component = root ? FindDumpComponent(*root, name) : nullptr;
  return component ? DumpBoxOf(*component) : std::nullopt;
}

}  // namespace qlx::test
