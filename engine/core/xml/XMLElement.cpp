/*
 * Implements the tree's nodes and the memory scheme under them. A header in front of each element
 * tells heap from arena memory and leads to the arena for its strings and lists. Lists that grow
 * move to new storage, and the old storage stays until that arena dies. Attributes are kept sorted
 * for binary search, while children keep the order they were added in and are searched one by one.
 * A parent holds references to its children, but the pointer back holds none, so it is cleared
 * when an entry is removed or the parent dies.
 */
#include "engine/core/xml/XMLElement.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLArena.h"

namespace qlx {

namespace {

// Before each element, padded to keep the alignment: the arena it came from, or for an element from the
// heap kHeapTag together with the arena of its own strings (none yet at first).
constexpr size_t kHeaderSize = alignof(std::max_align_t);
// An arena's address is even, which leaves the lowest bit free. A header is thus an arena's
// address, the tag alone, or an address with the tag set.
constexpr uintptr_t kHeapTag = 1;
constexpr uint32_t kFirstChildren = 4;
// The first block of an element's own string arena.
constexpr size_t kOwnStringsBlock = 256;

uintptr_t& HeaderOf(const void* element) {
  return *reinterpret_cast<uintptr_t*>(const_cast<std::byte*>(static_cast<const std::byte*>(element)) -
                                       kHeaderSize);
}

// Null for a header that holds only the tag.
XMLArena* ArenaIn(uintptr_t header) { return reinterpret_cast<XMLArena*>(header & ~kHeapTag); }

// The storage for count entries of T from the arena; the entries are not constructed.
template <typename T>
T* Room(XMLArena& arena, size_t count) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  return static_cast<T*>(arena.Allocate(count * sizeof(T)));
}

}  // namespace

XMLElement::~XMLElement() {
  // One pass over the children: a child that outlives this element loses its parent.
  for (Child* child = children_; child != children_ + childCount_; ++child) {
    // A child since added to another element keeps that newer parent. The pointer is cleared
    // before the entry goes, as that may release the child's last reference.
    if (child->element->parent_ == this) child->element->parent_ = nullptr;
    child->~Child();
  }
}

IntrusivePtr<XMLElement> XMLElement::Create(XMLArena& arena) {
  return IntrusivePtr(new (arena) XMLElement());
}

void* XMLElement::operator new(size_t size) {
  void* element = static_cast<std::byte*>(::operator new(size + kHeaderSize)) + kHeaderSize;
  HeaderOf(element) = kHeapTag;
  return element;
}

void* XMLElement::operator new(size_t size, XMLArena& arena) {
  void* element = static_cast<std::byte*>(arena.AllocateNode(size + kHeaderSize)) + kHeaderSize;
  HeaderOf(element) = reinterpret_cast<uintptr_t>(&arena);
  arena.AddRef();
  return element;
}

void XMLElement::operator delete(void* memory) {
  if (memory == nullptr) return;
  // The header lies in the memory about to be freed, so it is read first. The arena is released
  // last, because an arena element's own memory is part of it.
  const uintptr_t header = HeaderOf(memory);
  XMLArena* arena = ArenaIn(header);
  if ((header & kHeapTag) != 0) ::operator delete(static_cast<std::byte*>(memory) - kHeaderSize);
  if (arena != nullptr) arena->Release();
}

// The language calls this form only when a constructor throws after the matching new; it gives
// back the reference taken there.
void XMLElement::operator delete(void*, XMLArena& arena) { arena.Release(); }

XMLArena& XMLElement::Strings() {
  uintptr_t& header = HeaderOf(this);
  if (header == kHeapTag) {
    const IntrusivePtr<XMLArena> own = MakeIntrusive<XMLArena>(kOwnStringsBlock);
    // The header keeps a reference until the element's memory goes.
    own->AddRef();
    header = reinterpret_cast<uintptr_t>(own.get()) | kHeapTag;
  }
  return *ArenaIn(header);
}

// Capacities run 4, 8, 16 and so on. Moving the entries leaves the children's reference counts as
// they were.
void XMLElement::GrowChildren() {
  const uint32_t capacity = childCapacity_ == 0 ? kFirstChildren : childCapacity_ * 2;
  Child* grown = Room<Child>(Strings(), capacity);
  std::uninitialized_move(children_, children_ + childCount_, grown);
  std::destroy(children_, children_ + childCount_);
  children_ = grown;
  childCapacity_ = capacity;
}

// A null child is ignored. A child that already has a parent stays in that parent's list too, but
// its parent pointer now names this element.
void XMLElement::AddChild(std::string_view name, IntrusivePtr<XMLElement> child) {
  if (!child) return;
  child->parent_ = this;
  // The name lives with the child, so a copied entry stays whole while it holds the child.
  const std::string_view stored = child->Strings().Store(name);
  if (childCount_ == childCapacity_) GrowChildren();
  new (children_ + childCount_) Child{stored, std::move(child)};
  ++childCount_;
}

// Earlier entries are neither destroyed nor released here, so the list must still be empty.
void XMLElement::SetParsedChildren(Child* entries, uint32_t count) {
  children_ = static_cast<Child*>(Strings().AllocateNode(count * sizeof(Child)));
  std::uninitialized_move(entries, entries + count, children_);
  childCount_ = count;
  childCapacity_ = count;
}

// The count is set before the entries hold anything: the caller must fill all of them, in name
// order, before any lookup.
XMLElement::Attribute* XMLElement::MakeParsedAttributes(uint32_t count) {
  attributes_ = Room<Attribute>(Strings(), count);
  attributeCount_ = count;
  attributeCapacity_ = count;
  return attributes_;
}

void XMLElement::SetParsedText(std::string_view text) {
  text_ = Strings().Store(text).data();
  textSize_ = static_cast<uint32_t>(text.size());
}

// The whole text is copied each time: "ab" and then "cd" stores a new "abcd" beside the old "ab".
// Many small appends therefore cost memory that returns only with the arena.
void XMLElement::AppendText(const char* text, size_t length) {
  if (length == 0) return;
  const std::string_view joined = Strings().Store(GetText(), std::string_view(text, length));
  text_ = joined.data();
  textSize_ = static_cast<uint32_t>(joined.size());
}

void XMLElement::RemoveAllChildren() {
  for (Child* child = children_; child != children_ + childCount_; ++child) {
    if (child->element->parent_ == this) child->element->parent_ = nullptr;
    child->~Child();
  }
  // The capacity stays, so later children reuse the same storage.
  childCount_ = 0;
}

bool XMLElement::RemoveLastChild(std::string_view name) {
  for (uint32_t i = childCount_; i-- > 0;) {
    if (children_[i].name != name) continue;
    if (children_[i].element->parent_ == this) children_[i].element->parent_ = nullptr;
    // With entries a, b, a, c, removing "a" picks index 2: c moves there, which releases the
    // removed element, and the emptied last slot is destroyed.
    std::move(children_ + i + 1, children_ + childCount_, children_ + i);
    --childCount_;
    children_[childCount_].~Child();
    return true;
  }
  return false;
}

namespace {

bool NameBefore(const XMLElement::Attribute& attribute, std::string_view name) {
  return attribute.first < name;
}

}  // namespace

// A missing attribute and an empty one look the same here; FindAttribute tells them apart.
std::string XMLElement::GetAttribute(std::string_view name) const {
  const std::optional<std::string_view> value = FindAttribute(name);
  return value ? std::string(*value) : std::string();
}

std::optional<std::string_view> XMLElement::FindAttribute(std::string_view name) const {
  const Attribute* begin = attributes_;
  const Attribute* end = begin + attributeCount_;
  const Attribute* found = std::lower_bound(begin, end, name, &NameBefore);
  // The search gives the first name not before the wanted one, which may be a different name.
  if (found == end || found->first != name) return std::nullopt;
  return found->second;
}

void XMLElement::ReserveAttributes(size_t count) {
  if (count <= attributeCapacity_) return;
  Attribute* grown = Room<Attribute>(Strings(), count);
  // An element without attributes may have a null list, which must not reach memcpy.
  if (attributeCount_ != 0)
    std::memcpy(static_cast<void*>(grown), attributes_, attributeCount_ * sizeof(Attribute));
  attributes_ = grown;
  attributeCapacity_ = static_cast<uint32_t>(count);
}

void XMLElement::SetAttribute(std::string_view name, std::string_view value) {
  Attribute* end = attributes_ + attributeCount_;
  Attribute* found = std::lower_bound(attributes_, end, name, &NameBefore);
  XMLArena& strings = Strings();
  if (found != end && found->first == name) {
    found->second = strings.Store(value);
    return;
  }
  const std::string_view storedName = strings.Store(name);
  const std::string_view storedValue = strings.Store(value);
  if (attributeCount_ == attributeCapacity_) {
    // Growing moves the list, so the place is carried over as an index.
    const size_t at = static_cast<size_t>(found - attributes_);
    ReserveAttributes(attributeCapacity_ == 0 ? 4 : size_t(attributeCapacity_) * 2);
    found = attributes_ + at;
    end = attributes_ + attributeCount_;
  }
  // Opens a gap that keeps the order: adding b to a, c moves c from place 1 to 2 and puts b at 1.
  // The ranges overlap, hence memmove.
  std::memmove(static_cast<void*>(found + 1), found, static_cast<size_t>(end - found) * sizeof(Attribute));
  *found = Attribute(storedName, storedValue);
  ++attributeCount_;
}

IntrusivePtr<XMLElement> XMLElement::FindChild(std::string_view name) const {
  for (const Child& child : GetChildren()) {
    if (child.name == name) return child.element;
  }
  return nullptr;
}

// For "a.b.c" the loop walks a and b, and the last lookup finds c. A missing last name gives null
// without a log line.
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
