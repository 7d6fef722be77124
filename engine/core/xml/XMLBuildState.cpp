#include "engine/core/xml/XMLBuildState.h"

namespace qlx {

XMLBuildState::XMLBuildState(XML_Parser parser, int32_t maxDepth)
    : parser_(parser),
      maxDepth_(maxDepth),
      document_(MakeIntrusive<XMLElement>()),
      current_(document_.get()) {}

void XMLCALL XMLBuildState::OnStartElement(void* state, const XML_Char* name, const XML_Char** attributes) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->depth_ >= self->maxDepth_) {
    self->tooDeep_ = true;
    XML_StopParser(self->parser_, XML_FALSE);
    return;
  }
  ++self->depth_;
  const IntrusivePtr<XMLElement> element = MakeIntrusive<XMLElement>();
  self->current_->AddChild(name, element);
  for (const XML_Char** pair = attributes; pair[0] != nullptr; pair += 2)
    element->SetAttribute(pair[0], pair[1]);
  self->current_ = element.get();
}

void XMLCALL XMLBuildState::OnEndElement(void* state, const XML_Char*) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->current_ == self->document_.get()) return;
  --self->depth_;
  self->current_ = self->current_->GetParent();
}

void XMLCALL XMLBuildState::OnCharacterData(void* state, const XML_Char* text, int length) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->current_ == self->document_.get() || length <= 0) return;
  self->current_->AppendText(text, static_cast<size_t>(length));
}

}  // namespace qlx
