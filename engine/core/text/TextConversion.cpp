/*
 * Converts text between UTF-8 and UTF-16 and offers plain byte widening, narrowing and ASCII case
 * changes. Decoding runs from Utf8ToWide through ToWide, which cuts the text at its first zero,
 * into DecodeUtf8; encoding runs from WideToAnsi through ToNarrow into WideToUtf8. Malformed input
 * never fails a conversion: it turns into U+FFFD and work goes on behind it. WidenString and
 * NarrowString bypass all decoding and treat each byte or unit on its own.
 */
#include "engine/core/text/TextConversion.h"

#include <cstdint>

namespace qlx {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

void AppendCodePoint(std::u16string& out, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
  } else {
    // Splits the 20 bits left after the subtraction over two surrogates: U+1F600 leaves 0xF600,
    // whose top ten bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
}

}  // namespace

// The lead byte's high bits tell the length and each following byte carries six bits: U+00E9
// becomes C3 A9. Surrogate values are not filtered here, so WideToUtf8 replaces lone ones before
// calling.
void AppendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

std::u16string Utf8ToWide(std::string_view text) { return ToWide(text, CodePage::Utf8); }

namespace {

std::u16string DecodeUtf8(std::string_view text) {
  std::u16string out;
  // Enough for any input, since no sequence yields more units than it has bytes; four bytes give
  // at most two units.
  out.reserve(text.size());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t codePoint = 0;
    // The allowed range of the second byte rules out overlong forms, surrogates and values above U+10FFFF.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms; they end in the
    // replacement branch together with stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0F;
      // After E0 a second byte below A0 would encode less than U+0800; after ED one above 9F would
      // encode a surrogate.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Counts the accepted bytes, lead included, and so doubles as the distance to advance.
    size_t used = 1;
    bool valid = true;
    for (; used < length; ++used) {
      if (i + used >= size) {
        valid = false;
        break;
      }
      const uint8_t byte = static_cast<uint8_t>(text[i + used]);
      const bool inRange = used == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
      if (!inRange) {
        valid = false;
        break;
      }
      codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (valid) {
      AppendCodePoint(out, codePoint);
    } else {
      out.push_back(kReplacement);
    }
    // A byte that broke the sequence is not consumed but read again as a possible lead: E2 82 41
    // gives one U+FFFD and then "A".
    i += used;
  }
  return out;
}

}  // namespace

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    const char16_t unit = text[i];
    // Both halves must be present and in this order; a high surrogate at the end of the text falls
    // through to the replacement.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// The code page is ignored, so both enum values produce UTF-8.
std::string ToNarrow(std::u16string_view text, CodePage) { return WideToUtf8(text); }

// Without a zero, find answers npos and substr keeps the whole text.
std::u16string ToWide(std::string_view text, CodePage) { return DecodeUtf8(text.substr(0, text.find('\0'))); }

std::string WideToAnsi(std::u16string_view text) { return ToNarrow(text, CodePage::Ansi); }

std::u16string WidenString(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char byte : text) {
    // Going through int8_t forces the sign extension even where plain char is unsigned.
    out.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(byte))));
  }
  return out;
}

std::string NarrowString(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  // Undoes WidenString, but loses the high byte of other text: U+0141 becomes "A".
  for (const char16_t unit : text) out.push_back(static_cast<char>(unit & 0xFF));
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only the ASCII range is tested, so the bytes of multi-byte UTF-8 characters pass unchanged
    // and no locale takes part.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::u16string ToLower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return out;
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace qlx
