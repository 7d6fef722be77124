#pragma once

#include <cstdint>
#include <vector>

#include "client/net/AccountNick.h"
#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The account's nicks in the server's order.
class AccountNickHolder : public Counted {
 public:
  // bool short form, uint16 count, then the nicks. Reading stops at the first short read and answers false;
  // the nicks read whole so far stay.
  bool Read(const IntrusivePtr<BaseFile>& file);
  void Clear() { nicks_.clear(); }

  int32_t GetCount() const { return static_cast<int32_t>(nicks_.size()); }
  // Null for an index outside the list.
  IntrusivePtr<AccountNick> GetAt(int32_t index) const;
  // The nicks whose flags share a bit with the mask.
  int32_t CountFlagged(uint16_t mask) const;
  // The nicks whose state value is 0.
  int32_t CountUnmarked() const;
  bool IsShortForm() const { return shortForm_; }

 private:
  bool shortForm_ = false;
  std::vector<IntrusivePtr<AccountNick>> nicks_;
};

}  // namespace qlx
