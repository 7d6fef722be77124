#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/items/perks/PerkEditRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/StatManager.h"
#include "game/model/UnitStats.h"

namespace qlx {

class ExpirienceGauge;
class GameContainer;
class GUIGrid;
class Player;
class PlayerCardData;
class UnitFaceComposer;
class Unit;

// Spending the skill and perk points of the squad's three units. Edits change the shown unit's record in
// place and are compared with the base record taken when the unit was selected; a commit sends the
// whole record. Another player's units (from a player card) are shown read-only unless the signed-in
// player is an administrator.
class UnitPercScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "UnitPercScreen";
  static constexpr const char* kLayout = "/-gui/unitpercscreen.xml";
  static constexpr int16_t kUnitDataCommand = 110;
  static constexpr uint16_t kAdminFlag = 0x80;
  static constexpr int32_t kBackSkillAbility = 5;
  static constexpr int32_t kBackPerkAbility = 6;
  static constexpr int32_t kDropSkillsAbility = 13;
  static constexpr int32_t kReloadedIndex = 4;

  // unitIndex −1 lets the screen choose; other null shows the own squad.
  UnitPercScreen(int32_t unitIndex, const PlayerCardData* other, const std::string& layout = kLayout);
  ~UnitPercScreen() override;

  // The help popup once per nickname.
  void ProcessInput() override;
  // A screen without its layout closes at its first frame.
  void Update() override;

  void ReloadPlayer();
  void SelectUnit(int32_t index);
  bool RequestUnit(int32_t index);
  bool HasChanges() const;
  void RevertChanges();
  bool SendStats();
  void ConfirmUnitChange();
  void BuildPanels();
  void AddPerk(uint16_t perkId);
  // A row label under the panel, with the parameter's name label in front.
  IntrusivePtr<GUIComponent> CreateStatRow(const std::string& name, const IntrusivePtr<GUIComponent>& panel,
                                           int32_t font);
  std::u16string BuildLossText(uint16_t perkId, int32_t skillIndex) const;
  void BuildFeatureGrid(const std::vector<StatManager::PerkGroup>& features);
  void BuildPerkInfo(uint16_t perkId);
  void UpdateDelPerkButton();
  // The rules over the shown unit as it is now.
  PerkEditRules MakeRules() const;

  // Handlers.
  static void OnDropSkillsButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnIncSkill(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDecSkill(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnFeatureSelect(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnNextUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnAddPerkButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDelPerkButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnFaceClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPerkChosen(uint16_t perkId);
  static void CommitAndSwitchUnit(const IntrusivePtr<GUIScreen>& screen);
  static void SendDropSkill(const IntrusivePtr<GUIScreen>& screen);

  // Entry points from outside the screen.
  // The lobby's skills button: the own squad, unless the client is busy.
  static void OpenOwn();
  // The player card's skill button: only for an administrator.
  static bool OpenForeign(const PlayerCardData& card);
  // Commands 105 (−1) and 110 (the received slot).
  static void Reload(int32_t unitToSelect);
  static void RevertAndClose();
  static IntrusivePtr<UnitPercScreen> FindOpen();

  // The slot to show after the change confirmation; −1 closes.
  static int32_t GetPendingUnitIndex();
  static void ResetForTest();

  int32_t GetCurrentUnitIndex() const { return currentUnit_; }
  const StatManager& GetBaseRecord() const { return *baseRecord_; }
  const PerkEditCounters& GetCounters() const { return counters_; }
  const IntrusivePtr<Player>& GetShownPlayer() const { return player_; }
  IntrusivePtr<Unit> GetUnit(int32_t slot) const;
  const IntrusivePtr<GUIGrid>& GetFeatureGrid() const { return featureGrid_; }
  const IntrusivePtr<ExpirienceGauge>& GetGauge() const { return gauge_; }
  bool IsForeign() const { return foreign_; }
  bool IsAdmin() const { return isAdmin_; }

 private:
  int16_t Level() const;
  StatManager* ShownRecord() const;
  IntrusivePtr<GameContainer> ShownContainer() const;
  std::vector<uint16_t> ImplantItemPerks() const;
  void BuildFaces();
  void BuildSkillRows();
  void ApplyDropSkillsButton();
  void ApplyRows(const PerkEditRules& rules);
  void CloseFromUpdate();

  int32_t currentUnit_ = -1;
  IntrusivePtr<StatManager> baseRecord_;
  UnitStats baseStats_{};
  PerkEditCounters counters_;
  IntrusivePtr<GUIComponent> unitSelector_;
  IntrusivePtr<GUIComponent> dropSkillsButton_;
  IntrusivePtr<GUIComponent> perkInfoPanel_;
  IntrusivePtr<GUIComponent> okButton_;
  IntrusivePtr<GUIComponent> closeButton_;
  std::array<IntrusivePtr<GUIComponent>, 18> statRows_;
  std::array<IntrusivePtr<GUIComponent>, 12> skillRows_;
  IntrusivePtr<GUIGrid> featureGrid_;
  IntrusivePtr<GUIComponent> addPerkButton_;
  IntrusivePtr<GUIComponent> delPerkButton_;
  IntrusivePtr<GUIComponent> freeSkillBackValue_;
  IntrusivePtr<GUIComponent> freePerkBackValue_;
  IntrusivePtr<GUIComponent> freeSkillValue_;
  IntrusivePtr<GUIComponent> freeFeatureValue_;
  std::array<IntrusivePtr<GUIComponent>, 3> faces_;
  std::array<IntrusivePtr<UnitFaceComposer>, 3> faceComposers_;
  IntrusivePtr<Player> player_;
  std::array<IntrusivePtr<Unit>, 3> units_;
  std::array<IntrusivePtr<GameContainer>, 3> containers_;
  bool foreign_ = false;
  bool isAdmin_ = false;
  bool closing_ = false;
  IntrusivePtr<ExpirienceGauge> gauge_;
};

}  // namespace qlx
