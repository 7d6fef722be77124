#pragma once

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

// The first element of a parsed document (its root) with its name, or null for a null or empty document.
const XMLElement::Child* FirstElement(const IntrusivePtr<XMLElement>& document);

}  // namespace qlx
