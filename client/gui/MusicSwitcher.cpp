/*
 * Switches background music and area backgrounds, and builds short-lived effect nodes. Only the
 * current playlist and the current background are remembered between calls; each is replaced when
 * its successor starts, while the old one fades by itself. The effects are scene nodes driven by
 * keyframes at absolute times on the node's own clock. The flying node, the floating text and the
 * background are registered with the node graph here, whereas a text bubble is handed back
 * unregistered.
 */
#include "client/gui/MusicSwitcher.h"

#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/HintNode.h"

namespace qlx {

namespace {

constexpr int32_t kCrossFadeMs = 3000;
constexpr uint32_t kClearWhite = 0x00FFFFFFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int64_t kFlyMs = 800;
constexpr float kFlyRise = 70.0f;
// Fade times count from the text's creation: it is opaque from 150 to 1400 ms and gone at 1500.
constexpr int64_t kFloatFadeInMs = 150;
constexpr int64_t kFloatFadeOutMs = 1400;
constexpr int64_t kFloatLifeMs = 1500;
constexpr int32_t kFloatLayer = 50;
constexpr float kBubbleGap = 37.0f;
constexpr float kTailHalf = 12.0f;
constexpr float kTailTip = 25.0f;
constexpr uint32_t kTailColor = 0xAA000000u;
constexpr int32_t kBubbleLayer = 20;
constexpr int64_t kBubblePopMs = 200;

IntrusivePtr<Keyframe> ColorKeyframe(int64_t time, uint32_t colour) {
  auto keyframe = MakeIntrusive<Keyframe>(time);
  keyframe->SetColor(colour);
  return keyframe;
}

}  // namespace

MusicSwitcher::MusicSwitcher() = default;

MusicSwitcher::~MusicSwitcher() {
  currentPlaylist_.reset();
  areaBackground_.reset();
}

bool MusicSwitcher::SwitchMusic(const std::string& name) {
  SoundManager* sounds = SoundManager::Peek();
  // Without a sound manager the call changes nothing and reports false.
  if (sounds == nullptr) return false;
  const IntrusivePtr<SoundPlaylist> next = sounds->find_playlist(name);
  // Compares the playlist objects, so asking again for the music already playing does not restart
  // it.
  if (!next || next == currentPlaylist_) return false;
  if (currentPlaylist_) {
    if (Core::Instance().IsActive()) {
      SwitchPlaylist(currentPlaylist_, next, kCrossFadeMs);
    } else {
      currentPlaylist_->stop_current();
    }
  }
  // Reached on both paths and also when nothing played before; the current playlist is replaced
  // only after the old one was told to fade or stop.
  next->play_next();
  currentPlaylist_ = next;
  return true;
}

void MusicSwitcher::ShowAreaBackground(int32_t layer, int16_t area, bool withFog) {
  // The member is emptied first, so it stays null when the area is negative or its scene cannot be
  // created, and never refers to a background that is fading out.
  if (const IntrusivePtr<SceneNode> old = std::exchange(areaBackground_, nullptr)) {
    // Drops a fade-in that may still be running, which would otherwise compete with the fade-out
    // added below.
    old->ClearKeyframes();
    if (area < 0) {
      old->Expire(true);
    } else {
      old->AddKeyframe(ColorKeyframe(old->Now() + kAreaFadeMs, kClearWhite));
      // The lifetime equals the fade, so the node ends just as it turns fully transparent.
      old->SetLifetime(kAreaFadeMs);
    }
  }
  if (area < 0) return;
  SceneRepository& repository = SceneRepository::Instance();
  const IntrusivePtr<SceneNode> node =
      repository.CreateNode(FormatText("/-object/area-bg/%03d.xml", {area}), 0);
  if (!node) return;
  areaBackground_ = node;
  if (withFog) {
    // The fog is optional: if its scene is missing, the background is shown without it.
    if (const IntrusivePtr<SceneNode> fog =
            repository.CreateNode(FormatText("/-object/area-bg/%03d-fog.xml", {area}), 0))
      node->AddChild(fog);
  }
  node->SetLayer(layer, true);
  // Starts invisible and fades in over the same 1200 ms in which the old background fades out, so
  // the two overlap.
  node->SetAlpha(0);
  node->AddKeyframe(ColorKeyframe(node->Now() + kAreaFadeMs, kWhite));
  NodeGraphRegistry::Get().Register(node.get(), true, true);
}

void MusicSwitcher::ShowFlyingNode(const IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  // Works on a clone, so the caller's node keeps its place, colour and lifetime.
  const auto copy = StaticPointerCast<SceneNode>(node->CloneTree(false));
  if (!copy) return;
  // The clone is registered on its own, outside the original's parents, so it needs the world
  // position to start where the original is seen.
  const Vector3f world = *node->GetWorldPosition();
  copy->SetPosition(Vector3f(world.x, world.y, world.z - 0.001f), true);
  copy->SetMaterial(1, true);
  copy->SetAlpha(170);
  auto keyframe = ColorKeyframe(copy->Now() + kFlyMs, kClearWhite);
  keyframe->SetUniformScale(3.0f);
  // Smaller y is higher on the screen, so subtracting makes the copy rise.
  keyframe->SetPosition(Vector3f(world.x, world.y - kFlyRise, world.z));
  copy->AddKeyframe(keyframe);
  copy->SetLifetime(kFlyMs);
  NodeGraphRegistry::Get().Register(copy.get(), true, true);
}

IntrusivePtr<SceneNode> MusicSwitcher::ShowFloatingText(const Vector3f& position,
                                                        const std::u16string& text) {
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(text, node, 1, kWhite, -1, 0xFF000000u);
  node->SetPosition(position, false);
  // Centred on the position.
  node->SetAlignedPosition(Vector2f(position.x, position.y), 0, 0, true);
  // Has to come before Now() is read below: the keyframe times must be on the clock the node will
  // run by.
  node->SetTimer(Core::Instance().GetGameTimer(), true, true);
  node->SetLayer(kFloatLayer, true);
  node->SetLifetime(kFloatLifeMs);
  node->SetVelocity(Vector3f(0.0f, -30.0f, 0.0f));
  node->SetAlpha(0);
  const int64_t now = node->Now();
  node->AddKeyframe(ColorKeyframe(now + kFloatFadeInMs, kWhite));
  // Repeats white to hold the text opaque; without this keyframe it would start fading at 150 ms.
  node->AddKeyframe(ColorKeyframe(now + kFloatFadeOutMs, kWhite));
  node->AddKeyframe(ColorKeyframe(now + kFloatLifeMs, kClearWhite));
  NodeGraphRegistry::Get().Register(node.get(), true, true);
  return node;
}

IntrusivePtr<SceneNode> MusicSwitcher::MakeTextBubble(const std::u16string& text, int32_t placement,
                                                      int32_t side, bool animate) {
  auto bubble = MakeIntrusive<SceneNode>();
  Vector2f size;
  const IntrusivePtr<SceneNode> box = CreateHintNode(text, size, 0);
  // With no box the caller still gets a node, only an empty one, not null.
  if (!box) return bubble;
  const float w = size.x;
  const float h = size.y;
  // Starts from the box's own position and shifts it by placement; the result becomes the bubble's
  // position, and box and tail hang below it as children.
  Vector3f at = *box->GetPosition();
  at.z = -1.0f;
  auto tail = MakeIntrusive<SceneNode>();
  VisualProperties looks(1.0f, 1.0f, -1.0f, -1.0f);
  looks.SetColor(kTailColor);
  // Corners in colour order: top left, top right, bottom right, bottom left.
  auto corners = [&looks](Vector2f a, Vector2f b, Vector2f c, Vector2f d) {
    looks.vertex[0] = a;
    looks.vertex[1] = b;
    looks.vertex[2] = c;
    looks.vertex[3] = d;
  };
  // Each tail is a triangle made from a quad by letting two corners coincide at the tip. Its base
  // is 24 across and its tip lies 12 from the base, the difference between 37 and 25.
  switch (placement) {
    case 0:
      at.x -= w / 2.0f;
      // A box 200 wide and 60 high moves by -100 in x and -97 in y, its height plus the gap.
      at.y -= h + kBubbleGap;
      corners({-kTailHalf, h / 2.0f - kBubbleGap}, {kTailHalf, h / 2.0f - kBubbleGap},
              {0.0f, h / 2.0f - kTailTip}, {0.0f, h / 2.0f - kTailTip});
      break;
    case 1:
      at.x -= w / 2.0f;
      at.y += kBubbleGap;
      corners({-kTailHalf, kBubbleGap - h / 2.0f}, {kTailHalf, kBubbleGap - h / 2.0f},
              {0.0f, kTailTip - h / 2.0f}, {0.0f, kTailTip - h / 2.0f});
      break;
    case 2:
      at.x += kBubbleGap;
      at.y -= h / 2.0f;
      // For the sideways tails the first two corners form the tip, for the vertical ones the last
      // two.
      corners({kTailTip - w / 2.0f, 0.0f}, {kTailTip - w / 2.0f, 0.0f}, {kBubbleGap - w / 2.0f, -kTailHalf},
              {kBubbleGap - w / 2.0f, kTailHalf});
      break;
    case 3:
      at.x -= w + kBubbleGap;
      at.y -= h / 2.0f;
      corners({w / 2.0f - kTailTip, 0.0f}, {w / 2.0f - kTailTip, 0.0f}, {w / 2.0f - kBubbleGap, kTailHalf},
              {w / 2.0f - kBubbleGap, -kTailHalf});
      break;
    default:
      at.x -= w / 2.0f;
      at.y -= h / 2.0f;
      break;
  }
  // Shifts by half the width less 12: at width 200 a side of 1 moves the bubble 88 to the left, -1
  // moves it 88 to the right.
  if ((placement == 0 || placement == 1) && side != 0)
    at.x += (side > 0 ? -1.0f : 1.0f) * (w / 2.0f - kTailHalf);
  tail->SetVisualProperties(looks);
  bubble->SetPosition(at, true);
  bubble->AddChild(box);
  // For other placements the tail never got its corners, so it is left out and released on return.
  if (placement >= 0 && placement <= 3) bubble->AddChild(tail);
  bubble->SetLayer(kBubbleLayer, true);
  if (animate) {
    bubble->SetUniformScale(0.0f);
    // Times count from this call, not from registration, so a caller that registers the bubble
    // more than 200 ms later misses the pop. It shrinks from 1.5 to full size while fading in.
    const int64_t now = bubble->Now();
    auto start = ColorKeyframe(now, kClearWhite);
    start->SetUniformScale(1.5f);
    bubble->AddKeyframe(start);
    auto end = ColorKeyframe(now + kBubblePopMs, kWhite);
    end->SetUniformScale(1.0f);
    bubble->AddKeyframe(end);
  }
  return bubble;
}

}  // namespace qlx
