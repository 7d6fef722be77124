#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/StuffProto.h"

namespace qlx {

// The prototype as the class of its kind, or null when it is missing or of another kind.
template <typename Proto>
const Proto* ProtoAs(const IntrusivePtr<StuffProto>& proto, int32_t kind) {
  return proto && proto->GetKind() == kind ? static_cast<const Proto*>(proto.get()) : nullptr;
}

}  // namespace qlx
