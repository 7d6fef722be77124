#include "engine/scene/repository/NodeElementReader.h"

#include <array>
#include <string_view>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/NodeDimension.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The mesh keys in the order attributes apply: the pivot before the size, so that a "width" attribute
// puts the pivot in the middle whatever the "anchorx" attribute says.
constexpr std::array<std::string_view, 20> kMeshKeys = {"anchorx",
                                                        "anchory",
                                                        "width",
                                                        "height",
                                                        "boundwidth",
                                                        "boundheight",
                                                        "colorappliestochild",
                                                        "textureoffsetx",
                                                        "textureoffsety",
                                                        "ignore_scale_x",
                                                        "ignore_scale_y",
                                                        "ignore_rotation",
                                                        "ignore_parentcolor",
                                                        "fliphorizontal",
                                                        "flipvertical",
                                                        "color",
                                                        "color1",
                                                        "color2",
                                                        "color3",
                                                        "color4"};

float Number(const std::string& text) { return static_cast<float>(ToDouble(text)); }

// "vertex1" … "vertex4" → 0 … 3, else −1.
int32_t VertexIndex(std::string_view name) {
  if (name.size() != 7 || name.substr(0, 6) != "vertex" || name[6] < '1' || name[6] > '4') return -1;
  return name[6] - '1';
}

}  // namespace

void NodeElementReader::ParsePosition(const IntrusivePtr<XMLElement>& element, Vector3f& position) {
  float hrel = 0.0f;
  float vrel = 0.0f;
  for (const auto& child : element->GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "x") {
      position.x = ParseSize(text, ReferenceSize::Width());
    } else if (child.name == "y") {
      position.y = ParseSize(text, ReferenceSize::Height());
    } else if (child.name == "z") {
      position.z = Number(text);
    } else if (child.name == "hrel") {
      hrel = Number(text);
    } else if (child.name == "vrel") {
      vrel = Number(text);
    }
  }
  position.x += ReferenceSize::Width() * hrel * 0.5f;
  position.y += ReferenceSize::Height() * vrel * 0.5f;
}

void NodeElementReader::ParseRelativePosition(const IntrusivePtr<XMLElement>& element, Vector2f& point) {
  Vector3f position(point.x, point.y, 0.0f);
  ParsePosition(element, position);
  point = Vector2f(position.x, position.y);
}

void NodeElementReader::ParseScale(const IntrusivePtr<XMLElement>& element, Vector2f& scale) {
  IntrusivePtr<XMLElement> x = element->FindChild("x");
  IntrusivePtr<XMLElement> y = element->FindChild("y");
  if (!x && !y) {
    scale.x = scale.y = Number(element->GetText());
    return;
  }
  for (const auto& child : element->GetChildren()) {
    if (child.name == "x") scale.x = Number(child.element->GetText());
    if (child.name == "y") scale.y = Number(child.element->GetText());
  }
}

void NodeElementReader::ApplyMeshKey(const std::string& key, const std::string& value, VisualProperties& p) {
  const float width = ReferenceSize::Width();
  const float height = ReferenceSize::Height();
  if (key == "width") {
    p.width = p.boundwidth = ParseSize(value, width);
    p.anchorx = p.width / 2.0f;
  } else if (key == "height") {
    p.height = p.boundheight = ParseSize(value, height);
    p.anchory = p.height / 2.0f;
  } else if (key == "boundwidth") {
    if (value != "proportional") {
      p.boundwidth = ParseSize(value, width);
    } else if (p.height >= NodeDimension::kMinSize) {
      p.boundwidth = p.width / p.height * p.boundheight;
    }
  } else if (key == "boundheight") {
    if (value != "proportional") {
      p.boundheight = ParseSize(value, height);
    } else if (p.width >= NodeDimension::kMinSize) {
      p.boundheight = p.height / p.width * p.boundwidth;
    }
  } else if (key == "colorappliestochild") {
    p.colorappliestochild = ParseBool(value);
  } else if (key == "textureoffsetx") {
    p.textureoffsetx = Number(value);
  } else if (key == "textureoffsety") {
    p.textureoffsety = Number(value);
  } else if (key == "anchorx") {
    p.anchorx = ParseSize(value, width);
  } else if (key == "anchory") {
    p.anchory = ParseSize(value, height);
  } else if (key == "ignore_scale_x") {
    p.ignore_scale_x = ParseBool(value);
  } else if (key == "ignore_scale_y") {
    p.ignore_scale_y = ParseBool(value);
  } else if (key == "ignore_rotation") {
    p.ignore_rotation = ParseBool(value);
  } else if (key == "ignore_parentcolor") {
    p.ignore_parentcolor = ParseBool(value);
  } else if (key == "fliphorizontal") {
    p.fliphorizontal = ParseBool(value);
  } else if (key == "flipvertical") {
    p.flipvertical = ParseBool(value);
  } else if (key == "color") {
    p.SetColor(ColorManager::Instance().GetColor(value, kWhite));
  } else if (key.size() == 6 && key.compare(0, 5, "color") == 0 && key[5] >= '1' && key[5] <= '4') {
    p.color[key[5] - '1'] = ColorManager::Instance().GetColor(value, kWhite);
  }
}

void NodeElementReader::ParseMesh(const IntrusivePtr<XMLElement>& element, VisualProperties& properties) {
  for (std::string_view key : kMeshKeys) {
    const std::string value = element->GetAttribute(std::string(key));
    if (!value.empty()) ApplyMeshKey(std::string(key), value, properties);
  }
  for (const auto& child : element->GetChildren()) {
    const int32_t vertex = VertexIndex(child.name);
    if (vertex >= 0) {
      Vector3f point;
      ParsePosition(child.element, point);
      properties.vertex[vertex] = Vector2f(point.x, point.y);
    } else {
      ApplyMeshKey(child.name, child.element->GetText(), properties);
    }
  }
}

void NodeElementReader::ParseAnimation(const IntrusivePtr<XMLElement>& element, FrameAnimation& animation) {
  for (const auto& child : element->GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "enabled") {
      animation.enabled = ParseBool(text);
    } else if (child.name == "framebegin") {
      animation.framebegin = ToInt(text);
    } else if (child.name == "frameend") {
      animation.frameend = ToInt(text);
    } else if (child.name == "currentframe") {
      animation.currentframe = ToInt(text);
    } else if (child.name == "fps") {
      animation.fps = ToInt(text);
    } else if (child.name == "isplaying") {
      animation.isplaying = ParseBool(text);
    } else if (child.name == "islooped") {
      animation.islooped = ParseBool(text);
    } else if (child.name == "isforward") {
      animation.isforward = ParseBool(text);
    } else if (child.name == "swapdirection") {
      animation.swapdirection = ParseBool(text);
    }
  }
}

IntrusivePtr<Keyframe> NodeElementReader::ParseKeyframe(const IntrusivePtr<XMLElement>& element) {
  const auto& children = element->GetChildren();
  if (children.empty() || children.front().name != "time") return nullptr;
  IntrusivePtr<Keyframe> keyframe;
  for (const auto& child : children) {
    const std::string& text = child.element->GetText();
    if (child.name == "time") {
      keyframe = MakeIntrusive<Keyframe>(static_cast<int64_t>(ToInt(text)));
    } else if (child.name == "position") {
      Vector3f position;
      ParsePosition(child.element, position);
      keyframe->SetPosition(position);
    } else if (child.name == "rotation") {
      keyframe->SetRotation(Number(text));
    } else if (child.name == "scale") {
      Vector2f scale(1.0f, 1.0f);
      ParseScale(child.element, scale);
      keyframe->SetScale(scale);
    } else if (child.name == "color") {
      keyframe->SetColor(ParseColorNumber(text));
    }
  }
  return keyframe;
}

IntrusivePtr<NodePrototype> NodeElementReader::ParsePrototype(const IntrusivePtr<XMLElement>& element) {
  auto prototype = MakeIntrusive<NodePrototype>();
  for (const auto& child : element->GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "count") {
      prototype->count = ToInt(text);
    } else if (child.name == "optional") {
      prototype->optional = true;
    } else if (child.name == "attached") {
      prototype->attached = true;
    } else if (child.name == "spawnrate") {
      prototype->spawnrate = ToInt(text);
    } else if (child.name == "spawnwidth") {
      prototype->spawnwidth = ToInt(text);
    } else if (child.name == "spawnheight") {
      prototype->spawnheight = ToInt(text);
    } else if (child.name == "randomrotation") {
      prototype->randomrotation = true;
    } else if (child.name == "randomvelocity") {
      prototype->randomvelocity = true;
      prototype->velocityExtra = ToInt(text);
    } else if (child.name == "randomacceleration") {
      prototype->randomacceleration = true;
      prototype->accelerationExtra = ToInt(text);
    } else if (child.name == "sound" || child.name == "playlist") {
      prototype->sound = text;
    }
  }
  return prototype;
}

void NodeElementReader::ParseDimension(const IntrusivePtr<XMLElement>& element, NodeDimension& dimension) {
  dimension.vsize = ToInt(element->GetAttribute("vsize"));
  dimension.hsize = ToInt(element->GetAttribute("hsize"));
  const std::string vmove = element->GetAttribute("vmove");
  const std::string hmove = element->GetAttribute("hmove");
  dimension.vmove = vmove.empty() || ParseBool(vmove);
  dimension.hmove = hmove.empty() || ParseBool(hmove);
  const std::string color = element->GetAttribute("color");
  if (!color.empty()) {
    dimension.color = ColorManager::Instance().GetColor(color, kWhite);
    dimension.hasColor = true;
  }
  const float w = ParseSize(element->GetAttribute("width"), ReferenceSize::Width());
  const float h = ParseSize(element->GetAttribute("height"), ReferenceSize::Height());
  dimension.topLeft = Vector3f(-w / 2.0f, -h / 2.0f, 0.0f);
  dimension.bottomRight = Vector3f(w / 2.0f, h / 2.0f, 0.0f);
  for (const auto& child : element->GetChildren()) {
    if (child.name == "lefttop" || child.name == "topleft") ParsePosition(child.element, dimension.topLeft);
    if (child.name == "rightbottom" || child.name == "bottomright") {
      ParsePosition(child.element, dimension.bottomRight);
    }
  }
}

void NodeElementReader::ParseFrame(const IntrusivePtr<XMLElement>& element,
                                   const IntrusivePtr<SceneNode>& parent) {
  IntrusivePtr<SceneNode> sample;
  bool hasSample = false;
  Vector3f topLeft;
  Vector3f bottomRight;
  uint32_t bgColor = 0;
  float bgWidthAdd = 0.0f;
  float bgHeightAdd = 0.0f;
  for (const auto& child : element->GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "sample") {
      hasSample = true;
      sample = repository_.CreateNode(text, 0);
    } else if (child.name == "topleft") {
      ParsePosition(child.element, topLeft);
    } else if (child.name == "bottomright") {
      ParsePosition(child.element, bottomRight);
    } else if (child.name == "bgcolor") {
      bgColor = ParseColorNumber(text);
    } else if (child.name == "bgofsw") {
      bgWidthAdd = Number(text);
    } else if (child.name == "bgofsh") {
      bgHeightAdd = Number(text);
    }
  }
  if (!hasSample || !sample) return;
  repository_.CreateFrame(sample, bgColor, bgWidthAdd, bgHeightAdd, parent, topLeft.x, topLeft.y,
                          bottomRight.x, bottomRight.y);
}

}  // namespace qlx
