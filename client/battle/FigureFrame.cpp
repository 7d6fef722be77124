/*
 * Puts one animation frame under an output node in place of what hung there before. The old
 * children go first, so a null animation or a frame that cannot be built leaves the output empty
 * rather than showing the previous frame.
 */
#include "client/battle/FigureFrame.h"

#include "engine/core/base/Singleton.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/MultiLayerAnimation.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr const char* kFigureShadowNode = "/-object/status/charshadow.xml";

}  // namespace

void RedrawFigureFrame(SceneNode& output, const IntrusivePtr<MultiLayerAnimation>& animation, int32_t frame,
                       int64_t tint, bool withShadow, uint32_t shadowColor) {
  output.RemoveAllChildren();
  const IntrusivePtr<SceneNode> node = animation ? animation->BuildFrame(frame) : nullptr;
  if (node) {
    node->SetVivid(true);
    node->SetPositionXYZ(0.0f, -45.0f, -0.1f);
    // The tint is 64 bits wide so that -1 can mean no tint while 0xFFFFFFFF, which is 4294967295
    // here, still counts as a colour.
    if (tint != -1) node->SetColorRecursive(static_cast<uint32_t>(tint), false);
    // A frame without a picture (no outfit) stays empty: a shadow alone would show as a dark bar.
    const bool drawn = node->GetChildren() && !node->GetChildren()->nodes.empty();
    if (withShadow && drawn && !Singleton<SceneRepository>::IsDestroyed()) {
      if (const IntrusivePtr<SceneNode> shadow =
              SceneRepository::Instance().CreateNode(kFigureShadowNode, 0)) {
        shadow->SetColor(shadowColor);
        node->AddChild(IntrusivePtr<HierarchyNode>(shadow.get()));
      }
    }
    output.AddChild(IntrusivePtr<HierarchyNode>(node.get()));
  }
  // Runs last because the new frame and its shadow must already hang under the output to take over
  // its layer.
  output.SetLayer(output.GetLayer(), true);
}

}  // namespace qlx
