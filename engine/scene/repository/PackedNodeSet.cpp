/*
 * Reads a packed node description into an indexed list of prototype nodes and hands out textured
 * copies of them. LoadFile fetches the XML and Load runs it through the key table, which fills the
 * entries by way of ReadCount and ReadEntry. The count has to come before the entries in the
 * document, because an entry outside the current count is dropped. CreateNode then copies a
 * prototype and gives it the texture that GetEntryTexture works out.
 */
#include "engine/scene/repository/PackedNodeSet.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr std::string_view kIndexMark = "%d";

// The pattern with its first "%d" replaced by the decimal index; every other character stays as written.
std::string FormatPattern(const std::string& pattern, int32_t index) {
  // With index 7, "hero_%d" becomes "hero_7", and "a%d_%d" becomes "a7_%d". A form such as "%03d"
  // does not match and is left alone.
  const size_t at = pattern.find(kIndexMark);
  if (at == std::string::npos) return pattern;
  std::string name = pattern;
  name.replace(at, kIndexMark.size(), std::to_string(index));
  return name;
}

// The children of a "packednode" element.
struct PackedEntry {
  // Stays at -1 when the child is missing, and ReadEntry then drops the entry.
  int32_t index = -1;
  std::string texture;
  // A negative value means that no other entry is reused and the size below counts.
  int32_t identity = -1;
  bool flip = false;
  float width = 0.0f;
  float height = 0.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float anchorX = 0.0f;
  float anchorY = 0.0f;
};

const XMLKeyTable<PackedEntry>& EntryKeys() {
  static const XMLKeyTable<PackedEntry> keys = {
      {"index", XMLField(&PackedEntry::index, ToInt)},
      {"texture", XMLField(&PackedEntry::texture)},
      {"identityindex", XMLField(&PackedEntry::identity, ToInt)},
      {"fliphorizontal", [](PackedEntry& e, const XMLKeyValue& v) { e.flip = ToInt(v.text) != 0; }},
      {"width", XMLField(&PackedEntry::width, ToDouble)},
      {"height", XMLField(&PackedEntry::height, ToDouble)},
      {"textureoffsetx", XMLField(&PackedEntry::offsetX, ToDouble)},
      {"textureoffsety", XMLField(&PackedEntry::offsetY, ToDouble)},
      {"anchorx", XMLField(&PackedEntry::anchorX, ToDouble)},
      {"anchory", XMLField(&PackedEntry::anchorY, ToDouble)},
  };
  return keys;
}

}  // namespace

// The result of the load is dropped here; a caller that must know of a failure creates an empty
// set and calls LoadFile itself, as PackedNodeRepository does.
PackedNodeSet::PackedNodeSet(const std::string& path) {
  if (!path.empty()) LoadFile(path);
}

PackedNodeSet::~PackedNodeSet() = default;

bool PackedNodeSet::LoadFile(const std::string& path) {
  if (path.empty()) return false;
  IntrusivePtr<XMLElement> root = SceneRepository::Instance().GetXML(path, false);
  if (!root) return false;
  // Set before Load, because the warnings of ReadCount name the set.
  name_ = path;
  return Load(root);
}

bool PackedNodeSet::Load(const IntrusivePtr<XMLElement>& root) {
  texture_.clear();
  pattern_ = false;
  if (!root) return true;
  Keys().Read(*this, *root);
  return true;
}

const XMLKeyTable<PackedNodeSet>& PackedNodeSet::Keys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<PackedNodeSet> keys = {
      {"texture",
       [](PackedNodeSet& set, V v) {
         set.texture_ = v.text;
         // Decided once when the texture is read, so GetEntryTexture need not search the name on
         // each call.
         set.pattern_ = set.texture_.find(kIndexMark) != std::string::npos;
       }},
      {"width", XMLField(&PackedNodeSet::width_, ToInt)},
      {"height", XMLField(&PackedNodeSet::height_, ToInt)},
      {"count", [](PackedNodeSet& set, V v) { set.ReadCount(v.text); }},
      {"packednode", [](PackedNodeSet& set, V v) { set.ReadEntry(v.element); }},
  };
  return keys;
}

// Brings the count into the range from 0 to kMaxCount before it sizes the list, so a text of -5
// gives an empty list and a warning. New places start as null until an entry fills them.
void PackedNodeSet::ReadCount(const std::string& text) {
  int32_t count = ToInt(text);
  if (count < 0) {
    LogLine(LogLevel::Warning) << "PackedNodeSet \"" << name_ << "\": negative count: " << count;
    count = 0;
  } else if (count > kMaxCount) {
    LogLine(LogLevel::Warning) << "PackedNodeSet \"" << name_ << "\": count " << count << " capped at "
                               << kMaxCount;
    count = kMaxCount;
  }
  entries_.resize(static_cast<size_t>(count));
}

// Collects all children before acting, so their order inside the element does not matter.
void PackedNodeSet::ReadEntry(const IntrusivePtr<XMLElement>& element) {
  PackedEntry read;
  EntryKeys().Read(read, *element);
  const int32_t index = read.index;
  if (index < 0 || index >= GetCount()) return;
  // Stored apart from the node, so an entry that shares another's node can still have a texture of
  // its own.
  if (!read.texture.empty()) textures_[index] = read.texture;
  IntrusivePtr<SceneNode>& entry = entries_[static_cast<size_t>(index)];
  // Only a lower index can be reused, which rules out an entry that refers to itself. Entry 5 may
  // reuse entry 2, if that one was read earlier; with identity 5 or 8 it falls through to its own
  // size.
  if (read.identity >= 0 && read.identity < index) {
    const IntrusivePtr<SceneNode>& reused = entries_[static_cast<size_t>(read.identity)];
    if (!reused) return;  // an empty entry leaves this one as it was
    if (read.flip == reused->GetVisualProperties()->fliphorizontal) {
      // Both indices now hold the same node, so a change to it would show in both; CreateNode
      // copies before it sets a texture.
      entry = reused;
    } else {
      entry = MakeIntrusive<SceneNode>(*reused);
      entry->SetScaleXY(-1.0f, 1.0f);
    }
  } else if (read.width != 0.0f && read.height != 0.0f) {
    VisualProperties looks(read.width, read.height, -1.0f, -1.0f);
    looks.textureoffsetx = read.offsetX;
    looks.textureoffsety = read.offsetY;
    looks.anchorx = read.anchorX;
    looks.anchory = read.anchorY;
    entry = MakeIntrusive<SceneNode>();
    entry->SetVisualProperties(looks);
    if (read.flip) entry->SetScaleXY(-1.0f, 1.0f);
  }
}

const IntrusivePtr<SceneNode>& PackedNodeSet::GetEntry(int32_t index) const {
  // The method returns a reference, so the null result needs an object that outlives the call.
  static const IntrusivePtr<SceneNode> kNone;
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)] : kNone;
}

// The entry's own texture wins, then the pattern filled with the index, then the texture shared by
// the whole set. The index is not checked against the count here.
std::string PackedNodeSet::GetEntryTexture(int32_t index) const {
  auto own = textures_.find(index);
  if (own != textures_.end()) return own->second;
  return pattern_ ? FormatPattern(texture_, index) : texture_;
}

// An index out of range is logged, while an entry that was never filled gives null without a
// message.
IntrusivePtr<SceneNode> PackedNodeSet::CreateNode(int32_t index) const {
  if (index < 0 || index >= GetCount()) {
    LogLine(LogLevel::Warning) << "PackedNodeSet \"" << name_ << "\": invalid node index: " << index;
    return nullptr;
  }
  const IntrusivePtr<SceneNode>& entry = entries_[static_cast<size_t>(index)];
  if (!entry) return nullptr;
  // The copy keeps the stored prototype free of textures and of whatever the caller changes later.
  auto node = MakeIntrusive<SceneNode>(*entry);
  node->SetTextureByName(Utf8ToWide(GetEntryTexture(index)));
  return node;
}

}  // namespace qlx
