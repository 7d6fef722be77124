#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class ClanMedalProto;

// One award of a clan, with its place on the clan's award board.
class ClanMedal : public Counted {
 public:
  ClanMedal();
  // Looks the prototype up when protoId is not 0.
  ClanMedal(int32_t id, int32_t protoId, int64_t date, int16_t order);
  ~ClanMedal() override;

  // int32 id, int16 protoId, int16 order, int64 date (moved onto the local clock; 0 stays 0); clears dirty
  // and looks the prototype up again.
  // False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The record as the server keeps it: the date back on the server's clock.
  void Write(const IntrusivePtr<BaseFile>& file) const;

  int16_t GetOrder() const { return order; }
  // Sets dirty when the order changes.
  void SetOrder(int16_t value);
  std::u16string GetName() const;
  std::u16string GetIconMarkup(bool large) const;
  std::u16string BuildHint() const;

  int32_t id = 0;
  int32_t protoId = 0;
  int64_t date = 0;  // on the local clock
  IntrusivePtr<ClanMedalProto> proto;
  int16_t order = 0;  // negative: not placed
  bool dirty = false;

 private:
  void FindProto();
};

}  // namespace qlx
