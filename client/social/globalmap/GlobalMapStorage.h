#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"
#include "game/battle/SeededRandom.h"

namespace qlx {

class GlobalMapCell;
class GlobalMapLandscape;
class GlobalMapTerrain;
class Player;
class SceneNode;
class XMLElement;

// The global map of the locations file: its size, tile kinds, cells and route obstacles, and the
// building of its isometric picture.
class GlobalMapStorage {
 public:
  // The obstacle value of a blocked cell.
  static constexpr int32_t kBlocked = 999999999;
  // Larger first layers would wrap the 16-bit size.
  static constexpr int32_t kMaxSide = 32767;
  // Every picture starts from this seed.
  static constexpr uint32_t kPictureSeed = 12345;

  // The area labels of a picture by area id.
  using Labels = std::map<int16_t, IntrusivePtr<SceneNode>>;

  static GlobalMapStorage& Instance() { return Singleton<GlobalMapStorage>::Instance(); }

  GlobalMapStorage();
  ~GlobalMapStorage();
  GlobalMapStorage(const GlobalMapStorage&) = delete;
  GlobalMapStorage& operator=(const GlobalMapStorage&) = delete;

  // Replaces the whole content with the "globalmap" element's; null leaves the storage empty.
  void Load(const IntrusivePtr<XMLElement>& element);

  bool IsInside(CellPoint cell) const {
    return cell.x >= 0 && cell.x < width_ && cell.y >= 0 && cell.y < height_;
  }
  // "-1"/"-2" for open and deep water, else the 3 × 3 land pattern ("1" land inside the map, "0" else);
  // "" outside Load, where the land classes are gone.
  std::string CellSignature(CellPoint cell) const;
  // The first landscape in file order that matches the signature; null when none does.
  IntrusivePtr<GlobalMapLandscape> FindLandscape(std::string_view signature) const;
  // The route over the obstacles without diagonal steps beside blocked cells; empty when none.
  std::vector<CellPoint> FindRoute(CellPoint from, CellPoint to) const;

  // The picture of every cell plus a border of sea; the viewer of the lock labels is the signed-in
  // player.
  IntrusivePtr<SceneNode> BuildMapNode(int16_t border, Labels& labels);
  // The same for a given viewer; without one no label carries the lock.
  IntrusivePtr<SceneNode> BuildMapNode(int16_t border, Labels& labels, const IntrusivePtr<Player>& viewer);
  // One cell's node, also for cells outside the map (deep water).
  IntrusivePtr<SceneNode> BuildCellNode(CellPoint cell, Labels& labels);
  IntrusivePtr<SceneNode> BuildCellNode(CellPoint cell, Labels& labels, const IntrusivePtr<Player>& viewer);

  int16_t GetWidth() const { return width_; }
  int16_t GetHeight() const { return height_; }
  // Null before a map is loaded.
  const IntrusivePtr<Matrix<IntrusivePtr<GlobalMapCell>>>& GetCells() const { return cells_; }
  const IntrusivePtr<Matrix<int>>& GetObstacles() const { return obstacles_; }
  SeededRandom& GetRandom() { return random_; }
  const std::map<signed char, IntrusivePtr<GlobalMapTerrain>>& GetTerrains() const { return terrains_; }
  const std::vector<IntrusivePtr<GlobalMapLandscape>>& GetLandscapes() const { return landscapes_; }

 private:
  // Child readers of the "globalmap" element; they run during Load only.
  void ReadTerrain(const IntrusivePtr<XMLElement>& element);
  void ReadLayer(std::string_view text);
  // Sizes the map from the first layer and classifies its water; a refused layer leaves the map empty.
  void CreateMatrices(const std::vector<std::string_view>& rows);
  void ClassifyWater();
  // Applies one layer's rows to the cells and obstacles.
  void WalkLayer(const std::vector<std::string_view>& rows);
  // Adds the picked variant of a kind, if it has any, lowered by dz.
  template <typename Kind>
  void AddTile(const IntrusivePtr<Kind>& kind, float dz, SceneNode& root);
  void AddArea(CellPoint cell, Labels& labels, const IntrusivePtr<Player>& viewer, SceneNode& root) const;

  int16_t width_ = 0;
  int16_t height_ = 0;
  IntrusivePtr<Matrix<int>> obstacles_;
  IntrusivePtr<Matrix<int>> land_;
  SeededRandom random_;
  IntrusivePtr<Matrix<IntrusivePtr<GlobalMapCell>>> cells_;
  std::map<signed char, IntrusivePtr<GlobalMapTerrain>> terrains_;
  std::vector<IntrusivePtr<GlobalMapLandscape>> landscapes_;
  int32_t layer_ = 0;
};

}  // namespace qlx
