#pragma once

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class XMLElement;

// x from the text of the element's "x" children, y from its "y" children; a missing component stays.
void ParsePoint(Vector2i& point, const IntrusivePtr<XMLElement>& element);

}  // namespace qlx
