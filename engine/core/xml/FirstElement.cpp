/*
 * Finds a document's root; the result points into the document's child list.
 */
#include "engine/core/xml/FirstElement.h"

namespace qlx {

const XMLElement::Child* FirstElement(const IntrusivePtr<XMLElement>& document) {
  if (!document || document->GetChildren().empty()) return nullptr;
  return &document->GetChildren().front();
}

}  // namespace qlx
