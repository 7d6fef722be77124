#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A market listing password may go into a chat command as its last argument: no control characters
// (C0, DEL, C1) and no space or separator of any kind. The empty password passes.
bool IsValidMarketPassword(std::u16string_view text);

// The market search: either the item filter or a listing password, and the page.
class MarketFilter : public Counted {
 public:
  MarketFilter() = default;
  MarketFilter(const MarketFilter& other) = default;
  MarketFilter& operator=(const MarketFilter& other) = default;
  ~MarketFilter() override;

  // int32 kind, int8 levelMin, levelMax, rankMin, rankMax, modification, wide string password, int32 page.
  // The two flags are not carried and keep their values. False (this unchanged) on a truncated record or a
  // failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  int32_t kind = 65535;  // 65535: any
  int8_t levelMin = 0;
  int8_t levelMax = 100;
  int8_t rankMin = 1;
  int8_t rankMax = 15;
  bool useModification = false;
  int8_t modification = 17;
  bool byPassword = false;
  std::u16string password;  // as received
  int32_t page = 0;
};

}  // namespace qlx
