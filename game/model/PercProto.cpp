#include "game/model/PercProto.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

PercProto::PercProto(const XMLElement& element) {
  if (element.GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty Perk found";
    return;
  }
  for (const auto& child : element.GetChildren()) {
    if (child.name == "id") id = StringToUShort(child.element->GetText());
  }
}

}  // namespace qlx
