#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/items/storage/GambleRules.h"
#include "client/items/storage/GambleTimeline.h"
#include "client/items/storage/StorageEditModel.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/UnitStats.h"

namespace qlx {

class GUIComponent;
class GUIGrid;
class GameContainer;
class SceneNode;
class ShopCart;
class Stuff;
class Unit;
class UnitFaceComposer;
struct StorageEditResult;

// The lobby's equipment screen: one squad unit's slots and inventory beside the account storage, edited
// in place on the game client's records. The arrangement is sent (request 209) when the screen flushes.
class UnitStorageScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "UnitStorageScreen";
  static constexpr const char* kLayout = "/-gui/unitstoragescreen.xml";
  static constexpr int32_t kInventoryKey = 23;

  explicit UnitStorageScreen(int32_t unitIndex, const std::string& layout = kLayout);
  // Flushes first.
  ~UnitStorageScreen() override;

  // The open screen, or null.
  static UnitStorageScreen* FindOpen();
  // The state kept between openings back at its start values.
  static void ResetStateForTest();
  static int32_t GetStuffCategory(const IntrusivePtr<Stuff>& item);

  // False, changing nothing, for an index outside 0..2.
  bool SelectUnit(int32_t index);
  void Rebuild();
  void ShowPage(int32_t page);
  void SetStorageFilter(int32_t category);
  void UpdateMoney();
  // Commits the working slots into the unit; with send and a change pending sends request 209.
  bool SendSlotChanges(bool send);
  // Puts the held item back and, unless no-send is set, sends pending changes.
  void FlushChanges();
  void UpdateUnitFace();
  // The containers of the game client anew (a new player record), then a rebuild.
  void Rebind();
  // Set by the battle start: a flush then sends nothing.
  void SetNoSend(bool on) { noSend_ = on; }
  bool IsNoSend() const { return noSend_; }

  void ProcessInput() override;

  // Item handling.
  void ClickCell(int32_t kind, int32_t cell);
  void MoveItem(int32_t kind, int32_t cell);
  void ReturnHeldItem();
  void SetHeldItem(const IntrusivePtr<Stuff>& item);
  bool ShowUnitSlot(int32_t slot, const IntrusivePtr<Stuff>& item);
  bool CanPutInArtSlot(const IntrusivePtr<Stuff>& item) const;
  void MoveAll(int32_t tag);
  void DropItem();
  void DropAll();
  bool BuildArtSlot(const IntrusivePtr<Stuff>& item);

  // Slot machine and presets.
  void BuildSlotMachine();
  // 1 still, 2 chasing, any other all on one frame.
  void SetLightsMode(int32_t mode);
  void SetGamblePayment(int32_t mode);
  void SpinSlotMachine();
  // Not final: a plain rebuild unless a gamble runs.
  void ShowGambleResult(bool final);
  void BuildPresetSlots();

  static void OnGridPressed(const IntrusivePtr<GUIGrid>& grid, int32_t cell);
  static void OnGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t cell);
  static void OnGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t cell);
  static void OnSlotPressed(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSlotReleased(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSlotRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnUnitIconReleased(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnUnitIconEnter(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnUnitIconLeave(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnNextUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPackButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMoveAllButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDropButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDropConfirmed(const IntrusivePtr<GUIScreen>& screen);
  static void OnUpgrade(const IntrusivePtr<GUIScreen>& screen);
  static void OnKindButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPageButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnRechargeButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPresetLoad(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPresetPopup(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPaySwitch(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnStartGambleButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // Fires a click on "startgamblebutton".
  static void OnStartGambleButton2(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // Yes-handlers of the preset questions.
  static void OnPresetSave(const IntrusivePtr<GUIScreen>& screen);
  static void PurchasePreset(const IntrusivePtr<GUIScreen>& screen);

  const StorageEditModel& GetModel() const { return model_; }
  const IntrusivePtr<GUIGrid>& GetGrid(int32_t kind) const { return grids_[kind == 1 ? 1 : 0]; }
  const IntrusivePtr<SceneNode>& GetDragIcon() const { return dragIcon_; }
  int32_t GetUnitIndex() const { return unitIndex_; }
  int32_t GetWeightLimit() const { return weightLimit_; }
  bool IsSecondPageAllowed() const { return secondPage_; }
  bool IsOverloadedShown() const { return overloadedShown_; }
  // The overlay marker of each cell of the grid as last built; -1 for none.
  const std::vector<int32_t>& GetMarkers(int32_t kind) const { return markers_[kind == 1 ? 1 : 0]; }
  static int32_t GetPage();
  static int32_t GetStorageFilter();
  static int64_t GetArtItemId();

  // Art slot and gamble page.
  void BuildArtRankGauge(int32_t rank);
  int32_t GetGambleCost() const { return gambleCost_; }
  int32_t GetCoinCount() const { return coinCount_; }
  int16_t GetArtRank() const { return artRank_; }
  // Sends the gamble line and starts the reels; false when nothing started.
  bool StartGamble();
  bool IsGambleRunning() const { return timeline_.IsRunning(); }
  int64_t GetSpinDeadline() const { return timeline_.GetDeadline(); }
  const ReelState& GetReels() const { return timeline_.GetReels(); }
  const GambleTimeline& GetTimeline() const { return timeline_; }
  const std::array<IntrusivePtr<SceneNode>, 25>& GetLights() const { return lights_; }
  // The cart of the last purchase question, or null.
  const IntrusivePtr<ShopCart>& GetPresetCart() const { return presetCart_; }
  // The rising message of the last preset load, or null after a save.
  const IntrusivePtr<SceneNode>& GetPresetMessage() const { return presetMessage_; }

 private:
  class Facts;

  static UnitStorageScreen* ScreenOf(GUIScreen* screen);
  void Apply(const StorageEditResult& result);
  void RegisterHandlers();
  void BuildFaces();
  void RebuildGrid(int32_t kind, bool& artFound);
  // The item grid kind 0 or 1 shows in the cell, or null.
  IntrusivePtr<Stuff> CellItem(int32_t kind, int32_t cell) const;
  IntrusivePtr<SceneNode> BuildItemIcon(const IntrusivePtr<Stuff>& item, const GameContainer* container,
                                        int32_t flags) const;
  void ShowSlotLooks(const IntrusivePtr<Stuff>& item);
  // Marks the grid cell the held item would be put in from where the pointer is: green where it goes,
  // red where it does not.
  void ShowDropCells();
  void ApplyRefusalPopup(const StorageEditResult& result);
  const UnitStats* PageStats() const;

  std::unique_ptr<Facts> facts_;
  StorageEditModel model_;
  std::array<IntrusivePtr<GUIGrid>, 2> grids_;
  std::array<std::vector<int32_t>, 2> markers_;
  // The item of each cell of the grid as last built.
  std::array<std::vector<IntrusivePtr<Stuff>>, 2> cellItems_;
  std::array<IntrusivePtr<UnitFaceComposer>, 3> faces_;
  std::array<IntrusivePtr<SceneNode>, 3> faceNodes_;
  std::array<bool, 3> alive_{true, true, true};
  IntrusivePtr<SceneNode> dragIcon_;
  UnitStats stats_{};
  int32_t unitIndex_ = -1;
  int32_t weightLimit_ = 0;
  int16_t playerLevel_ = 0;
  int32_t mouseX_ = 0;
  int32_t mouseY_ = 0;
  bool noSend_ = false;
  bool overloadedShown_ = false;
  bool secondPage_ = false;
  bool keyAtOpening_ = false;
  bool keyArmed_ = false;
  bool closing_ = false;
  // Art slot and gamble page.
  IntrusivePtr<Stuff> artItem_;
  int16_t artRank_ = 0;
  int32_t gambleCost_ = 0;
  int32_t coinCount_ = 0;
  GambleTimeline timeline_;
  void SetReelOffset(int32_t reel, int32_t offset);
  int32_t GetReelOffset(int32_t reel) const;
  void ShowPriceFlight();
  void ShowResultEffects(int32_t outcome);
  std::array<IntrusivePtr<SceneNode>, 25> lights_;
  // Presets.
  void LoadPreset(const IntrusivePtr<GUIComponent>& button);
  void AskPresetPurchase(const std::vector<uint16_t>& missing);
  IntrusivePtr<ShopCart> presetCart_;
  // The rising message of the last preset load, ended by a save.
  IntrusivePtr<SceneNode> presetMessage_;
};

}  // namespace qlx
