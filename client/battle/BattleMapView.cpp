#include "client/battle/BattleMapView.h"

namespace qlx {

void BattleMapView::Update() {}

void BattleMapView::Reset() {}

}  // namespace qlx
