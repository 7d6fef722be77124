/*
 * Turns the text layers of a "globalmap" element into a grid of cells and route obstacles, and
 * builds the isometric picture from that grid. Load collects terrains and landscapes; the first
 * layer fixes the size and the land and water classes, and WalkLayer then looks up the kinds for
 * each cell of a layer, so kinds have to be read before the layers that use them. The land classes
 * live only while Load runs. Building a picture walks the finished cells, draws tile variants with
 * the shared random_ and puts the label nodes of the areas it meets into the caller's map.
 */
#include "client/social/globalmap/GlobalMapStorage.h"

#include <algorithm>
#include <string>

#include "client/net/GameClient.h"
#include "client/social/globalmap/GlobalMapCell.h"
#include "client/social/globalmap/GlobalMapLabelText.h"
#include "client/social/globalmap/GlobalMapLandscape.h"
#include "client/social/globalmap/GlobalMapTerrain.h"
#include "client/social/globalmap/GlobalMapTile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/battle/RouteManager.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"

namespace qlx {

namespace {

// Rows shorter than this are dropped from the start and the end of a layer.
constexpr size_t kMinMapRowLength = 3;
// Water classes by the distance to the nearest land cell within kWaterReachCells cells.
constexpr int32_t kWaterReachCells = 5;
// The class 0 has no name here: it is water close to land, which is described by its land pattern
// instead of a number.
constexpr int32_t kLandClass = 1;
constexpr int32_t kOpenWaterClass = -1;
constexpr int32_t kDeepWaterClass = -2;
constexpr char kWaterSign = '.';

// These amounts are subtracted from z to keep the parts of one cell apart. They are large beside
// the step of about 22 by which BuildMapNode moves z from one cell to the next, except for the
// landscape's 1.
constexpr float kAreaDepth = 21000.0f;
constexpr float kLandscapeDepth = 1.0f;
constexpr float kTerrain1Depth = 10000.0f;
constexpr float kTerrain2Depth = 20000.0f;
constexpr float kLabelZ = -10000.0f;
constexpr float kLabelCentreY = 15.0f;
constexpr uint32_t kLabelColour = 0xFFFFFFFFu;
constexpr int32_t kLabelSecondColour = -1;
constexpr uint32_t kLabelShadow = 0xFF000000u;

// The layer's text as rows: "\r\n", "\n\r" and "\r" end a row as "\n" does; short rows at either end
// are dropped.
std::vector<std::string_view> SplitRows(std::string_view text) {
  // The rows are views into text, so they stay valid only as long as its buffer does.
  std::vector<std::string_view> rows;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    rows.push_back(text.substr(start, i - start));
    // Two different break characters in a row count as one break, two equal ones as two: "\n\n"
    // leaves an empty row, which is kept when it lies inside the layer.
    const char pair = c == '\n' ? '\r' : '\n';
    i += (i + 1 < text.size() && text[i + 1] == pair) ? 2 : 1;
    start = i;
  }
  // The rest after the last break is a row too, so there is at least one; a final break just adds
  // an empty row that the trimming removes.
  rows.push_back(text.substr(start));
  const auto isShort = [](std::string_view row) { return row.size() < kMinMapRowLength; };
  const auto first = std::find_if_not(rows.begin(), rows.end(), isShort);
  const auto last = std::find_if_not(rows.rbegin(), rows.rend(), isShort).base();
  // When all rows are short, first is the end and last the beginning, which would be no valid
  // range for the constructor below.
  if (first >= last) return {};
  return std::vector<std::string_view>(first, last);
}

// The character of cell (x, y); water beyond a row's end or the layer's last row.
char SignAt(const std::vector<std::string_view>& rows, int32_t x, int32_t y) {
  // The cast turns a negative index into a huge one, so cells above or left of the layer read as
  // water too.
  if (static_cast<size_t>(y) >= rows.size()) return kWaterSign;
  const std::string_view row = rows[static_cast<size_t>(y)];
  return static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : kWaterSign;
}

}  // namespace

GlobalMapStorage::GlobalMapStorage() = default;
GlobalMapStorage::~GlobalMapStorage() = default;

void GlobalMapStorage::Load(const IntrusivePtr<XMLElement>& element) {
  // Everything is cleared before the null check, so nothing of the previous map survives a failed
  // load. The random_ member is left alone because BuildMapNode seeds it itself.
  obstacles_ = nullptr;
  land_ = nullptr;
  cells_ = nullptr;
  width_ = 0;
  height_ = 0;
  terrains_.clear();
  landscapes_.clear();
  layer_ = 0;
  if (!element) {
    LogLine(LogLevel::Error) << "GlobalMapStorage::Load: no globalmap element";
    return;
  }
  using S = GlobalMapStorage;
  using Value = XMLKeyValue;
  static const XMLKeyTable<S> keys = {
      {"terrain", [](S& s, const Value& v) { s.ReadTerrain(v.element); }},
      {"landscape",
       [](S& s, const Value& v) { s.landscapes_.push_back(MakeIntrusive<GlobalMapLandscape>(v.element)); }},
      {"map", [](S& s, const Value& v) { s.ReadLayer(v.text); }},
  };
  keys.Read(*this, *element);
  if (layer_ == 0) LogLine(LogLevel::Warning) << "GlobalMapStorage: no map found";
  // The cells keep the landscapes they were matched with, so the classes have no use once the last
  // layer is read.
  land_ = nullptr;
}

void GlobalMapStorage::ReadTerrain(const IntrusivePtr<XMLElement>& element) {
  auto terrain = MakeIntrusive<GlobalMapTerrain>(element);
  if (!terrain->IsValid()) {
    LogLine(LogLevel::Error) << "GlobalMapStorage: invalid terrain found!";
    return;
  }
  // A later terrain with the same sign replaces the earlier one. The signed key, used again for
  // the lookup in WalkLayer, gives the same order and match whether or not char is signed.
  terrains_[static_cast<signed char>(terrain->sign)] = terrain;
}

void GlobalMapStorage::ReadLayer(std::string_view text) {
  // Counted before anything can fail, so a refused first layer still uses up number 1 and a later
  // one cannot size the map in its place.
  ++layer_;
  const std::vector<std::string_view> rows = SplitRows(text);
  if (layer_ == 1) CreateMatrices(rows);
  // After a refused first layer the map stays empty.
  if (cells_) WalkLayer(rows);
}

void GlobalMapStorage::CreateMatrices(const std::vector<std::string_view>& rows) {
  if (rows.empty()) {
    LogLine(LogLevel::Error) << "GlobalMapStorage: map without rows";
    return;
  }
  // The first kept row alone sets the width, at least three after the trimming; rows of other
  // lengths only cause a warning in WalkLayer.
  const size_t width = rows.front().size();
  const size_t height = rows.size();
  if (width > static_cast<size_t>(kMaxSide) || height > static_cast<size_t>(kMaxSide)) {
    LogLine(LogLevel::Error) << "GlobalMapStorage: map too large: " << width << "x" << height;
    return;
  }
  width_ = static_cast<int16_t>(width);
  height_ = static_cast<int16_t>(height);
  LogLine(LogLevel::Info) << "GlobalMapStorage size: " << width_ << "x" << height_;
  // ClassifyWater takes 0 as water not yet classified, so the matrix has to start filled with
  // zeros.
  land_ = MakeIntrusive<Matrix<int>>(width_, height_);
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      if (SignAt(rows, x, y) != kWaterSign) land_->At(x, y) = kLandClass;
    }
  }
  // All land must be marked first, because a water cell looks for land on every side, including
  // rows below it.
  ClassifyWater();
  obstacles_ = MakeIntrusive<Matrix<int>>(width_, height_);
  // ReadLayer takes a non-null cells_ as the sign that the first layer was accepted, so no refusal
  // may come after this.
  cells_ = MakeIntrusive<Matrix<IntrusivePtr<GlobalMapCell>>>(width_, height_);
}

void GlobalMapStorage::ClassifyWater() {
  // Squared distances: 4 cells is 16, 2.5 cells lies between 6 and 7.
  constexpr int32_t kDeepSquared = 16;
  constexpr int32_t kOpenSquared = 7;
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      if (land_->At(x, y) != 0) continue;
      // Starting at the deep limit makes water without land in reach deep. Land 3 cells east gives
      // 9, open water; 2 east and 1 south gives 5, so the cell stays 0; 3 east and 3 south would
      // be 18, the limit holds at 16, and the cell is deep.
      int32_t nearest = kDeepSquared;
      for (int32_t dy = -kWaterReachCells; dy <= kWaterReachCells; ++dy) {
        for (int32_t dx = -kWaterReachCells; dx <= kWaterReachCells; ++dx) {
          if (land_->IsInside(x + dx, y + dy) && land_->At(x + dx, y + dy) == kLandClass)
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
      }
      if (nearest >= kDeepSquared) {
        // Changing the matrix during the scan does not disturb later cells, since their search
        // looks for kLandClass alone.
        land_->At(x, y) = kDeepWaterClass;
      } else if (nearest >= kOpenSquared) {
        land_->At(x, y) = kOpenWaterClass;
      }
    }
  }
}

void GlobalMapStorage::WalkLayer(const std::vector<std::string_view>& rows) {
  const auto uneven = [this](std::string_view row) { return row.size() != static_cast<size_t>(width_); };
  if (rows.size() != static_cast<size_t>(height_) || std::any_of(rows.begin(), rows.end(), uneven)) {
    LogLine(LogLevel::Warning) << "GlobalMapStorage: layer " << layer_ << " is not " << width_ << "x"
                               << height_ << ": missing cells read as water, extra ones ignored";
  }
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      const char sign = SignAt(rows, x, y);
      IntrusivePtr<GlobalMapCell>& cell = cells_->At(x, y);
      // The first layer creates the cells; later layers add to the same objects.
      if (!cell) cell = MakeIntrusive<GlobalMapCell>();
      IntrusivePtr<GlobalMapTerrain> terrain;
      // A sign without a terrain leaves the pointer null, and the cell still gets its landscape.
      // Only the water sign may lack a terrain without a warning.
      if (const auto found = terrains_.find(static_cast<signed char>(sign)); found != terrains_.end()) {
        terrain = found->second;
      } else if (sign != kWaterSign) {
        LogLine(LogLevel::Warning) << "GlobalMapStorage: invalid sign found at: " << x << ", " << y;
      }
      const CellPoint point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
      const std::string signature = CellSignature(point);
      cell->landscape = FindLandscape(signature);
      if (!cell->landscape) {
        LogLine(LogLevel::Warning) << "GlobalMapStorage: unknown landscape found at: " << x << ", " << y
                                   << ", signature = " << signature;
      }
      // Blocking adds up over the layers: no later layer clears a cell again. The water sign
      // blocks in the first layer only, as in the second it just means that nothing lies on top.
      if ((terrain && terrain->obstacle) || (layer_ == 1 && sign == kWaterSign))
        obstacles_->At(x, y) = kBlocked;
      // Layers from the third on store no terrain, but their obstacles still count.
      if (layer_ == 1) cell->terrain1 = terrain;
      if (layer_ == 2) cell->terrain2 = terrain;
    }
  }
}

std::string GlobalMapStorage::CellSignature(CellPoint cell) const {
  if (!land_ || !IsInside(cell)) return {};
  const int32_t value = land_->At(cell.x, cell.y);
  if (value < 0) return std::to_string(value);
  // The pattern runs row by row from y - 1 to y + 1 and from x - 1 to x + 1 within a row. Water
  // whose only land neighbour is at x + 1 gives "000001000", and a single land cell gives
  // "000010000".
  std::string signature;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t x = cell.x + dx;
      const int32_t y = cell.y + dy;
      signature += land_->IsInside(x, y) && land_->At(x, y) == kLandClass ? '1' : '0';
    }
  }
  return signature;
}

IntrusivePtr<GlobalMapLandscape> GlobalMapStorage::FindLandscape(std::string_view signature) const {
  for (const auto& landscape : landscapes_) {
    if (landscape->Matches(signature)) return landscape;
  }
  return nullptr;
}

std::vector<CellPoint> GlobalMapStorage::FindRoute(CellPoint from, CellPoint to) const {
  if (!obstacles_) return {};
  return RouteManager(obstacles_, from).BuildRoute(to, false);
}

IntrusivePtr<SceneNode> GlobalMapStorage::BuildMapNode(int16_t border, Labels& labels) {
  return BuildMapNode(border, labels, GameClient::Instance().GetPlayer());
}

IntrusivePtr<SceneNode> GlobalMapStorage::BuildMapNode(int16_t border, Labels& labels,
                                                       const IntrusivePtr<Player>& viewer) {
  // Reseeding makes repeated builds of the same map pick the same variants. The picks also depend
  // on the order of the loops below, because each tile takes the next number.
  random_.Seed(kPictureSeed);
  auto root = MakeIntrusive<SceneNode>();
  for (int32_t y = -border; y < height_ + border; ++y) {
    for (int32_t x = -border; x < width_ + border; ++x) {
      if (!(x >= 0 && x < width_) && !(y > 0 && y < height_)) continue;
      IntrusivePtr<SceneNode> node =
          BuildCellNode(CellPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}, labels, viewer);
      node->SetVivid(true);
      // The same mapping as GlobalMapView::CellToScreen: cell (2, 3) lands at px = 6 * 45 = 270
      // and py = 1 * 22 = 22.
      const float px = static_cast<float>((x + y + 1) * kGlobalMapHalfTileWidth);
      const float py = static_cast<float>((y - x) * kGlobalMapHalfTileHeight);
      // Cells with a larger py get a lower z. The small share of px separates cells of equal py,
      // by 0.09 from (x, y) to (x + 1, y + 1). Cell (2, 3) gets -10022.27.
      node->SetPositionXYZ(px, py, -10000.0f - (px * 0.001f + py));
      root->AddChild(node);
    }
  }
  return root;
}

IntrusivePtr<SceneNode> GlobalMapStorage::BuildCellNode(CellPoint cell, Labels& labels) {
  return BuildCellNode(cell, labels, GameClient::Instance().GetPlayer());
}

IntrusivePtr<SceneNode> GlobalMapStorage::BuildCellNode(CellPoint cell, Labels& labels,
                                                        const IntrusivePtr<Player>& viewer) {
  auto root = MakeIntrusive<SceneNode>();
  IntrusivePtr<GlobalMapCell> kinds;
  // Stays null for a border cell and before a map is loaded; both are then drawn as deep water.
  if (cells_ && IsInside(cell)) kinds = cells_->AtCell(cell);
  AddArea(cell, labels, viewer, *root);
  if (kinds) {
    AddTile(kinds->landscape, kLandscapeDepth, *root);
    AddTile(kinds->terrain1, kTerrain1Depth, *root);
    AddTile(kinds->terrain2, kTerrain2Depth, *root);
  } else {
    AddTile(FindLandscape("-2"), kLandscapeDepth, *root);
  }
  return root;
}

template <typename Kind>
void GlobalMapStorage::AddTile(const IntrusivePtr<Kind>& kind, float dz, SceneNode& root) {
  if (!kind || kind->variants.IsEmpty()) return;
  // A number is drawn only for a kind that has variants, so giving an empty kind its first variant
  // shifts the later picks of the whole picture. The cast can make the number negative.
  IntrusivePtr<SceneNode> node = kind->PickNode(static_cast<int32_t>(random_.Next()));
  // The offset is added to the variant's own position, so a shift given in its description is
  // kept.
  const Vector3f position = *node->GetPosition();
  node->SetPositionXYZ(position.x, position.y, position.z - dz);
  root.AddChild(node);
}

void GlobalMapStorage::AddArea(CellPoint cell, Labels& labels, const IntrusivePtr<Player>& viewer,
                               SceneNode& root) const {
  const IntrusivePtr<LocationArea> area = LocationManager::Instance().FindByPosition(cell.x, cell.y);
  if (!area) return;
  // An area without a picture still gets a node for its label.
  IntrusivePtr<SceneNode> areaNode =
      area->node ? StaticPointerCast<SceneNode>(area->node->CloneTree(false)) : MakeIntrusive<SceneNode>();
  // Only the clone is moved. Moving the area's own node would lower it by another kAreaDepth with
  // each picture.
  const Vector3f position = *areaNode->GetPosition();
  areaNode->SetPositionXYZ(position.x, position.y, position.z - kAreaDepth);

  const std::u16string text = GlobalMapLabelText(*area, viewer);
  auto labelRoot = MakeIntrusive<SceneNode>();
  if (!text.empty()) {
    // The label hangs below a root of its own, so the root handed out in labels can be moved
    // without touching the label's alignment.
    auto label = MakeIntrusive<SceneNode>();
    BuildRichText(text, label, 0, kLabelColour, kLabelSecondColour, kLabelShadow);
    label->SetPositionXYZ(0.0f, 0.0f, kLabelZ);
    label->SetAlignedPosition(Vector2f(0.0f, kLabelCentreY), 0, 0, false);
    labelRoot->AddChild(label);
  }
  labelRoot->SetLayer(areaNode->GetLayer(), true);
  // An area without text gets an empty root here as well. An entry left from an earlier picture is
  // replaced, but entries of other areas are not removed.
  labels[static_cast<int16_t>(area->id)] = labelRoot;
  areaNode->AddChild(labelRoot);
  root.AddChild(areaNode);
}

}  // namespace qlx
