#pragma once

#include <cstdint>

namespace qlx {

// What StripMarkup removes; any combination.
inline constexpr uint32_t kStripIcons = 0x0001;            // "#{" letter or digit …
inline constexpr uint32_t kStripColors = 0x0002;           // "#{!…}": colours and gradients
inline constexpr uint32_t kStripShadows = 0x0004;          // "#{~…}"
inline constexpr uint32_t kStripPenMoves = 0x0008;         // "#{*…}", "#{<…}", "#{^…}"
inline constexpr uint32_t kStripLinkCodes = 0x0010;        // "#{:…}"
inline constexpr uint32_t kStripUnderscoreCodes = 0x0020;  // "#{_…}", "#{:_…}"
inline constexpr uint32_t kStripEmptyInline = 0x4000;      // "#{}", and a lone "#{"
inline constexpr uint32_t kStripLineBackground = 0x0100;   // "#[!…]"
inline constexpr uint32_t kStripLineFont = 0x0200;         // "#[@…]"
inline constexpr uint32_t kStripLineAlignment = 0x0400;    // "#[*…]"
inline constexpr uint32_t kStripLineOffset = 0x0800;       // "#[^…]"
inline constexpr uint32_t kStripEmptyLine = 0x8000;        // "#[]", and a lone "#["
inline constexpr uint32_t kStripLineEnds = 0x1000;         // "\n\r", "\r\n", "\r" → "\n"
inline constexpr uint32_t kStripTrailingBlanks = 0x2000;   // trailing U+0020

inline constexpr uint32_t kStripAll = 0xFFFF;
// Everything but links: one's own chat lines.
inline constexpr uint32_t kStripAllButLinks = 0xFFEF;
inline constexpr uint32_t kStripLinks = kStripLinkCodes | kStripUnderscoreCodes;

}  // namespace qlx
