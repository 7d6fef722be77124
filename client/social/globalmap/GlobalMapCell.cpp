/*
 * Defines the constructor and destructor where the landscape and terrain types are included.
 */
#include "client/social/globalmap/GlobalMapCell.h"

#include "client/social/globalmap/GlobalMapLandscape.h"
#include "client/social/globalmap/GlobalMapTerrain.h"

namespace qlx {

GlobalMapCell::GlobalMapCell() = default;
GlobalMapCell::~GlobalMapCell() = default;

}  // namespace qlx
