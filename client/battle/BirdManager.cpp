#include "client/battle/BirdManager.h"

namespace qlx {

BirdManager::BirdManager() = default;

BirdManager::~BirdManager() = default;

void BirdManager::AttractTo(CellPoint) {}

void BirdManager::Update() {}

}  // namespace qlx
