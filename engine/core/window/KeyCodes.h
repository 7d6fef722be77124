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
