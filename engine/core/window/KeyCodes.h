#pragma once

#include <cstdint>
#include <string_view>

namespace qlx {

// Engine key codes are 1 to 150 (the hot-key numbers of the layouts); 0 is no key.
inline constexpr int32_t kKeyCodeCount = 151;
// Named engine key codes ("KEY_TAB", "KEY_RETURN", "KEY_LCONTROL", "KEY_D", "KEY_LSHIFT", "KEY_RSHIFT",
// "KEY_LALT", "KEY_ALT", "KEY_RCONTROL").
inline constexpr int32_t kKeyTab = 15;
inline constexpr int32_t kKeyReturn = 28;
inline constexpr int32_t kKeyLeftControl = 29;
inline constexpr int32_t kKeyD = 32;
inline constexpr int32_t kKeyLeftShift = 42;
inline constexpr int32_t kKeyRightShift = 54;
inline constexpr int32_t kKeyLeftAlt = 57;
inline constexpr int32_t kKeyRightAlt = 58;
inline constexpr int32_t kKeyRightControl = 109;
// "KEY_ESCAPE" and "KEY_SPACE".
inline constexpr int32_t kKeyEscape = 1;
inline constexpr int32_t kKeySpace = 59;
// The editing keys ("KEY_BACK", "KEY_Y", "KEY_A", "KEY_Z", "KEY_X", "KEY_C", "KEY_V", "KEY_HOME", "KEY_UP",
// "KEY_LEFT", "KEY_RIGHT", "KEY_END", "KEY_DOWN", "KEY_INSERT", "KEY_DELETE", "KEY_PGUP", "KEY_PGDN").
inline constexpr int32_t kKeyBack = 14;
inline constexpr int32_t kKeyY = 21;
inline constexpr int32_t kKeyA = 30;
inline constexpr int32_t kKeyZ = 44;
inline constexpr int32_t kKeyX = 45;
inline constexpr int32_t kKeyC = 46;
inline constexpr int32_t kKeyV = 47;
inline constexpr int32_t kKeyHome = 122;
inline constexpr int32_t kKeyUp = 123;
inline constexpr int32_t kKeyLeft = 125;
inline constexpr int32_t kKeyRight = 126;
inline constexpr int32_t kKeyEnd = 127;
inline constexpr int32_t kKeyDown = 128;
inline constexpr int32_t kKeyInsert = 130;
inline constexpr int32_t kKeyDelete = 131;
inline constexpr int32_t kKeyPageUp = 146;
inline constexpr int32_t kKeyPageDown = 147;
// Scancodes of the key-state table are 0 to 511; others are ignored.
inline constexpr int32_t kScancodeCount = 512;

// SDL scancode of an engine key code; 0 for codes outside 1 to 150 and codes without a scancode.
int32_t KeyToScancode(int32_t key_code);

// The smallest engine key code with this scancode; 0 for scancode 0 or one without a code.
int32_t ScancodeToKey(int32_t scancode);

// Keypad Enter becomes Return; with NumLock off the keypad digits and period become the keys they
// carry (KP_8 → UP, KP_0 → INSERT, …); KP_5 and every other scancode stay.
int32_t TranslateKeypadScancode(int32_t scancode, bool numlock_on);
// The same with NumLock read from SDL's keyboard modifier state.
int32_t TranslateKeypadScancode(int32_t scancode);

// Engine key code 1 to 148 of a key name ("KEY_ESCAPE", "KEY_F1", …); 0 for an unknown name.
int32_t KeyCodeFromName(std::string_view name);

}  // namespace qlx
