#pragma once

#include <list>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;

// The rising stack of effects over one cell: new effects show at the base point and push older ones up.
class CellEffectRoot : public Counted {
 public:
  // The stack's node hangs 70 pixels above the cell on the view's root and rises 20 pixels a second.
  explicit CellEffectRoot(CellPoint cell);
  ~CellEffectRoot() override;
  CellEffectRoot(const CellEffectRoot&) = delete;
  CellEffectRoot& operator=(const CellEffectRoot&) = delete;

  // Puts the effect at the bottom of the stack, raising the earlier ones by its height + 10.
  void Push(const IntrusivePtr<SceneNode>& effect);
  // False without a node or when no child of the node is alive.
  bool HasLiveChildren() const;

  CellPoint GetCell() const { return cell_; }
  const IntrusivePtr<SceneNode>& GetNode() const { return node_; }
  Vector2f GetBasePosition() const { return basePosition_; }

 private:
  CellPoint cell_;
  IntrusivePtr<SceneNode> node_;
  Vector2f basePosition_;
};

// The effect stacks of all cells, in creation order.
class CellEffectManager : public Counted {
 public:
  // The cell's stack; a new one when there is none and create is set, else null.
  IntrusivePtr<CellEffectRoot> Find(CellPoint cell, bool create);
  void Add(CellPoint cell, const IntrusivePtr<SceneNode>& effect);
  // Removes the first stack without live effects; at most one per call.
  void Update();
  // Releases every stack.
  void Clear() { roots_.clear(); }
  size_t Count() const { return roots_.size(); }

 private:
  std::list<IntrusivePtr<CellEffectRoot>> roots_;
};

}  // namespace qlx
