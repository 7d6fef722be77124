/*
 * Checks the mapping between the engine's key codes and SDL scancodes in both directions, along
 * with keypad translation and the lookup of codes by name. Fixed tables of inputs and expected
 * results drive the tests, apart from a round trip over the code range and a test of the NumLock
 * state. Zero stands for "no mapping" in both directions and for an unknown name. Keypad
 * translation has two forms, one told the NumLock state and one reading it from SDL's global
 * modifier state, which the test of that form has to set first.
 */
#include "engine/core/window/KeyCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace qlx {
namespace {

// Codes inside the range may have no scancode, such as 60 or 148, and give 0 just like codes
// outside it: 0, 151, -1 and 100000. Several codes may share a scancode: 56, 120 and 134 all give
// SDL_SCANCODE_APPLICATION, so the mapping can't be inverted one to one.
TEST(KeyCodes, KeyToScancodeFollowsTheTable) {
  const struct {
    int32_t code;
    int32_t scancode;
  } cases[] = {
      {1, SDL_SCANCODE_ESCAPE},
      {2, SDL_SCANCODE_1},
      {11, SDL_SCANCODE_0},
      {14, SDL_SCANCODE_BACKSPACE},
      {28, SDL_SCANCODE_RETURN},
      {55, SDL_SCANCODE_KP_MULTIPLY},
      {56, SDL_SCANCODE_APPLICATION},
      {58, SDL_SCANCODE_RALT},
      {60, 0},
      {71, SDL_SCANCODE_NUMLOCKCLEAR},
      {85, SDL_SCANCODE_KP_DECIMAL},
      {86, 0},
      {89, 0},
      {107, 0},
      {108, SDL_SCANCODE_KP_ENTER},
      {120, SDL_SCANCODE_APPLICATION},
      {123, SDL_SCANCODE_UP},
      {124, 0},
      {129, 0},
      {134, SDL_SCANCODE_APPLICATION},
      {146, SDL_SCANCODE_PAGEUP},
      {147, SDL_SCANCODE_PAGEDOWN},
      {148, 0},
      {149, 0},
      {150, SDL_SCANCODE_PRINTSCREEN},
      {0, 0},
      {151, 0},
      {-1, 0},
      {100000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyToScancode(c.code), c.scancode) << "code " << c.code;
}

// Where codes share a scancode the lowest wins, so SDL_SCANCODE_APPLICATION gives 56 and not 120
// or 134. SDL_SCANCODE_KP_PERIOD gives 0 because code 85 is tied to SDL_SCANCODE_KP_DECIMAL, a
// different scancode. 511 is the last index of SDL's scancode range and 512 the first past it;
// both must give 0, as must negative values.
TEST(KeyCodes, ScancodeToKeyGivesTheSmallestCode) {
  const struct {
    int32_t scancode;
    int32_t code;
  } cases[] = {
      {SDL_SCANCODE_APPLICATION, 56},
      {0, 0},
      {SDL_SCANCODE_PAGEUP, 146},
      {SDL_SCANCODE_PRINTSCREEN, 150},
      {SDL_SCANCODE_F13, 0},
      {SDL_SCANCODE_KP_PERIOD, 0},
      {SDL_SCANCODE_RETURN, 28},
      {-5, 0},
      {511, 0},
      {512, 0},
      {70000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScancodeToKey(c.scancode), c.code) << "scancode " << c.scancode;
}

TEST(KeyCodes, EveryMappedCodeRoundTripsToACodeOfTheSameScancode) {
  for (int32_t code = 1; code <= 150; ++code) {
    const int32_t scancode = KeyToScancode(code);
    // A code with no scancode has nothing to round-trip.
    if (scancode == 0) continue;
    const int32_t back = ScancodeToKey(scancode);
    // The way back may land on a lower code: 134 gives SDL_SCANCODE_APPLICATION, which gives 56. A
    // result of 0 would pass this check but fail the next, since code 0 has no scancode.
    EXPECT_LE(back, code);
    EXPECT_EQ(KeyToScancode(back), scancode) << "code " << code;
  }
}

// With NumLock off the digits and the period turn into the navigation keys printed on them. KP_5
// has no such key and stays as it is, KP_ENTER becomes RETURN in either state, and keys such as
// KP_PLUS and A pass through unchanged.
TEST(KeyCodes, KeypadTranslationWithNumLockOnAndOff) {
  const struct {
    int32_t scancode;
    int32_t numlock_on;
    int32_t numlock_off;
  } cases[] = {
      {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN},
      {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
      {SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},
      {SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
      {SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
      {SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_5},
      {SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},
      {SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},
      {SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
      {SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP},
      {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT},
      {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
      {SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_PLUS},
      {SDL_SCANCODE_A, SDL_SCANCODE_A, SDL_SCANCODE_A},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateKeypadScancode(c.scancode, true), c.numlock_on) << "scancode " << c.scancode;
    EXPECT_EQ(TranslateKeypadScancode(c.scancode, false), c.numlock_off) << "scancode " << c.scancode;
  }
}

TEST(KeyCodes, KeypadTranslationReadsNumLockFromTheModifierState) {
  // The one-argument form takes NumLock from here, so the state must be set before each
  // expectation that depends on it.
  SDL_SetModState(KMOD_NUM);
  EXPECT_EQ(TranslateKeypadScancode(SDL_SCANCODE_KP_8), SDL_SCANCODE_KP_8);
  SDL_SetModState(KMOD_NONE);
  EXPECT_EQ(TranslateKeypadScancode(SDL_SCANCODE_KP_8), SDL_SCANCODE_UP);
  EXPECT_EQ(TranslateKeypadScancode(SDL_SCANCODE_KP_ENTER), SDL_SCANCODE_RETURN);
}

// A name can have a code that has no scancode: KEY_CAPITAL is 60 and KEY_F13 is 89, both 0 in the
// scancode table. Matching is exact, so lower case, a missing KEY_ prefix or a trailing space
// gives 0.
TEST(KeyCodes, KeyCodeFromNameKnowsTheNamedCodesOnly) {
  const struct {
    const char* name;
    int32_t code;
  } cases[] = {
      {"KEY_ESCAPE", 1},  {"KEY_0", 11},     {"KEY_RETURN", 28}, {"KEY_CAPITAL", 60},      {"KEY_F13", 89},
      {"KEY_PRIOR", 124}, {"KEY_APPS", 134}, {"KEY_PGDN", 147},  {"KEY_MEDIASELECT", 148}, {"key_escape", 0},
      {"ESCAPE", 0},      {"", 0},           {"KEY_ESCAPE ", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.code) << "name " << c.name;
}

}  // namespace
// Ties three things together for each key: the constant, the name and the number. Changing one
// without the others fails here.
TEST(Keys, NamedCodesAreTheCodesOfTheirNames) {
  const struct {
    int32_t named;
    const char* name;
    int32_t code;
  } cases[] = {
      {kKeyTab, "KEY_TAB", 15},
      {kKeyReturn, "KEY_RETURN", 28},
      {kKeyLeftControl, "KEY_LCONTROL", 29},
      {kKeyD, "KEY_D", 32},
      {kKeyLeftShift, "KEY_LSHIFT", 42},
      {kKeyRightShift, "KEY_RSHIFT", 54},
      {kKeyLeftAlt, "KEY_LALT", 57},
      {kKeyRightAlt, "KEY_ALT", 58},
      {kKeyRightControl, "KEY_RCONTROL", 109},
      {kKeyBack, "KEY_BACK", 14},
      {kKeyY, "KEY_Y", 21},
      {kKeyA, "KEY_A", 30},
      {kKeyZ, "KEY_Z", 44},
      {kKeyX, "KEY_X", 45},
      {kKeyC, "KEY_C", 46},
      {kKeyV, "KEY_V", 47},
      {kKeyHome, "KEY_HOME", 122},
      {kKeyUp, "KEY_UP", 123},
      {kKeyLeft, "KEY_LEFT", 125},
      {kKeyRight, "KEY_RIGHT", 126},
      {kKeyEnd, "KEY_END", 127},
      {kKeyDown, "KEY_DOWN", 128},
      {kKeyInsert, "KEY_INSERT", 130},
      {kKeyDelete, "KEY_DELETE", 131},
      {kKeyPageUp, "KEY_PGUP", 146},
      {kKeyPageDown, "KEY_PGDN", 147},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.named, c.code) << c.name;
    EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
  }
}

}  // namespace qlx
