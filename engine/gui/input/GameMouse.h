#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/tasks/Task.h"

namespace qlx {

class SceneNode;
class Timer;
class XMLElement;

// The cursor the game draws: a node under a root that follows the pointer, chosen by id from the cursors
// the style repository registers, with an optional modifier node, carrying the hint node. Coordinates are
// the scene graph's centred reference coordinates.
class GameMouse : public Task {
 public:
  static constexpr int32_t kCursorLayer = 101;

  // Where the hint's corner goes relative to the pointer without a cursor of its own: below and right of
  // it, off the pointer.
  static Vector3f DefaultHintOffset() { return Vector3f(6.0f, 16.0f, 0.0f); }

  // One registered cursor; the node's origin is the hot spot.
  class CursorData : public Counted {
   public:
    // Reads a "cursor" element's "node", "hintoffset" and "modoffset" children; null gives the defaults.
    explicit CursorData(const IntrusivePtr<XMLElement>& element);
    // A deep copy of the node without emitters; null without a node.
    IntrusivePtr<SceneNode> CloneNode() const;

    IntrusivePtr<SceneNode> node;
    // Where the hint's corner goes relative to the hot spot.
    Vector3f hintOffset = DefaultHintOffset();
    // Where a modifier goes relative to the cursor node.
    Vector3f modifierOffset{16.0f, 16.0f, -1.0f};
  };

  GameMouse();
  ~GameMouse() override;

  // Follows the pointer (the finger while one is down), hides the cursor while a finger rests, rebuilds
  // the cursor node when asked and places the hint after a move.
  void Update() override;

  // False when the id is already current; an unknown id becomes current and the old look stays.
  bool SetCursor(int32_t id);
  // False when the id is already current; an unknown id means no modifier.
  bool SetCursorMod(int32_t id);
  void SetVisible(bool on);
  bool IsVisible() const { return visible_; }
  // Rebuilds the cursor node when a rebuild was asked for or force is set, and a cursor is current.
  void RefreshCursor(bool force);
  // Keeps the hint inside the reference screen and off the pointer.
  void PlaceHint();
  // Replaces the hint; without a pointer move since the last hint it shows at once. "" shows none.
  void SetHint(const std::u16string& text, int64_t delayMs);
  // Replaces the hint by a ready node (or none); its bounds become the hint size.
  void SetHintNode(const IntrusivePtr<SceneNode>& node);
  // Added to the hint's position; screens reset it.
  void SetHintAnchor(const Vector3f& anchor) { hintAnchor_ = anchor; }

  bool RegisterCursor(const IntrusivePtr<XMLElement>& element);
  bool AddCursor(int32_t id, const IntrusivePtr<CursorData>& data);
  bool RegisterCursorMod(const IntrusivePtr<XMLElement>& element);
  bool AddCursorMod(int32_t id, const IntrusivePtr<SceneNode>& node);

  static void HideSystemCursor(bool hide);
  static bool IsSystemCursorHidden();

  const IntrusivePtr<SceneNode>& GetCursorRoot() const { return cursorRoot_; }
  const IntrusivePtr<SceneNode>& GetCursorNode() const { return cursorNode_; }
  const IntrusivePtr<SceneNode>& GetHintNode() const { return hintNode_; }
  const std::u16string& GetHintText() const { return hintText_; }
  const Vector2f& GetHintSize() const { return hintSize_; }
  int32_t GetCursorId() const { return cursorId_; }
  int32_t GetCursorModId() const { return modifierId_; }
  const IntrusivePtr<CursorData>& GetCurrentCursor() const { return cursor_; }

 private:
  void RemoveHint();

  IntrusivePtr<Timer> clock_;
  bool restHidden_ = false;
  bool visible_ = true;
  bool refreshNeeded_ = true;
  int32_t cursorId_ = 0;
  IntrusivePtr<CursorData> cursor_;
  IntrusivePtr<SceneNode> modifier_;
  int32_t modifierId_ = -1;
  std::u16string hintText_;
  Vector3f hintAnchor_;
  IntrusivePtr<SceneNode> cursorRoot_;
  IntrusivePtr<SceneNode> cursorNode_;
  IntrusivePtr<SceneNode> hintNode_;
  Vector2i lastHintPosition_{-1000, -1000};
  Vector2f hintSize_;
  std::map<int32_t, IntrusivePtr<CursorData>> cursors_;
  std::map<int32_t, IntrusivePtr<SceneNode>> modifiers_;
  // The system-cursor setting seen at the last update; unset before the first.
  bool systemCursorSeen_ = false;
  bool lastSystemCursor_ = false;
};

}  // namespace qlx
