#include "client/battle/VisualPetManager.h"

namespace qlx {

VisualPetManager::VisualPetManager() = default;

VisualPetManager::~VisualPetManager() = default;

void VisualPetManager::Update() {}

}  // namespace qlx
