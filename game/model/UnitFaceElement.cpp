/*
 * Builds a wearable element from its XML and turns it into a localised name or a preview node. Two
 * key tables drive the parsing: the element's table fills the plain fields and hands a nested part
 * to the part table, which describes one drawing layer. The preview takes packed node sets and the
 * layer order from UnitFaceRepository, and its indexing relies on the layer range checked during
 * parsing.
 */
#include "game/model/UnitFaceElement.h"

#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/MultiLayerAnimation.h"
#include "engine/scene/repository/PackedNodeRepository.h"
#include "engine/scene/repository/PackedNodeSet.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr int32_t kPreviewFrame = 34;
constexpr int32_t kBodyCategory = 0;
constexpr int32_t kNoExpiryDays = 10000;

bool IsDrawingLayer(int32_t type) { return type >= 0 && type < UnitFacePart::kLayerCount; }

// Built on first use and shared by later parses. The locked handler ignores the value's text, so
// the key sets the flag whatever it holds.
const XMLKeyTable<UnitFacePart>& PartKeys() {
  using Value = XMLKeyValue;
  static const XMLKeyTable<UnitFacePart> keys = {
      {"type", XMLField(&UnitFacePart::type, ToInt)},
      {"swaptype",
       [](UnitFacePart& p, const Value& v) {
         // A swap layer outside 0 to 26 becomes -1 and the part is kept, while a bad type makes
         // the part handler in ElementKeys drop the whole part.
         const int32_t type = ToInt(v.text);
         p.swaptype = IsDrawingLayer(type) ? type : -1;
       }},
      {"locked", [](UnitFacePart& p, const Value&) { p.locked = true; }},
      {"visual", XMLField(&UnitFacePart::visual)},
  };
  return keys;
}

const XMLKeyTable<UnitFaceElement>& ElementKeys() {
  using Value = XMLKeyValue;
  static const XMLKeyTable<UnitFaceElement> keys = {
      {"id", XMLField(&UnitFaceElement::id, StringToUShort)},
      {"analogid", XMLField(&UnitFaceElement::analogid, ToInt)},
      {"forgender", XMLField(&UnitFaceElement::forgender, ToInt)},
      {"category", XMLField(&UnitFaceElement::category, ToInt)},
      {"remover", [](UnitFaceElement& e, const Value&) { e.remover = true; }},
      {"permanent", [](UnitFaceElement& e, const Value&) { e.permanent = true; }},
      {"default", [](UnitFaceElement& e, const Value&) { e.isDefault = true; }},
      {"vip", [](UnitFaceElement& e, const Value&) { e.vip = true; }},
      {"group", XMLField(&UnitFaceElement::group, ToInt)},
      {"color", XMLField(&UnitFaceElement::color, ToInt)},
      {"part",
       [](UnitFaceElement& e, const Value& v) {
         if (v.element == nullptr) return;
         // A fresh part starts with type -1, so one whose XML gives no type fails the range check
         // below and is dropped.
         UnitFacePart part;
         PartKeys().Read(part, *v.element);
         // The preview indexes its 27 drawing layers by the type.
         if (!IsDrawingLayer(part.type)) {
           LogLine(LogLevel::Warning) << "Invalid Face element: " << v.element->GetText();
           return;
         }
         e.parts.push_back(part);
       }},
  };
  return keys;
}

}  // namespace

UnitFaceElement::UnitFaceElement(const XMLElement* element) {
  // The id stays 0 here, which UnitFaceRepository::Store rejects, so such an element does not
  // reach the map.
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty UnitFaceElement found";
    return;
  }
  ElementKeys().Read(*this, *element);
  // Runs after the whole element is read, so the order of the keys does not matter.
  // UnitOutfit::SetElement then files a default element under the permanent ids.
  if (isDefault) permanent = true;
}

UnitFaceElement::~UnitFaceElement() = default;

std::u16string UnitFaceElement::BuildName(int32_t days) const {
  std::u16string name = Localize(u"$hierarchy.faceelement.id" + WidenString(std::to_string(id)));
  // With 5 days a non-permanent element gets the suffix; with 0 or 10000 it shows the bare name.
  if (!permanent && days != 0 && days < kNoExpiryDays) {
    name += FormatText(Localize(u"$hierarchy.faceelement.expired"), {days}, 500);
  }
  return name;
}

IntrusivePtr<SceneNode> UnitFaceElement::BuildPreviewNode() const {
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  std::vector<IntrusivePtr<PackedNodeSet>> layers(UnitFacePart::kLayerCount);
  for (const UnitFacePart& part : parts) {
    if (part.visual.empty()) continue;
    // Two parts of the same type share a slot and the later one wins; slots without a part stay
    // null.
    layers[static_cast<size_t>(part.type)] = repository.GetPackedNodes()->GetNodeSet(part.visual, true);
  }
  MultiLayerAnimation animation(layers, &repository.GetLayerOrder(), -0.01f);
  auto root = MakeIntrusive<SceneNode>();
  IntrusivePtr<SceneNode> frame = animation.BuildFrame(kPreviewFrame);
  frame->SetVivid(true);
  frame->SetPositionXYZ(0.0f, -13.0f, -0.1f);
  root->AddChild(IntrusivePtr<HierarchyNode>(frame.get()));
  if (category != kBodyCategory) {
    const char* head = forgender == 0 || forgender == 1 ? "/-object/dummy/male-forhair.xml"
                                                        : "/-object/dummy/female-forhair.xml";
    IntrusivePtr<SceneNode> dummy = SceneRepository::Instance().CreateNode(head, 0);
    // Without a dummy node the preview still shows the element itself.
    if (dummy != nullptr) root->AddChild(IntrusivePtr<HierarchyNode>(dummy.get()));
  }
  return root;
}

}  // namespace qlx
