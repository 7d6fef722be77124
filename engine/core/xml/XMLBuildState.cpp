/*
 * Builds a tree of XMLElement objects from expat's start, end and text callbacks, with elements
 * and strings taken from one arena. Open elements form a stack, while their child entries and text
 * gather in two shared lists; each open element owns the tail that begins at its recorded start.
 * Closing an element stores its tail and cuts the lists back, so elements must close innermost
 * first. Finish has to run after the parse, since the end handler leaves the document itself open.
 */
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
  // Room for the document and maxDepth elements, the most that OnStartElement lets open.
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
  // Probing wraps around the table: a hash that falls on slot 254 looks at 254, 255, then 0 to 5.
  // Slots are never emptied, so the first free one proves that the name is not in the table. After
  // eight taken slots the name gets a copy of its own, so equal names may have different
  // addresses.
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

namespace {

// Whether the NUL-terminated text has exactly the kept bytes (kept holds no NUL, so a shorter text stops
// the compare at its end).
bool SameText(std::string_view kept, const XML_Char* text) {
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] != text[i]) return false;
  }
  return text[kept.size()] == '\0';
}

}  // namespace

std::string_view XMLBuildState::Keep(Given& given, const XML_Char* name) {
  // The address alone proves nothing, because the parser may reuse a buffer for another name, so
  // the bytes are compared too.
  if (given.text != name || !SameText(given.kept, name)) given = Given{name, Intern(name)};
  return given.kept;
}

void XMLBuildState::SortAttributes(size_t count) {
  order_.resize(count);
  for (uint32_t i = 0; i < count; ++i) order_[i] = i;
  // Place i of order_ gets the index of the attribute that belongs there: names b, a, c give 1, 0,
  // 2.
  const auto byName = [this](uint32_t a, uint32_t b) {
    return lastAttributes_[a].kept < lastAttributes_[b].kept;
  };
  if (count <= kInsertionSortLimit) {
    for (size_t i = 1; i < count; ++i) {
      const uint32_t moving = order_[i];
      size_t at = i;
      for (; at > 0 && byName(moving, order_[at - 1]); --at) order_[at] = order_[at - 1];
      order_[at] = moving;
    }
  } else {
    std::sort(order_.begin(), order_.end(), byName);
  }
}

void XMLCALL XMLBuildState::OnStartElement(void* state, const XML_Char* name, const XML_Char** attributes) {
  auto* self = static_cast<XMLBuildState*>(state);
  // The stack includes the document: with maxDepth 2 it holds three entries when a third nested
  // level is refused.
  if (self->open_.size() > size_t(self->maxDepth_)) {
    self->tooDeep_ = true;
    XML_StopParser(self->parser_, XML_FALSE);
    return;
  }
  IntrusivePtr<XMLElement> element = XMLElement::Create(*self->arena_);
  XMLElement* added = element.get();
  added->parent_ = self->open_.back().element;
  self->children_.push_back(XMLElement::Child{self->Keep(self->lastElement_, name), std::move(element)});
  if (attributes[0] != nullptr) {
    // Expat has refused repeated names.
    size_t count = 0;
    bool sameNames = true;
    for (; attributes[2 * count] != nullptr; ++count) {
      if (count == self->lastAttributes_.size()) self->lastAttributes_.emplace_back();
      Given& given = self->lastAttributes_[count];
      const std::string_view before = given.kept;
      const std::string_view kept = self->Keep(given, attributes[2 * count]);
      sameNames = sameNames && kept.data() == before.data() && kept.size() == before.size();
    }
    // The old order also holds after a tag without attributes, which leaves it untouched. A count
    // that differs needs a new sort even if the leading names match.
    if (!sameNames || count != self->lastCount_) self->SortAttributes(count);
    self->lastCount_ = count;
    XMLElement::Attribute* sorted = added->MakeParsedAttributes(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      const uint32_t from = self->order_[i];
      sorted[i] = XMLElement::Attribute(self->lastAttributes_[from].kept,
                                        self->arena_->Store(attributes[2 * from + 1]));
    }
  }
  // Taken after the element's own entry was added, so that entry stays in its parent's part of the
  // list.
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
  // Field by field: the record was mostly just written, and one wide read of it would stall.
  XMLElement* const element = open_.back().element;
  const size_t childStart = open_.back().childStart;
  const size_t textStart = open_.back().textStart;
  open_.pop_back();
  if (children_.size() > childStart) {
    element->SetParsedChildren(children_.data() + childStart,
                               static_cast<uint32_t>(children_.size() - childStart));
    children_.resize(childStart);
  }
  // Text around a child is joined: in <a>x<b>y</b>z</a>, b starts at 1 and takes "y", the list
  // shrinks to "x", and a ends with "xz".
  if (text_.size() > textStart) {
    element->SetParsedText(std::string_view(text_).substr(textStart));
    text_.resize(textStart);
  }
}

void XMLBuildState::Finish() {
  while (open_.size() > 1) Close();
  // The document goes last, when its children are complete; this empties the stack, so another
  // call does nothing.
  if (!open_.empty()) Close();
}

}  // namespace qlx
