#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qlx {

class XMLElement;

// The prototypes the player bought in the last seven days, each with the local file time of its last
// purchase; kept in the per-nickname settings as the "shopfavourite" block.
class ShopFavourites {
 public:
  // Seven days in 100 ns units: an entry is recent while now < its stamp + this.
  static constexpr int64_t kRecentWindow = 6'048'000'000'000;

  // Stamps the prototype with the local time now; 0 is ignored.
  void Add(uint16_t prototypeId);
  // The recent ids, ascending.
  std::vector<uint16_t> RecentIds() const;
  // The block with one line per recent entry, ascending; expired entries stay in memory.
  std::string WriteXml() const;
  // With no element the entries stay; with one they are replaced by its recent "proto" children.
  void ReadXml(const XMLElement* element);

  const std::map<uint16_t, int64_t>& GetEntries() const { return entries_; }

 private:
  std::map<uint16_t, int64_t> entries_;
};

}  // namespace qlx
