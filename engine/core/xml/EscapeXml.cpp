/*
 * Turns a byte string into XML element text in one pass. ASCII bytes go through a switch; a byte
 * from 0x80 up goes to ValidSequenceAt, which either measures a whole UTF-8 sequence or tells how
 * many bytes one replacement character stands for. Each round moves pos on by at least one byte,
 * so the loop ends.
 */
#include "engine/core/xml/EscapeXml.h"

#include <cstddef>
#include <cstdint>

namespace qlx {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at pos, or 0 with `invalid` set to the length of its maximal
// invalid subpart (at least 1).
size_t ValidSequenceAt(std::string_view text, size_t pos, size_t& invalid) {
  const auto lead = static_cast<uint8_t>(text[pos]);
  size_t length = 0;
  // These limits hold for the second byte only; later bytes may be anything from 0x80 to 0xBF.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A lower second byte would be an overlong form of a code point below U+0800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no encoded surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    invalid = 1;
    return 0;
  }
  size_t taken = 1;
  while (taken < length) {
    if (pos + taken >= text.size()) break;
    const auto next = static_cast<uint8_t>(text[pos + taken]);
    const bool fits = taken == 1 ? next >= low && next <= high : IsContinuation(next);
    if (!fits) break;
    ++taken;
  }
  // With E2 82 41, E2 asks for three bytes, 82 fits and 41 does not, so taken is 2: those two
  // bytes become one U+FFFD and 41 is then read afresh as "A".
  if (taken < length) {
    invalid = taken;
    return 0;
  }
  return length;
}

}  // namespace

std::string EscapeXml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<uint8_t>(text[pos]);
    if (byte < 0x80) {
      switch (byte) {
        case '&':
          escaped += "&amp;";
          break;
        case '<':
          escaped += "&lt;";
          break;
        case '>':
          escaped += "&gt;";
          break;
        case '\t':
          escaped += "&#9;";
          break;
        case '\n':
          escaped += "&#10;";
          break;
        case '\r':
          escaped += "&#13;";
          break;
        default:
          if (byte >= 0x20 && byte != 0x7F) escaped += static_cast<char>(byte);
      }
      ++pos;
      continue;
    }
    size_t invalid = 0;
    const size_t length = ValidSequenceAt(text, pos, invalid);
    if (length == 0) {
      escaped += kReplacement;
      pos += invalid;
      continue;
    }
    const std::string_view sequence = text.substr(pos, length);
    // U+FFFE and U+FFFF are no XML characters.
    if (sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF") {
      escaped += kReplacement;
    } else {
      escaped += sequence;
    }
    pos += length;
  }
  return escaped;
}

}  // namespace qlx
