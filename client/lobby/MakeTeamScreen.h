#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/MakeTeamRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/UnitOutfitArray.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class KeyframeNode;
class SceneNode;
class UnitFaceComposer;

// The new player's squad: three units made one after the other, each with a name and a face of six
// switchable options. The third confirmed name sends the squad to the game server.
class MakeTeamScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "MakeTeamScreen";
  static constexpr const char* kLayout = "/-gui/maketeamscreen.xml";
  static constexpr const char* kNormalLook = "/-gui/component/btn-small-create.xml";
  static constexpr const char* kHoverLook = "/-gui/component/btn-small-mousein.xml";

  explicit MakeTeamScreen(bool male);
  ~MakeTeamScreen() override;

  // A fresh face and name for the current unit, the arrow beside it.
  void ShowCurrentUnit();
  // Puts the chosen elements into the current unit's outfit and shows them in the rows and the face.
  void ApplyOptions();
  void StepOption(int32_t tag);
  void RandomFace();
  void RandomName();
  bool IsNameAcceptable(std::string_view name) const;
  // The OK button: takes the typed name for the current unit; after the third, sends the squad once.
  void ValidateNames();
  void RebuildFacePicture();

  static void OnMakeTeamOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMakeTeamExitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMakeTeamRandomNameButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMakeTeamRandomFaceButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMakeTeamSwitcherArrow(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  const UnitOutfitArray& GetTeam() const { return team_; }
  int32_t GetCurrentUnit() const { return currentUnit_; }
  int32_t GetSex() const { return sex_; }
  bool IsTeamSent() const { return sent_; }
  const std::array<std::vector<int32_t>, kFaceOptionCount>& GetOptionValues() const { return optionValues_; }
  const std::array<int32_t, kFaceOptionCount>& GetOptionIndices() const { return optionIndices_; }
  const std::array<IntrusivePtr<GUIComponent>, kFaceOptionCount>& GetRows() const { return rows_; }
  const IntrusivePtr<GUIEditBox>& GetNameBox() const { return nameBox_; }
  const IntrusivePtr<UnitFaceComposer>& GetFacePicture() const { return facePicture_; }

 private:
  void FillOptionValues();
  void BuildRows();
  IntrusivePtr<GUIComponent> MakeArrow(GUIComponent& row, float x, const char16_t* caption, int32_t tag);
  void ShowPopup(const std::u16string& text);
  TeamNames Names() const;

  UnitOutfitArray team_;
  int32_t currentUnit_ = 0;
  int32_t sex_ = 1;
  IntrusivePtr<GUIComponent> arrow_;
  IntrusivePtr<GUIEditBox> nameBox_;
  IntrusivePtr<GUIComponent> okButton_;
  std::array<IntrusivePtr<GUIComponent>, 2> randomButtons_;
  std::array<std::vector<int32_t>, kFaceOptionCount> optionValues_;
  std::array<int32_t, kFaceOptionCount> optionIndices_{};
  std::array<IntrusivePtr<GUIComponent>, kFaceOptionCount> rows_;
  std::array<IntrusivePtr<SceneNode>, kTeamSize> faceNodes_;
  IntrusivePtr<UnitFaceComposer> facePicture_;
  IntrusivePtr<SceneNode> normalLook_;
  IntrusivePtr<SceneNode> hoverLook_;
  bool sent_ = false;
  bool warnedNoFace_ = false;
};

}  // namespace qlx
