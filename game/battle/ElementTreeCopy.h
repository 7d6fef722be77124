#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class XMLElement;

// A deep copy of an element with its attributes, text and children, detached from its document.
IntrusivePtr<const XMLElement> CopyElementTree(const XMLElement& element);

}  // namespace qlx
