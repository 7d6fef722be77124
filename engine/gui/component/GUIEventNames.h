/*
 * Numbers the GUI events and ties each number to the text name used for it in layouts. The enum
 * value is the index into the name table, and the same number indexes the handler and script
 * arrays of a component, so enum, table and count have to change together. EventTypeFromName goes
 * from name to number, and IsGUIEvent tells whether a number may be used as an index.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// One more than the last event number, 25 + 1 = 26. It sizes the name table and a component's
// handler and script arrays. An event added without raising it fails IsGUIEvent; raising it
// without adding a name still compiles and leaves an empty name at the end of the table.
inline constexpr int32_t kGUIEventCount = 26;

// The GUI event numbers; each indexes a component's handler slots and scripts.
enum GUIEventType : int32_t {
  // Doubles as the result of a failed name lookup, yet it is a valid index and passes IsGUIEvent.
  kEventNone = 0,
  kEventClick = 1,
  kEventRightClick = 2,
  kEventMouseIn = 3,
  kEventMouseOut = 4,
  kEventMouseMove = 5,
  kEventMouseLeftPressed = 6,
  kEventMouseLeftReleased = 7,
  // The names of the three pointer events contain an underscore, as in "pointer_pressed", unlike
  // "mouseleftpressed"; the lookup is exact, so the spelling matters.
  kEventPointerPressed = 8,
  kEventPointerReleased = 9,
  kEventPointerHold = 10,
  kEventChange = 11,
  kEventCreate = 12,
  kEventDestroy = 13,
  kEventOnEnable = 14,
  kEventOnDisable = 15,
  kEventOnShow = 16,
  kEventOnHide = 17,
  kEventDoubleClick = 18,
  kEventWheelFront = 19,
  kEventWheelBack = 20,
  kEventClose = 21,
  kEventBeforeSwitch = 22,
  kEventSwitch = 23,
  kEventMouseLeftHold = 24,
  kEventStartDrag = 25,
};

// The name of each event number: the key of its event data and the attribute name of its script.
inline constexpr std::array<std::string_view, kGUIEventCount> GUIEventNames = {"none",
                                                                               "click",
                                                                               "rightclick",
                                                                               "mousein",
                                                                               "mouseout",
                                                                               "mousemove",
                                                                               "mouseleftpressed",
                                                                               "mouseleftreleased",
                                                                               "pointer_pressed",
                                                                               "pointer_released",
                                                                               "pointer_hold",
                                                                               "change",
                                                                               "create",
                                                                               "destroy",
                                                                               "onenable",
                                                                               "ondisable",
                                                                               "onshow",
                                                                               "onhide",
                                                                               "",
                                                                               "mousewheelfront",
                                                                               "mousewheelback",
                                                                               "close",
                                                                               "beforeswitch",
                                                                               "switch",
                                                                               "mouselefthold",
                                                                               "startdrag"};

// The index of the first equal name (exact); 0 when none is equal.
int32_t EventTypeFromName(std::string_view name);

// Accepts 0 to 25, so -1 and 26 are refused; test a number from outside with it before indexing
// the event arrays.
inline constexpr bool IsGUIEvent(int32_t event) { return event >= 0 && event < kGUIEventCount; }

}  // namespace qlx
