#include "engine/core/xml/XMLElement.h"

#include <algorithm>
#include <new>

#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

// Before each element: the arena it came from, or null for the heap; padded to keep the alignment.
constexpr size_t kHeaderSize = alignof(std::max_align_t);
constexpr size_t kFirstChildren = 4;
// The first block of an element's own string arena.
constexpr size_t kOwnStringsBlock = 256;

XMLArena*& ArenaOf(void* element) {
  return *reinterpret_cast<XMLArena**>(static_cast<std::byte*>(element) - kHeaderSize);
}

}  // namespace

XMLElement::~XMLElement() {
  // One pass over the children: a child that outlives this element loses its parent.
  for (Child& child : children_) {
    if (child.element->parent_ == this) child.element->parent_ = nullptr;
    child.element.reset();
  }
}

IntrusivePtr<XMLElement> XMLElement::Create(XMLArena& arena) {
  return IntrusivePtr(new (arena) XMLElement(arena));
}

void* XMLElement::operator new(size_t size) {
  void* element = static_cast<std::byte*>(::operator new(size + kHeaderSize)) + kHeaderSize;
  ArenaOf(element) = nullptr;
  return element;
}

void* XMLElement::operator new(size_t size, XMLArena& arena) {
  void* element = static_cast<std::byte*>(arena.Allocate(size + kHeaderSize)) + kHeaderSize;
  ArenaOf(element) = &arena;
  arena.AddRef();
  return element;
}

void XMLElement::operator delete(void* memory) {
  if (memory == nullptr) return;
  if (XMLArena* arena = ArenaOf(memory)) {
    arena->Release();
  } else {
    ::operator delete(static_cast<std::byte*>(memory) - kHeaderSize);
  }
}

void XMLElement::operator delete(void*, XMLArena& arena) { arena.Release(); }

XMLArena& XMLElement::Strings() {
  if (!strings_) strings_ = MakeIntrusive<XMLArena>(kOwnStringsBlock);
  return *strings_;
}

void XMLElement::AddChild(std::string_view name, IntrusivePtr<XMLElement> child) {
  if (!child) return;
  child->parent_ = this;
  // The name lives with the child, so a copied entry stays whole while it holds the child.
  const std::string_view stored = child->Strings().Store(name);
  if (children_.empty()) children_.reserve(kFirstChildren);
  children_.push_back(Child{stored, std::move(child)});
}

void XMLElement::AppendParsedChild(const char* name, IntrusivePtr<XMLElement> child) {
  child->parent_ = this;
  const std::string_view stored = child->strings_->Store(name);
  if (children_.empty()) children_.reserve(kFirstChildren);
  children_.push_back(Child{stored, std::move(child)});
}

void XMLElement::AppendParsedAttribute(const char* name, const char* value) {
  const std::string_view storedName = strings_->Store(name);
  attributes_.emplace_back(storedName, strings_->Store(value));
}

void XMLElement::AppendText(const char* text, size_t length) {
  if (length == 0) return;
  text_ = Strings().Store(text_, std::string_view(text, length));
}

void XMLElement::RemoveAllChildren() {
  for (Child& child : children_) {
    if (child.element->parent_ == this) child.element->parent_ = nullptr;
  }
  children_.clear();
}

bool XMLElement::RemoveLastChild(std::string_view name) {
  const auto last = std::find_if(children_.rbegin(), children_.rend(),
                                 [&](const Child& child) { return child.name == name; });
  if (last == children_.rend()) return false;
  if (last->element->parent_ == this) last->element->parent_ = nullptr;
  children_.erase(std::next(last).base());
  return true;
}

namespace {

bool NameBefore(const std::pair<std::string_view, std::string_view>& attribute, std::string_view name) {
  return attribute.first < name;
}

}  // namespace

std::string XMLElement::GetAttribute(std::string_view name) const {
  const std::optional<std::string_view> value = FindAttribute(name);
  return value ? std::string(*value) : std::string();
}

std::optional<std::string_view> XMLElement::FindAttribute(std::string_view name) const {
  const auto found = std::lower_bound(attributes_.begin(), attributes_.end(), name, &NameBefore);
  if (found == attributes_.end() || found->first != name) return std::nullopt;
  return found->second;
}

void XMLElement::SetAttribute(std::string_view name, std::string_view value) {
  // Names that come in order (as the loader gives them) go straight to the end.
  if (attributes_.empty() || attributes_.back().first < name) {
    XMLArena& strings = Strings();
    const std::string_view storedName = strings.Store(name);
    attributes_.emplace_back(storedName, strings.Store(value));
    return;
  }
  const auto found = std::lower_bound(attributes_.begin(), attributes_.end(), name, &NameBefore);
  if (found != attributes_.end() && found->first == name) {
    found->second = Strings().Store(value);
  } else {
    XMLArena& strings = Strings();
    const std::string_view storedName = strings.Store(name);
    attributes_.emplace(found, storedName, strings.Store(value));
  }
}

IntrusivePtr<XMLElement> XMLElement::FindChild(std::string_view name) const {
  for (const Child& child : children_) {
    if (child.name == name) return child.element;
  }
  return nullptr;
}

IntrusivePtr<XMLElement> XMLElement::FindChildByPath(std::string_view path) const {
  const XMLElement* element = this;
  std::string_view rest = path;
  for (size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
    const std::string_view part = rest.substr(0, dot);
    const IntrusivePtr<XMLElement> child = element->FindChild(part);
    if (!child) {
      LogLine(LogLevel::Error) << "Resource path " << part << " not found.";
      return nullptr;
    }
    // The child stays alive: its parent (held by the caller) holds it.
    element = child.get();
    rest = rest.substr(dot + 1);
  }
  return element->FindChild(rest);
}

}  // namespace qlx
