/*
 * Filters, replaces, splits and measures text, and formats numbers without the locale. The narrow
 * and wide replace functions share ReplaceFromEnd, and the three line splitters share Split, which
 * itself uses ReplaceFromEnd to unify line breaks before cutting. LongestFittingLength is a binary
 * search that leaves the measuring to its caller's predicate.
 */
#include "engine/core/text/TextHelpers.h"

#include <charconv>

namespace qlx {

namespace {

// Occurrences are matched from the end, each search only before the last match (so overlapping
// candidates resolve as from the end); the result is then written in one forward pass.
template <typename Char>
void ReplaceFromEnd(std::basic_string<Char>& text, std::basic_string_view<Char> from,
                    std::basic_string_view<Char> to) {
  if (from.empty()) return;
  std::vector<size_t> matches;
  size_t position = text.rfind(from);
  while (position != std::basic_string<Char>::npos) {
    matches.push_back(position);
    // No further match fits before this one, and the subtraction below would wrap around.
    if (position < from.size()) break;
    // The latest start whose match still ends before the previous one. Replacing "aa" in "aaa"
    // therefore takes the match at 1 and keeps the first "a".
    position = text.rfind(from, position - from.size());
  }
  if (matches.empty()) return;
  std::basic_string<Char> out;
  // The exact final length; matches do not overlap, so the subtraction cannot go below zero.
  out.reserve(text.size() - matches.size() * from.size() + matches.size() * to.size());
  size_t copied = 0;
  // Matches were stored last first, so walking them backwards visits the text from its start.
  for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
    out.append(text, copied, *match - copied);
    out.append(to);
    copied = *match + from.size();
  }
  out.append(text, copied);
  text = std::move(out);
}

template <typename Char>
std::vector<std::basic_string<Char>> Split(std::basic_string_view<Char> text) {
  const Char lf[] = {Char('\n'), Char(0)};
  const Char lfcr[] = {Char('\n'), Char('\r'), Char(0)};
  const Char crlf[] = {Char('\r'), Char('\n'), Char(0)};
  const Char cr[] = {Char('\r'), Char(0)};
  std::basic_string<Char> unified(text);
  // Pairs must go before the single "\r", or "\r\n" would turn into two line breaks. "\r\n\r\n"
  // first becomes "\r\n\n", then "\n\n": two breaks, three empty lines.
  ReplaceFromEnd<Char>(unified, lfcr, lf);
  ReplaceFromEnd<Char>(unified, crlf, lf);
  ReplaceFromEnd<Char>(unified, cr, lf);
  // Closes the last line too, so the loop needs no special case for the remainder.
  unified.push_back(Char('\n'));
  std::vector<std::basic_string<Char>> lines;
  size_t start = 0;
  for (size_t end = unified.find(Char('\n')); end != std::basic_string<Char>::npos;
       end = unified.find(Char('\n'), start)) {
    lines.push_back(unified.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string FilterString(std::string_view text, std::string_view allowed) {
  std::string out;
  for (const char c : text) {
    // Control bytes go even when allowed lists them. The unsigned cast keeps bytes from 0x80 up
    // from counting as negative and being dropped.
    if (static_cast<unsigned char>(c) < 32) continue;
    if (allowed.empty() || allowed.find(c) != std::string_view::npos) out.push_back(c);
  }
  return out;
}

void StringReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  ReplaceFromEnd(text, from, to);
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  ReplaceFromEnd(text, from, to);
}

bool EndsWith(std::u16string_view text, std::u16string_view tail) { return text.ends_with(tail); }

std::vector<std::string> SplitLines(std::string_view text) { return Split(text); }

std::vector<std::u16string> SplitLines(std::u16string_view text) { return Split(text); }

std::vector<std::u16string> SplitWideLines(std::u16string_view text) { return Split(text); }

std::string FormatHex64(uint64_t value) {
  // Sixteen digits hold any 64-bit value, so to_chars cannot run out of room; zero gives "0x0".
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value, 16);
  std::string out = "0x";
  for (const char* c = digits; c != result.ptr; ++c) {
    out.push_back(*c >= 'a' && *c <= 'f' ? static_cast<char>(*c - 'a' + 'A') : *c);
  }
  return out;
}

size_t LongestFittingLength(size_t length, const std::function<bool(size_t)>& fits) {
  if (fits(length)) return length;
  size_t fitting = 0;
  size_t tooLong = length;
  // Keeps fitting as a length that fits and tooLong as one that does not. With length 10 and a
  // limit of 6 it asks 5 (yes), 7 (no), 6 (yes) and answers 6. Length 0 is assumed to fit without
  // asking.
  while (tooLong - fitting > 1) {
    const size_t middle = fitting + (tooLong - fitting) / 2;
    if (fits(middle)) {
      fitting = middle;
    } else {
      tooLong = middle;
    }
  }
  return fitting;
}

std::string FloatToString(double value) {
  // The largest double has 309 digits before the point; sign, point and six decimals bring it to
  // 317 characters.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

std::string Int64ToString(int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace qlx
