/*
 * Fixes the tables that turn layout text into numbers for component types, alignments, keys and
 * events. The lookups do not depend on one another, match names exactly including case, and differ
 * in what they return for unknown text, so the tables mix valid names with near misses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/AlignFromName.h"
#include "engine/gui/component/ComponentTypeFromName.h"
#include "engine/gui/component/GUIEventNames.h"

namespace qlx {
namespace {

TEST(LayoutValues, ComponentTypesByNameOrNumber) {
  // A name and its number are interchangeable: "button" and "1" both give 1. Unknown text gives
  // -1, which includes "Label" for its capital, "button " for its trailing space and "10" for
  // being past the last type, 9.
  const struct {
    const char* text;
    int32_t type;
  } cases[] = {
      {"panel", 0}, {"button", 1}, {"1", 1},         {"label", 2},      {"2", 2},        {"editbox", 3},
      {"grid", 4},  {"list", 5},   {"scrollbar", 6}, {"scrollarea", 7}, {"tabbox", 8},   {"9", 9},
      {"", 9},      {"Label", -1}, {"10", -1},       {"-1", -1},        {"button ", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ComponentTypeFromName(c.text), c.type) << "\"" << c.text << "\"";
}

TEST(LayoutValues, AlignmentsByNameOrNumber) {
  // Unknown text is not reported here: "5", "Left" and "middle" all give 0, so a caller cannot
  // tell a misspelt alignment from center.
  const struct {
    const char* text;
    int32_t align;
  } cases[] = {
      {"center", 0}, {"left", 1}, {"right", 2}, {"top", 3}, {"bottom", 4}, {"0", 0}, {"1", 1},
      {"2", 2},      {"3", 3},    {"4", 4},     {"5", 0},   {"Left", 0},   {"", 0},  {"middle", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AlignFromName(c.text), c.align) << "\"" << c.text << "\"";
}

TEST(LayoutValues, KeyNamesCountFromOne) {
  // Real keys start at 1, which leaves 0 to mean no key; a name in the wrong case also gives 0.
  const struct {
    const char* name;
    int32_t code;
  } cases[] = {
      {"KEY_ESCAPE", 1}, {"KEY_RETURN", 28}, {"KEY_PGDN", 147}, {"KEY_MEDIASELECT", 148},
      {"KEY_NONE", 0},   {"key_return", 0},  {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
  // KEY_MEDIASELECT has a code by name but no scancode to go with it, so 0 comes back.
  EXPECT_EQ(KeyToScancode(148), 0);
}

TEST(LayoutValues, EventNamesGiveTheirNumbers) {
  // An event's number is the position of its name in GUIEventNames, so inserting a name in the
  // middle would shift the ones after it. Unknown names give 0, the same as "none".
  const struct {
    const char* name;
    int32_t event;
  } cases[] = {
      {"none", 0},
      {"click", 1},
      {"rightclick", 2},
      {"mousein", 3},
      {"mouseout", 4},
      {"mousemove", 5},
      {"mouseleftpressed", 6},
      {"mouseleftreleased", 7},
      {"pointer_pressed", 8},
      {"pointer_released", 9},
      {"pointer_hold", 10},
      {"change", 11},
      {"create", 12},
      {"destroy", 13},
      {"onenable", 14},
      {"ondisable", 15},
      {"onshow", 16},
      {"onhide", 17},
      {"mousewheelfront", 19},
      {"mousewheelback", 20},
      {"close", 21},
      {"beforeswitch", 22},
      {"switch", 23},
      {"mouselefthold", 24},
      {"startdrag", 25},
      {"Click", 0},
      {"unknown", 0},
      {"", 18},
  };
  for (const auto& c : cases) EXPECT_EQ(EventTypeFromName(c.name), c.event) << "\"" << c.name << "\"";
  EXPECT_EQ(GUIEventNames[18], "");
  // 26 entries make 0 to 25 the valid numbers, with startdrag as the last.
  EXPECT_EQ(GUIEventNames.size(), 26u);
}

}  // namespace
}  // namespace qlx
