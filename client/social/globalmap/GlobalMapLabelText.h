#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class LocationArea;
class Player;

// The markup of an area's label on the global map: the lock for a viewer who may not enter, then the
// title; an outpost's title follows its owning clan's emblem, when it has an owner. Without a viewer the
// lock is not shown.
std::u16string GlobalMapLabelText(const LocationArea& area, const IntrusivePtr<Player>& viewer);

}  // namespace qlx
