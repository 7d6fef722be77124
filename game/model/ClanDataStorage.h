#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class ClanData;

// The clan records of one battle, in the order read.
class ClanDataStorage : public Counted {
 public:
  ClanDataStorage();
  // Reads the record when a stream is given.
  explicit ClanDataStorage(const IntrusivePtr<BaseFile>& file);
  ~ClanDataStorage() override;

  // uint16 count, then the records. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // Null for id 0 or no match.
  IntrusivePtr<ClanData> FindById(int16_t id) const;

  std::vector<IntrusivePtr<ClanData>> clans;
};

}  // namespace qlx
