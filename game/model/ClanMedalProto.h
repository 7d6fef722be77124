#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/base/Counted.h"
#include "game/model/ClanMedalPrize.h"

namespace qlx {

class XMLElement;

// A clan award prototype from a "medal" element.
class ClanMedalProto : public Counted {
 public:
  explicit ClanMedalProto(const XMLElement& element);

  int32_t id = 0;  // read as a signed 16-bit number
  bool unique = false;
  std::vector<ClanMedalPrize> prizes;
};

// The first of "clan", "leader", "all", "toppaid#", "topattack#" that the text begins with gives the kind
// 0..4, the rest of the text the number. False, with kind −1, when none matches.
bool ParseClanAwardTarget(std::string_view text, int32_t& kind, int32_t& number);

}  // namespace qlx
