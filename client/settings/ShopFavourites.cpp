/*
 * Keeps a purchase stamp per prototype and filters by age when ids are listed or the XML block is
 * written or read. All stamps and comparisons use LocalNow, so they share one time base.
 */
#include "client/settings/ShopFavourites.h"

#include <charconv>

#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

namespace {

int64_t LocalNow() { return static_cast<int64_t>(GetFileTimeNow(true)); }

// Written without overflow: a stamp from a file may be any 64-bit value.
bool IsRecent(int64_t stamp, int64_t now) { return stamp > now - ShopFavourites::kRecentWindow; }

template <typename Number>
void AppendShopNumber(std::string& out, Number value) {
  // Room for any 64-bit integer, which needs at most 20 characters.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value);
  out.append(digits, result.ptr);
}

}  // namespace

void ShopFavourites::Add(uint16_t prototypeId) {
  if (prototypeId == 0) return;
  // Buying again overwrites the stamp and so restarts the seven days.
  entries_[prototypeId] = LocalNow();
}

std::vector<uint16_t> ShopFavourites::RecentIds() const {
  // Read once, so that all entries are judged against the same moment; a stamp exactly seven days
  // old no longer counts.
  const int64_t now = LocalNow();
  std::vector<uint16_t> ids;
  for (const auto& [id, stamp] : entries_) {
    if (IsRecent(stamp, now)) ids.push_back(id);
  }
  return ids;
}

std::string ShopFavourites::WriteXml() const {
  const int64_t now = LocalNow();
  std::string text = "    <shopfavourite>\n";
  for (const auto& [id, stamp] : entries_) {
    if (!IsRecent(stamp, now)) continue;
    text += "      <proto id=\"";
    AppendShopNumber(text, id);
    text += "\" date=\"";
    AppendShopNumber(text, stamp);
    text += "\" />\n";
  }
  text += "    </shopfavourite>\n";
  return text;
}

void ShopFavourites::ReadXml(const XMLElement* element) {
  if (element == nullptr) return;
  const int64_t now = LocalNow();
  // Cleared only after the null check, since a missing block must keep the entries.
  entries_.clear();
  for (const auto& child : element->GetChildren()) {
    if (child.name != "proto") continue;
    const uint16_t id = StringToUShort(child.element->GetAttribute("id"));
    const int64_t stamp = StringToInt64(child.element->GetAttribute("date"));
    // Id 0 names no prototype.
    if (id != 0 && IsRecent(stamp, now)) entries_[id] = stamp;
  }
}

}  // namespace qlx
