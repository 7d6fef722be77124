#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/app/TestScript.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class GUIComponent;
class GUIScreen;

// What the test driver reads of the GUI: the screens and components its targets name, their properties
// and whether a press at a point reaches them.
class TestProbe {
 public:
  struct Found {
    IntrusivePtr<GUIScreen> screen;
    IntrusivePtr<GUIComponent> component;  // for an item: its cell, or the list's root
    Vector2i point;            // the centre of the hit area (or of the item), moved by the offset; GUI points
    bool shifted = false;      // the target had an offset
    bool battlePoint = false;  // a battle cell: the point lies on the map or the mini map, not a component
    bool onMap = false;        // a battle cell on the map (not the mini map)
  };

  // The screen: "top" is the top of the stack, else the topmost GUI screen of that name; an item of a tab
  // strip is its tab's title. None, with the reason, when a part is missing or an item is not in view.
  static std::optional<Found> Find(const TestTarget& target, std::string& reason);
  // The property of the target ("exists" is false for a missing target; "@battle" reads the battle's);
  // none, with the reason, when it cannot be read. A masked edit box never shows its text. A tab strip's item
  // answers "shown" (false out of view), "enabled" and "text" (its caption) for that tab.
  static std::optional<TestValue> Read(const TestTarget& target, const std::string& property,
                                       std::optional<int32_t> index, std::string& reason,
                                       std::optional<int64_t> battleId = std::nullopt);
  // The comparison of a read value with the script's; ~ contains.
  static bool Compare(const TestValue& actual, const std::string& op, const TestValue& expected);
  // Whether a component may be pressed now: shown, enabled in its tree, past its creation animation, its
  // screen taking input and nothing above it at the point. A battle cell: its screen takes input, no other
  // screen takes the point, and on the map (not the mini map) no component of its own. The reason otherwise.
  static bool CanPress(const Found& found, std::string& reason);
  // The screen of that name is on top, started, and no transition is on the stack.
  static bool IsTopReady(const std::string& screen, std::string& reason);
  // The value as the transcript shows it.
  static std::string Show(const TestValue& value);
};

}  // namespace qlx
