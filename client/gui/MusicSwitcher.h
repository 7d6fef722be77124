#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

class SceneNode;
class SoundPlaylist;

// Keeps the background playlist and the lobby's area background across screens and switches them with
// fades; also hosts the short visual effects the game's screens share.
class MusicSwitcher {
 public:
  static MusicSwitcher& Instance() { return Singleton<MusicSwitcher>::Instance(); }
  static MusicSwitcher* Peek() { return Singleton<MusicSwitcher>::Peek(); }
  // How long an area background takes to fade in (and out).
  static constexpr int64_t kAreaFadeMs = 1200;

  MusicSwitcher();
  ~MusicSwitcher();
  MusicSwitcher(const MusicSwitcher&) = delete;
  MusicSwitcher& operator=(const MusicSwitcher&) = delete;

  // Makes the registered playlist of that path the background music: a 3000 ms cross-fade while the
  // application is active, else the old one stops with its own fade. False, changing nothing, for an
  // unknown name or the current playlist.
  bool SwitchMusic(const std::string& name);
  // Fades the current background out over 1200 ms (area < 0: removes it at once) and, for area ≥ 0,
  // fades in "/-object/area-bg/NNN.xml" (with its "-fog" child when asked) on the layer.
  void ShowAreaBackground(int32_t layer, int16_t area, bool withFog);

  // A copy of the node rises 70 pixels, triples in size and fades out over 800 ms. Nothing for null.
  void ShowFlyingNode(const IntrusivePtr<SceneNode>& node);
  // The text fades in at the position, rises on the game timer and fades out after 1.5 s; the node is
  // returned so that its caller may end it early.
  IntrusivePtr<SceneNode> ShowFloatingText(const Vector3f& position, const std::u16string& text);
  // A hint box with a tail pointing at the anchor (the node's origin): placement 0 above, 1 below,
  // 2 right, 3 left; for 0 and 1 a positive side shifts the box left, a negative one right. Any other
  // placement (kBubbleAlone) gives the box alone, centred on the anchor, without a tail. The caller places
  // and registers the node.
  static constexpr int32_t kBubbleAlone = -1;
  IntrusivePtr<SceneNode> MakeTextBubble(const std::u16string& text, int32_t placement, int32_t side,
                                         bool animate);

  const IntrusivePtr<SoundPlaylist>& GetCurrentPlaylist() const { return currentPlaylist_; }
  const IntrusivePtr<SceneNode>& GetAreaBackground() const { return areaBackground_; }

 private:
  IntrusivePtr<SceneNode> areaBackground_;
  IntrusivePtr<SoundPlaylist> currentPlaylist_;
};

}  // namespace qlx
