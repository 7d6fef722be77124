#include "engine/core/xml/XMLBuildState.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace qlx {

XMLBuildState::XMLBuildState(XML_Parser parser, int32_t maxDepth)
    : parser_(parser),
      maxDepth_(maxDepth),
      arena_(MakeIntrusive<XMLArena>()),
      document_(XMLElement::Create(*arena_)),
      current_(document_.get()),
      textStarts_(size_t(maxDepth) + 1, 0) {}

void XMLCALL XMLBuildState::OnStartElement(void* state, const XML_Char* name, const XML_Char** attributes) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->depth_ >= self->maxDepth_) {
    self->tooDeep_ = true;
    XML_StopParser(self->parser_, XML_FALSE);
    return;
  }
  ++self->depth_;
  self->textStarts_[size_t(self->depth_)] = self->text_.size();
  IntrusivePtr<XMLElement> element = XMLElement::Create(*self->arena_);
  XMLElement* added = element.get();
  self->current_->AppendParsedChild(name, std::move(element));
  size_t count = 0;
  while (attributes[2 * count] != nullptr) ++count;
  if (count != 0) {
    // Appended in name order. Expat has refused repeated names.
    std::array<const XML_Char**, 16> order;
    if (count <= order.size()) {
      for (size_t i = 0; i < count; ++i) order[i] = attributes + 2 * i;
      std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
                [](const XML_Char** a, const XML_Char** b) {
                  // Names mostly differ in their first byte; compared as unsigned, as strcmp does.
                  const auto x = static_cast<unsigned char>(a[0][0]);
                  const auto y = static_cast<unsigned char>(b[0][0]);
                  return x != y ? x < y : std::strcmp(a[0], b[0]) < 0;
                });
      added->ReserveAttributes(count);
      for (size_t i = 0; i < count; ++i) added->AppendParsedAttribute(order[i][0], order[i][1]);
    } else {
      added->ReserveAttributes(count);
      for (const XML_Char** pair = attributes; pair[0] != nullptr; pair += 2)
        added->SetAttribute(pair[0], pair[1]);
    }
  }
  self->current_ = added;
}

void XMLCALL XMLBuildState::OnEndElement(void* state, const XML_Char*) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->current_ == self->document_.get()) return;
  const size_t start = self->textStarts_[size_t(self->depth_)];
  if (self->text_.size() > start) {
    self->current_->SetParsedText(std::string_view(self->text_).substr(start));
    self->text_.resize(start);
  }
  --self->depth_;
  self->current_ = self->current_->GetParent();
}

void XMLCALL XMLBuildState::OnCharacterData(void* state, const XML_Char* text, int length) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->current_ == self->document_.get() || length <= 0) return;
  self->text_.append(text, static_cast<size_t>(length));
}

void XMLBuildState::Finish() {
  while (current_ != document_.get()) OnEndElement(this, nullptr);
}

}  // namespace qlx
