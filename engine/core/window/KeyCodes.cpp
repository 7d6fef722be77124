/*
 * Translates between engine key codes, key names and SDL scancodes. One table, whose row number is
 * the engine key code, serves all lookups: code to scancode is a direct index, while scancode to
 * code and name to code search the rows upwards from 1. Zero means "no key" in both numberings.
 * Keypad translation is a separate step that works on scancodes alone; the input state applies it
 * before storing a key, so later lookups see the translated key.
 */
#include "engine/core/window/KeyCodes.h"

#include <SDL.h>

#include <array>

namespace qlx {

namespace {

// One row of the key table. The engine key code is not stored, since the row's position is the
// code. A row may lack a scancode, in which case the key can be found by name but can never be
// reported as pressed.
struct KeyEntry {
  std::string_view name;
  SDL_Scancode scancode;
};

// SDL's unknown scancode is 0, so a row marked with it makes KeyToScancode answer 0 without a
// special case.
constexpr SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;

// Indexed by engine key code.
constexpr std::array<KeyEntry, kKeyCodeCount> kKeys = {{
    {"", kNone},
    {"KEY_ESCAPE", SDL_SCANCODE_ESCAPE},
    {"KEY_1", SDL_SCANCODE_1},
    {"KEY_2", SDL_SCANCODE_2},
    {"KEY_3", SDL_SCANCODE_3},
    {"KEY_4", SDL_SCANCODE_4},
    {"KEY_5", SDL_SCANCODE_5},
    {"KEY_6", SDL_SCANCODE_6},
    {"KEY_7", SDL_SCANCODE_7},
    {"KEY_8", SDL_SCANCODE_8},
    {"KEY_9", SDL_SCANCODE_9},
    {"KEY_0", SDL_SCANCODE_0},
    {"KEY_MINUS", SDL_SCANCODE_MINUS},
    {"KEY_EQUALS", SDL_SCANCODE_EQUALS},
    {"KEY_BACK", SDL_SCANCODE_BACKSPACE},
    {"KEY_TAB", SDL_SCANCODE_TAB},
    {"KEY_Q", SDL_SCANCODE_Q},
    {"KEY_W", SDL_SCANCODE_W},
    {"KEY_E", SDL_SCANCODE_E},
    {"KEY_R", SDL_SCANCODE_R},
    {"KEY_T", SDL_SCANCODE_T},
    {"KEY_Y", SDL_SCANCODE_Y},
    {"KEY_U", SDL_SCANCODE_U},
    {"KEY_I", SDL_SCANCODE_I},
    {"KEY_O", SDL_SCANCODE_O},
    {"KEY_P", SDL_SCANCODE_P},
    {"KEY_LBRACKET", SDL_SCANCODE_LEFTBRACKET},
    {"KEY_RBRACKET", SDL_SCANCODE_RIGHTBRACKET},
    {"KEY_RETURN", SDL_SCANCODE_RETURN},
    {"KEY_LCONTROL", SDL_SCANCODE_LCTRL},
    {"KEY_A", SDL_SCANCODE_A},
    {"KEY_S", SDL_SCANCODE_S},
    {"KEY_D", SDL_SCANCODE_D},
    {"KEY_F", SDL_SCANCODE_F},
    {"KEY_G", SDL_SCANCODE_G},
    {"KEY_H", SDL_SCANCODE_H},
    {"KEY_J", SDL_SCANCODE_J},
    {"KEY_K", SDL_SCANCODE_K},
    {"KEY_L", SDL_SCANCODE_L},
    {"KEY_SEMICOLON", SDL_SCANCODE_SEMICOLON},
    {"KEY_APOSTROPHE", SDL_SCANCODE_APOSTROPHE},
    {"KEY_GRAVE", SDL_SCANCODE_GRAVE},
    {"KEY_LSHIFT", SDL_SCANCODE_LSHIFT},
    {"KEY_BACKSLASH", SDL_SCANCODE_BACKSLASH},
    {"KEY_Z", SDL_SCANCODE_Z},
    {"KEY_X", SDL_SCANCODE_X},
    {"KEY_C", SDL_SCANCODE_C},
    {"KEY_V", SDL_SCANCODE_V},
    {"KEY_B", SDL_SCANCODE_B},
    {"KEY_N", SDL_SCANCODE_N},
    {"KEY_M", SDL_SCANCODE_M},
    {"KEY_COMMA", SDL_SCANCODE_COMMA},
    {"KEY_PERIOD", SDL_SCANCODE_PERIOD},
    {"KEY_SLASH", SDL_SCANCODE_SLASH},
    {"KEY_RSHIFT", SDL_SCANCODE_RSHIFT},
    {"KEY_MULTIPLY", SDL_SCANCODE_KP_MULTIPLY},
    {"KEY_LMENU", SDL_SCANCODE_APPLICATION},
    {"KEY_LALT", SDL_SCANCODE_LALT},
    {"KEY_ALT", SDL_SCANCODE_RALT},
    {"KEY_SPACE", SDL_SCANCODE_SPACE},
    {"KEY_CAPITAL", kNone},
    {"KEY_F1", SDL_SCANCODE_F1},
    {"KEY_F2", SDL_SCANCODE_F2},
    {"KEY_F3", SDL_SCANCODE_F3},
    {"KEY_F4", SDL_SCANCODE_F4},
    {"KEY_F5", SDL_SCANCODE_F5},
    {"KEY_F6", SDL_SCANCODE_F6},
    {"KEY_F7", SDL_SCANCODE_F7},
    {"KEY_F8", SDL_SCANCODE_F8},
    {"KEY_F9", SDL_SCANCODE_F9},
    {"KEY_F10", SDL_SCANCODE_F10},
    {"KEY_NUMLOCK", SDL_SCANCODE_NUMLOCKCLEAR},
    {"KEY_SCROLL", SDL_SCANCODE_SCROLLLOCK},
    {"KEY_NUMPAD7", SDL_SCANCODE_KP_7},
    {"KEY_NUMPAD8", SDL_SCANCODE_KP_8},
    {"KEY_NUMPAD9", SDL_SCANCODE_KP_9},
    {"KEY_SUBTRACT", SDL_SCANCODE_KP_MINUS},
    {"KEY_NUMPAD4", SDL_SCANCODE_KP_4},
    {"KEY_NUMPAD5", SDL_SCANCODE_KP_5},
    {"KEY_NUMPAD6", SDL_SCANCODE_KP_6},
    {"KEY_ADD", SDL_SCANCODE_KP_PLUS},
    {"KEY_NUMPAD1", SDL_SCANCODE_KP_1},
    {"KEY_NUMPAD2", SDL_SCANCODE_KP_2},
    {"KEY_NUMPAD3", SDL_SCANCODE_KP_3},
    {"KEY_NUMPAD0", SDL_SCANCODE_KP_0},
    {"KEY_DECIMAL", SDL_SCANCODE_KP_DECIMAL},
    {"KEY_OEM_102", kNone},
    {"KEY_F11", SDL_SCANCODE_F11},
    {"KEY_F12", SDL_SCANCODE_F12},
    {"KEY_F13", kNone},
    {"KEY_F14", kNone},
    {"KEY_F15", kNone},
    {"KEY_KANA", kNone},
    {"KEY_ABNT_C1", kNone},
    {"KEY_CONVERT", kNone},
    {"KEY_NOCONVERT", kNone},
    {"KEY_YEN", kNone},
    {"KEY_ABNT_C2", kNone},
    {"KEY_NUMPADEQUALS", kNone},
    {"KEY_PREVTRACK", kNone},
    {"KEY_AT", kNone},
    {"KEY_COLON", kNone},
    {"KEY_UNDERLINE", kNone},
    {"KEY_KANJI", kNone},
    {"KEY_STOP", kNone},
    {"KEY_AX", kNone},
    {"KEY_UNLABELED", kNone},
    {"KEY_NEXTTRACK", kNone},
    {"KEY_NUMPADENTER", SDL_SCANCODE_KP_ENTER},
    {"KEY_RCONTROL", SDL_SCANCODE_RCTRL},
    {"KEY_MUTE", kNone},
    {"KEY_CALCULATOR", kNone},
    {"KEY_PLAYPAUSE", kNone},
    {"KEY_MEDIASTOP", kNone},
    {"KEY_VOLUMEDOWN", kNone},
    {"KEY_VOLUMEUP", kNone},
    {"KEY_WEBHOME", kNone},
    {"KEY_NUMPADCOMMA", kNone},
    {"KEY_DIVIDE", SDL_SCANCODE_KP_DIVIDE},
    {"KEY_SYSRQ", kNone},
    {"KEY_RMENU", SDL_SCANCODE_APPLICATION},
    {"KEY_PAUSE", SDL_SCANCODE_PAUSE},
    {"KEY_HOME", SDL_SCANCODE_HOME},
    {"KEY_UP", SDL_SCANCODE_UP},
    {"KEY_PRIOR", kNone},
    {"KEY_LEFT", SDL_SCANCODE_LEFT},
    {"KEY_RIGHT", SDL_SCANCODE_RIGHT},
    {"KEY_END", SDL_SCANCODE_END},
    {"KEY_DOWN", SDL_SCANCODE_DOWN},
    {"KEY_NEXT", kNone},
    {"KEY_INSERT", SDL_SCANCODE_INSERT},
    {"KEY_DELETE", SDL_SCANCODE_DELETE},
    {"KEY_LWIN", SDL_SCANCODE_LGUI},
    {"KEY_RWIN", SDL_SCANCODE_RGUI},
    {"KEY_APPS", SDL_SCANCODE_APPLICATION},
    {"KEY_POWER", kNone},
    {"KEY_SLEEP", kNone},
    {"KEY_WAKE", kNone},
    {"KEY_WEBSEARCH", kNone},
    {"KEY_WEBFAVORITES", kNone},
    {"KEY_WEBREFRESH", kNone},
    {"KEY_WEBSTOP", kNone},
    {"KEY_WEBFORWARD", kNone},
    {"KEY_WEBBACK", kNone},
    {"KEY_MYCOMPUTER", kNone},
    {"KEY_MAIL", kNone},
    {"KEY_PGUP", SDL_SCANCODE_PAGEUP},
    {"KEY_PGDN", SDL_SCANCODE_PAGEDOWN},
    {"KEY_MEDIASELECT", kNone},
    {"", kNone},
    {"", SDL_SCANCODE_PRINTSCREEN},
}};

// Checks a few rows at compile time, because a row dropped from the middle would silently shift
// the code of every row after it. The constants in the header, such as kKeyTab = 15, rely on the
// same order. Swapping two rows that are not named here goes unnoticed, so keep the order when
// editing.
static_assert(kKeys[56].scancode == SDL_SCANCODE_APPLICATION && kKeys[147].name == "KEY_PGDN" &&
              kKeys[148].name == "KEY_MEDIASELECT" && kKeys[150].scancode == SDL_SCANCODE_PRINTSCREEN);

}  // namespace

int32_t KeyToScancode(int32_t key_code) {
  // Keeps the index inside the table. A code in range may still answer 0: 60, KEY_CAPITAL, has no
  // scancode.
  if (key_code < 1 || key_code >= kKeyCodeCount) return 0;
  return kKeys[key_code].scancode;
}

// Searches upwards, so the lowest code wins when rows share a scancode. SDL_SCANCODE_APPLICATION
// stands in rows 56, 120 and 134 and answers 56; codes 120 and 134 therefore do not survive a trip
// through KeyToScancode and back.
int32_t ScancodeToKey(int32_t scancode) {
  // Without this test scancode 0 would match the first row that has no scancode and answer 60.
  if (scancode <= 0) return 0;
  for (int32_t code = 1; code < kKeyCodeCount; ++code) {
    if (kKeys[code].scancode == scancode) return code;
  }
  return 0;
}

int32_t TranslateKeypadScancode(int32_t scancode, bool numlock_on) {
  // Tested before NumLock because Enter does not depend on it. A translated keypad Enter thus
  // reads as KEY_RETURN, 28, and not as KEY_NUMPADENTER, 108.
  if (scancode == SDL_SCANCODE_KP_ENTER) return SDL_SCANCODE_RETURN;
  if (numlock_on) return scancode;
  // Reached only with NumLock off. Keypad 7, for example, becomes Home and later reads as engine
  // code 122, whereas with NumLock on it stays KP_7 and reads as 73.
  switch (scancode) {
    case SDL_SCANCODE_KP_1:
      return SDL_SCANCODE_END;
    case SDL_SCANCODE_KP_2:
      return SDL_SCANCODE_DOWN;
    case SDL_SCANCODE_KP_3:
      return SDL_SCANCODE_PAGEDOWN;
    case SDL_SCANCODE_KP_4:
      return SDL_SCANCODE_LEFT;
    case SDL_SCANCODE_KP_6:
      return SDL_SCANCODE_RIGHT;
    case SDL_SCANCODE_KP_7:
      return SDL_SCANCODE_HOME;
    case SDL_SCANCODE_KP_8:
      return SDL_SCANCODE_UP;
    case SDL_SCANCODE_KP_9:
      return SDL_SCANCODE_PAGEUP;
    case SDL_SCANCODE_KP_0:
      return SDL_SCANCODE_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return SDL_SCANCODE_DELETE;
    default:
      return scancode;
  }
}

// NumLock is sampled at the moment of the call and not taken from the event, so the same scancode
// can translate differently from one call to the next.
int32_t TranslateKeypadScancode(int32_t scancode) {
  return TranslateKeypadScancode(scancode, (SDL_GetModState() & KMOD_NUM) != 0);
}

// The match is exact and case-sensitive: "KEY_TAB" answers 15 and "key_tab" answers 0.
int32_t KeyCodeFromName(std::string_view name) {
  // An empty argument is turned away before the search, so it cannot find a row that has no name.
  if (name.empty()) return 0;
  for (int32_t code = 1; code < kKeyCodeCount; ++code) {
    if (kKeys[code].name == name) return code;
  }
  return 0;
}

}  // namespace qlx
