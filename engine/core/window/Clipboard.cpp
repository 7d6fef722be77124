/*
 * Pairs SDL's plain-text clipboard with a formatted copy kept in a singleton. Copy records both
 * forms, and Paste compares the system text with the kept plain text to decide which one to
 * answer.
 */
#include "engine/core/window/Clipboard.h"

#include <SDL.h>

#include "engine/core/base/Singleton.h"
#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

// In the range of private formats of the original clipboard numbering.
constexpr uint32_t kFormattedTextFormat = 0xC0DE;

}  // namespace

bool Clipboard::Copy(const std::u16string& plain, const std::u16string& formatted) {
  // The system clipboard goes first: when SDL refuses, the earlier kept pair stays as it was.
  if (SDL_SetClipboardText(WideToUtf8(plain).c_str()) != 0) return false;
  kept_ = true;
  keptPlain_ = plain;
  keptFormatted_ = formatted.empty() ? plain : formatted;
  return true;
}

std::u16string Clipboard::Paste(bool want_formatted, bool* own_copy) {
  if (own_copy != nullptr) *own_copy = false;
  std::u16string system;
  if (char* text = SDL_GetClipboardText()) {
    system = Utf8ToWide(text);
    // SDL allocates the returned text, so it must be released with SDL_free.
    SDL_free(text);
  }
  if (want_formatted && kept_ && system == keptPlain_) {
    if (own_copy != nullptr) *own_copy = true;
    return keptFormatted_;
  }
  return system;
}

uint32_t ClipboardFormat() { return kFormattedTextFormat; }

bool CopyToClipboard(const std::u16string& plain, const std::u16string& formatted) {
  return Singleton<Clipboard>::Instance().Copy(plain, formatted);
}

std::u16string PasteFromClipboard(bool want_formatted, bool* own_copy) {
  return Singleton<Clipboard>::Instance().Paste(want_formatted, own_copy);
}

}  // namespace qlx
