#include "engine/core/xml/XMLBuildState.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qlx {

namespace {

// Slots looked at for one name before it is stored without sharing.
constexpr size_t kNameProbes = 8;
// Longer attribute lists are sorted with std::sort.
constexpr size_t kInsertionSortLimit = 16;

}  // namespace

XMLBuildState::XMLBuildState(XML_Parser parser, int32_t maxDepth)
    : parser_(parser),
      maxDepth_(maxDepth),
      arena_(MakeIntrusive<XMLArena>()),
      document_(XMLElement::Create(*arena_)) {
  open_.reserve(size_t(maxDepth) + 1);
  open_.push_back(Open{document_.get(), 0, 0});
  children_.reserve(64);
}

XMLBuildState::~XMLBuildState() = default;

std::string_view XMLBuildState::Intern(const char* name) {
  // FNV-1a, over the bytes while their end is looked for.
  uint32_t hash = 2166136261u;
  size_t size = 0;
  for (; name[size] != '\0'; ++size) hash = (hash ^ static_cast<unsigned char>(name[size])) * 16777619u;
  for (size_t probe = 0; probe < kNameProbes; ++probe) {
    Name& slot = names_[(hash + probe) % kNameSlots];
    if (slot.text == nullptr) {
      const std::string_view stored = arena_->Store(std::string_view(name, size));
      slot = Name{stored.data(), static_cast<uint32_t>(size), hash};
      return stored;
    }
    if (slot.hash == hash && slot.size == size && std::memcmp(slot.text, name, size) == 0)
      return std::string_view(slot.text, size);
  }
  return arena_->Store(std::string_view(name, size));
}

void XMLCALL XMLBuildState::OnStartElement(void* state, const XML_Char* name, const XML_Char** attributes) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->open_.size() > size_t(self->maxDepth_)) {
    self->tooDeep_ = true;
    XML_StopParser(self->parser_, XML_FALSE);
    return;
  }
  IntrusivePtr<XMLElement> element = XMLElement::Create(*self->arena_);
  XMLElement* added = element.get();
  added->parent_ = self->open_.back().element;
  self->children_.push_back(XMLElement::Child{self->Intern(name), std::move(element)});
  if (attributes[0] != nullptr) {
    // Expat has refused repeated names.
    std::vector<XMLElement::Attribute>& sorted = self->attributes_;
    sorted.clear();
    for (const XML_Char** pair = attributes; pair[0] != nullptr; pair += 2) {
      const std::string_view storedName = self->Intern(pair[0]);
      sorted.emplace_back(storedName, self->arena_->Store(pair[1]));
    }
    const auto byName = [](const XMLElement::Attribute& a, const XMLElement::Attribute& b) {
      return a.first < b.first;
    };
    if (sorted.size() <= kInsertionSortLimit) {
      for (size_t i = 1; i < sorted.size(); ++i) {
        const XMLElement::Attribute moving = sorted[i];
        size_t at = i;
        for (; at > 0 && byName(moving, sorted[at - 1]); --at) sorted[at] = sorted[at - 1];
        sorted[at] = moving;
      }
    } else {
      std::sort(sorted.begin(), sorted.end(), byName);
    }
    added->SetParsedAttributes(sorted.data(), static_cast<uint32_t>(sorted.size()));
  }
  self->open_.push_back(Open{added, self->children_.size(), self->text_.size()});
}

void XMLCALL XMLBuildState::OnEndElement(void* state, const XML_Char*) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->open_.size() > 1) self->Close();
}

void XMLCALL XMLBuildState::OnCharacterData(void* state, const XML_Char* text, int length) {
  auto* self = static_cast<XMLBuildState*>(state);
  if (self->open_.size() <= 1 || length <= 0) return;
  self->text_.append(text, static_cast<size_t>(length));
}

void XMLBuildState::Close() {
  const Open open = open_.back();
  open_.pop_back();
  if (children_.size() > open.childStart) {
    open.element->SetParsedChildren(children_.data() + open.childStart,
                                    static_cast<uint32_t>(children_.size() - open.childStart));
    children_.resize(open.childStart);
  }
  if (text_.size() > open.textStart) {
    open.element->SetParsedText(std::string_view(text_).substr(open.textStart));
    text_.resize(open.textStart);
  }
}

void XMLBuildState::Finish() {
  while (open_.size() > 1) Close();
  if (!open_.empty()) Close();
}

}  // namespace qlx
