#include <optional>
#include <vector>

#include "client/battle/BattleBubble.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleTextLayers.h"
#include "client/battle/GameScreen.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector3f.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"

namespace qlx {

void GameScreen::PlaceOverControls(SceneNode& node) const {
  const Vector3f at = *node.GetPosition();
  node.SetPosition(Vector3f(at.x, at.y, kOverControlsDepth), true);
  node.SetLayer(GetLayer(), true);
}

void GameScreen::KeepTextsInside() {
  const Vector2f window(ReferenceSize::Width(), ReferenceSize::Height());
  std::vector<TextBox> boxes;
  const auto keep = [&](const IntrusivePtr<SceneNode>& holder) {
    if (!holder) return;
    if (const std::optional<TextBox> box = KeepBubbleInside(*holder, window)) boxes.push_back(*box);
  };
  if (const BattleMapView* view = Singleton<BattleMapView>::Peek()) keep(view->GetBubble());
  const BattleSession& session = BattleSession::Instance();
  if (session.unitManager) {
    for (const IntrusivePtr<GameUnit>& unit : session.unitManager->GetUnits()) {
      if (const auto* visual = unit ? dynamic_cast<const VisualUnit*>(unit->GetVisual().get()) : nullptr)
        keep(visual->GetHintBubble());
    }
  }
  for (const IntrusivePtr<SceneNode>& marker : session.containerMarkerNodes) keep(marker);
  for (const IntrusivePtr<SceneNode>& hint : beginnerHints) keep(hint);

  if (banner && !banner->IsAlive()) banner = nullptr;
  if (!banner) return;
  const Vector3f at = *banner->GetPosition();
  banner->SetPosition(Vector3f(at.x, BannerMiddleY(window, bannerSize, boxes), at.z), true);
}

}  // namespace qlx
