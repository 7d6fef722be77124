#include "game/model/PercProto.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

const XMLKeyTable<PercProto>& Keys() {
  static const XMLKeyTable<PercProto> keys = {{"id", XMLField(&PercProto::id, StringToUShort)}};
  return keys;
}

}  // namespace

PercProto::PercProto(const XMLElement& element) {
  if (element.GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty Perk found";
    return;
  }
  Keys().Read(*this, element);
}

}  // namespace qlx
