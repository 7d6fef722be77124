#include "engine/scene/repository/PackedNodeSet.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr std::string_view kIndexMark = "%d";

// The pattern with its first "%d" replaced by the decimal index; every other character stays as written.
std::string FormatPattern(const std::string& pattern, int32_t index) {
  const size_t at = pattern.find(kIndexMark);
  if (at == std::string::npos) return pattern;
  std::string name = pattern;
  name.replace(at, kIndexMark.size(), std::to_string(index));
  return name;
}

float Number(const XMLElement& element) { return static_cast<float>(ToDouble(element.GetText())); }

}  // namespace

PackedNodeSet::PackedNodeSet(const std::string& path) {
  if (!path.empty()) LoadFile(path);
}

PackedNodeSet::~PackedNodeSet() = default;

bool PackedNodeSet::LoadFile(const std::string& path) {
  if (path.empty()) return false;
  IntrusivePtr<XMLElement> root = SceneRepository::Instance().GetXML(path, false);
  if (!root) return false;
  name_ = path;
  return Load(root);
}

bool PackedNodeSet::Load(const IntrusivePtr<XMLElement>& root) {
  texture_.clear();
  pattern_ = false;
  if (!root) return true;
  for (const auto& child : root->GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "texture") {
      texture_ = text;
      pattern_ = texture_.find(kIndexMark) != std::string::npos;
    } else if (child.name == "width") {
      width_ = ToInt(text);
    } else if (child.name == "height") {
      height_ = ToInt(text);
    } else if (child.name == "count") {
      ReadCount(text);
    } else if (child.name == "packednode") {
      ReadEntry(child.element);
    }
  }
  return true;
}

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

void PackedNodeSet::ReadEntry(const IntrusivePtr<XMLElement>& element) {
  int32_t index = -1;
  std::string texture;
  int32_t identity = -1;
  bool flip = false;
  float width = 0.0f, height = 0.0f, offsetX = 0.0f, offsetY = 0.0f, anchorX = 0.0f, anchorY = 0.0f;
  for (const auto& child : element->GetChildren()) {
    const XMLElement& value = *child.element;
    if (child.name == "index") {
      index = ToInt(value.GetText());
    } else if (child.name == "texture") {
      texture = value.GetText();
    } else if (child.name == "identityindex") {
      identity = ToInt(value.GetText());
    } else if (child.name == "fliphorizontal") {
      flip = ToInt(value.GetText()) != 0;
    } else if (child.name == "width") {
      width = Number(value);
    } else if (child.name == "height") {
      height = Number(value);
    } else if (child.name == "textureoffsetx") {
      offsetX = Number(value);
    } else if (child.name == "textureoffsety") {
      offsetY = Number(value);
    } else if (child.name == "anchorx") {
      anchorX = Number(value);
    } else if (child.name == "anchory") {
      anchorY = Number(value);
    }
  }
  if (index < 0 || index >= GetCount()) return;
  if (!texture.empty()) textures_[index] = texture;
  IntrusivePtr<SceneNode>& entry = entries_[static_cast<size_t>(index)];
  if (identity >= 0 && identity < index) {
    const IntrusivePtr<SceneNode>& reused = entries_[static_cast<size_t>(identity)];
    if (!reused) return;  // an empty entry leaves this one as it was
    if (flip == reused->GetVisualProperties()->fliphorizontal) {
      entry = reused;
    } else {
      entry = MakeIntrusive<SceneNode>(*reused);
      entry->SetScaleXY(-1.0f, 1.0f);
    }
  } else if (width != 0.0f && height != 0.0f) {
    VisualProperties looks(width, height, -1.0f, -1.0f);
    looks.textureoffsetx = offsetX;
    looks.textureoffsety = offsetY;
    looks.anchorx = anchorX;
    looks.anchory = anchorY;
    entry = MakeIntrusive<SceneNode>();
    entry->SetVisualProperties(looks);
    if (flip) entry->SetScaleXY(-1.0f, 1.0f);
  }
}

const IntrusivePtr<SceneNode>& PackedNodeSet::GetEntry(int32_t index) const {
  static const IntrusivePtr<SceneNode> kNone;
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)] : kNone;
}

std::string PackedNodeSet::GetEntryTexture(int32_t index) const {
  auto own = textures_.find(index);
  if (own != textures_.end()) return own->second;
  return pattern_ ? FormatPattern(texture_, index) : texture_;
}

IntrusivePtr<SceneNode> PackedNodeSet::CreateNode(int32_t index) const {
  if (index < 0 || index >= GetCount()) {
    LogLine(LogLevel::Warning) << "PackedNodeSet \"" << name_ << "\": invalid node index: " << index;
    return nullptr;
  }
  const IntrusivePtr<SceneNode>& entry = entries_[static_cast<size_t>(index)];
  if (!entry) return nullptr;
  auto node = MakeIntrusive<SceneNode>(*entry);
  node->SetTextureByName(Utf8ToWide(GetEntryTexture(index)));
  return node;
}

}  // namespace qlx
