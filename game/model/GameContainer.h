#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Stuff;

// A list of items with an owner.
class GameContainer : public Counted {
 public:
  GameContainer();
  ~GameContainer() override;

  void Add(IntrusivePtr<Stuff> stuff);
  // Null for id 0.
  IntrusivePtr<Stuff> FindById(int64_t id) const;
  // The sum of the items' total weights, each taken as unsigned 16-bit.
  int32_t GetTotalWeight() const;

 private:
  std::vector<IntrusivePtr<Stuff>> items_;
};

}  // namespace qlx
