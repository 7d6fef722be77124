#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;

// A player's level and experience as a bar built in code under a parent component: the fill, a caret
// with the experience above the fill's end, the two thresholds at the ends and a title. Counts on the
// system timer.
class ExpirienceGauge : public Counted {
 public:
  static constexpr const char* kBarNode = "/-object/status/expbar.xml";
  static constexpr const char* kFillNode = "/-object/status/expbar-indicator.xml";
  static constexpr const char* kCaretNode = "/-object/status/expbar-caret.xml";
  static constexpr const char* kTickSound = "/sound/counter.ogg";

  explicit ExpirienceGauge(const IntrusivePtr<GUIComponent>& parent);
  ~ExpirienceGauge() override;
  ExpirienceGauge(const ExpirienceGauge&) = delete;
  ExpirienceGauge& operator=(const ExpirienceGauge&) = delete;

  // Nothing for a negative experience or the one shown; else stores the values and redraws.
  void SetExperience(int64_t experience, int64_t levelStart, int64_t nextLevelStart, int16_t level);
  void SetPosition(float x, float y, float z);
  void SetVisible(bool visible);
  // Redraws from the stored values; may tick (flying caret and sound) at most every 150 ms.
  void Update();

  // Off keeps the gauge silent: no flying caret, no sound.
  void SetTickEffects(bool on) { tickEffects_ = on; }
  bool GetTickEffects() const { return tickEffects_; }

  int64_t GetExperience() const { return experience_; }
  int16_t GetLevel() const { return level_; }
  int64_t GetLevelStart() const { return levelStart_; }
  int64_t GetNextLevelStart() const { return nextLevelStart_; }
  float GetBarWidth() const { return barWidth_; }
  int64_t GetLastTick() const { return lastTick_; }
  const IntrusivePtr<GUIComponent>& GetRoot() const { return root_; }
  const IntrusivePtr<GUIComponent>& GetBar() const { return bar_; }
  const IntrusivePtr<GUIComponent>& GetFill() const { return fill_; }
  const IntrusivePtr<GUIComponent>& GetTitle() const { return title_; }
  const IntrusivePtr<GUIComponent>& GetLeftLabel() const { return leftLabel_; }
  const IntrusivePtr<GUIComponent>& GetRightLabel() const { return rightLabel_; }
  const IntrusivePtr<GUIComponent>& GetCaret() const { return caret_; }

 private:
  IntrusivePtr<GUIComponent> root_;
  bool tickEffects_ = true;
  int64_t experience_ = -1;
  int16_t level_ = 1;
  int64_t levelStart_ = 0;
  int64_t nextLevelStart_ = 1000;
  float barWidth_ = 0.0f;
  IntrusivePtr<GUIComponent> bar_;
  IntrusivePtr<GUIComponent> fill_;
  IntrusivePtr<GUIComponent> title_;
  IntrusivePtr<GUIComponent> leftLabel_;
  IntrusivePtr<GUIComponent> rightLabel_;
  IntrusivePtr<GUIComponent> caret_;
  int64_t lastTick_ = 0;
};

}  // namespace qlx
