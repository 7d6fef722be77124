/*
 * Turns a status byte into display text by a linear search of a fixed table, with a numeric text
 * for codes the table lacks.
 */
#include "client/net/AuthErrorText.h"

#include <string_view>

#include "engine/core/text/TextLocalizer.h"

namespace qlx {

namespace {

struct StatusText {
  uint8_t status;
  std::u16string_view key;
};

// Several codes share one text. Each code stands in one row, so the order of the rows does not
// matter.
constexpr StatusText kStatusTexts[] = {
    {1, u"$hierarchy.msg.loginerr_nickused"},
    {2, u"$hierarchy.msg.loginerr_nickbad"},
    {3, u"$hierarchy.msg.loginerr_nickbad"},
    {4, u"$hierarchy.msg.loginerr_nickbad"},
    {18, u"$hierarchy.msg.loginerr_nickbad"},
    {6, u"$hierarchy.loader_rid_27"},
    {11, u"$hierarchy.loader_rid_27"},
    {10, u"$hierarchy.loader_rid_28"},
    {12, u"$hierarchy.loader_rid_29"},
    {13, u"$hierarchy.loader_rid_30"},
    {16, u"$hierarchy.msg.loginerr_nicklimit"},
    {17, u"$hierarchy.msg.loginerr_version"},
    {19, u"$hierarchy.msg.loginerr_nicknotempty"},
    {21, u"$hierarchy.Autorization.createnickerr4"},
};

}  // namespace

std::u16string AuthErrorText(uint8_t status) {
  if (status == 0) return std::u16string();
  for (const StatusText& row : kStatusTexts) {
    if (row.status == status) return Localize(row.key);
  }
  // The byte is read as signed: status 255 gives "Unknown error: -1" and 200 gives "Unknown error:
  // -56". The digits and the minus are ASCII, so they widen character by character.
  const std::string number = std::to_string(static_cast<int32_t>(static_cast<int8_t>(status)));
  return u"Unknown error: " + std::u16string(number.begin(), number.end());
}

}  // namespace qlx
