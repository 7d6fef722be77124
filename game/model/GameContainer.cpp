#include "game/model/GameContainer.h"

#include <utility>

#include "game/model/Stuff.h"

namespace qlx {

GameContainer::GameContainer() = default;

GameContainer::~GameContainer() = default;

void GameContainer::Add(IntrusivePtr<Stuff> stuff) {
  if (stuff != nullptr) items_.push_back(std::move(stuff));
}

IntrusivePtr<Stuff> GameContainer::FindById(int64_t id) const {
  if (id == 0) return nullptr;
  for (const auto& stuff : items_) {
    if (stuff->id == id) return stuff;
  }
  return nullptr;
}

int32_t GameContainer::GetTotalWeight() const {
  int32_t total = 0;
  for (const auto& stuff : items_) total += stuff->GetTotalWeight();
  return total;
}

}  // namespace qlx
