#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class ExpirienceGauge;
class GUIComponent;
class GUITab;
class SceneNode;

// The end-of-battle results: seven counters that count up one after the other, the experience gauge
// filling with what was won, and on a second page every player of the battle. While it is open the game
// client takes no received commands; its closing resumes them. Counts on the system timer.
class GameFinishScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "GameFinishScreen";
  static constexpr const char* kLayout = "/-gui/gamefinishscreen.xml";
  static constexpr int64_t kAutoCloseMs = 300000;
  static constexpr int64_t kWaitMs = 1500;

  // One counter row: hidden until it appears, then counts from 0 to its target.
  class Item : public Counted {
   public:
    Item(const IntrusivePtr<GUIComponent>& row, int32_t target, int32_t kind);
    ~Item() override;

    IntrusivePtr<GUIComponent> row;
    IntrusivePtr<GUIComponent> value;
    int32_t target = 0;
    int32_t kind = 0;
    int32_t lastShown = -1;
    int64_t countStart = 0;
    int64_t appearedAt = 0;
    // A value text was written while counting.
    bool written = false;
  };

  // The counter timings (ms): set by every construction, shortened once by a click on the panel; they keep
  // their last values between screens.
  static int32_t GameFinishCountTime;
  static int32_t GameFinishFillTime;
  static int32_t GameFinishAppearTime;
  static void ResetTimingsForTest();

  // gameType: the type of the battle that ended (0 the tutorial), taken before the battle was reset.
  explicit GameFinishScreen(int32_t gameType);
  ~GameFinishScreen() override;

  void Update() override;

  // Shows page index (0 or 1) and hides the other.
  void ShowPage(int32_t index);
  // The appear animation of a row: its caption's parts (the glyphs below its first child's caption) fade in
  // one after the other, from left to right.
  static void AnimateCounter(const IntrusivePtr<SceneNode>& rowNode, bool withShadows, int32_t duration);
  // The icons of the mask's set bits 0..15, then the lost kind; 29 px apart from the position. Answers
  // how many were added.
  static int32_t AddBonusIcons(GUIComponent& parent, const Vector3f& position, uint16_t mask, bool lost);
  // One icon named "exp_" and the kind's name, with its hint; without the icon a component without a node
  // that still carries the hint.
  static void AddBonusIcon(GUIComponent& parent, const Vector3f& position, int32_t kind);

  static void OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPanelClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnTabChanged(const IntrusivePtr<GUITab>& strip, int32_t index);

  const IntrusivePtr<ExpirienceGauge>& GetGauge() const { return gauge_; }
  const IntrusivePtr<SceneNode>& GetEndPicture() const { return endPicture_; }
  int16_t GetShownLevel() const { return shownLevel_; }
  int64_t GetBuiltAt() const { return builtAt_; }
  int32_t GetExperienceWon() const { return experienceWon_; }
  bool IsClosing() const { return closing_; }

 private:
  void Build();
  void BuildPlayerList();
  void UpdateRows(int64_t now);
  void UpdateExperience(int64_t now);
  void StartExperience(int64_t now);
  void ShowLevelUp();
  void Finish();
  // Closes the screen and resumes the game client, once.
  void CloseOnce();

  IntrusivePtr<ExpirienceGauge> gauge_;
  int16_t shownLevel_ = 1;
  std::deque<IntrusivePtr<Item>> pending_;
  IntrusivePtr<Item> current_;
  int64_t experienceStart_ = 0;
  int64_t experienceEnd_ = 0;
  int64_t lastTick_ = 0;
  int64_t builtAt_ = 0;
  int32_t gameType_ = 0;
  IntrusivePtr<SceneNode> endPicture_;
  IntrusivePtr<GUIComponent> noExperienceMessage_;
  IntrusivePtr<GUIComponent> levelUp_;
  IntrusivePtr<GUIComponent> okButton_;
  IntrusivePtr<GUIComponent> cancelButton_;
  IntrusivePtr<GUITab> tabs_;
  IntrusivePtr<GUIComponent> pages_[2];
  // The player's experience and area when the screen was built, and what was won after the cap.
  int32_t experience_ = 0;
  int16_t area_ = 0;
  int32_t experienceWon_ = 0;
  bool finished_ = false;
  bool closing_ = false;
  // A click on the panel hurried the counting: its ticks fly no copies of the values over the page.
  bool hurried_ = false;
};

}  // namespace qlx
