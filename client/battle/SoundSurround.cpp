/*
 * Plays a map's ambient sounds at randomly varied intervals on the game clock. The constructor
 * reads the items from XML, Reset pushes all of them into the future, and Update, called
 * repeatedly, hands the due ones to PlayAndReschedule. Each item carries its own next time, while
 * lastUpdate_ limits how often the list is scanned.
 */
#include "client/battle/SoundSurround.h"

#include "client/battle/DecorationRand.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

namespace {

int64_t SoundSurroundGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

}  // namespace

SoundSurround::SoundSurround(const XMLElement* element) {
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty SoundSurround found";
    return;
  }
  for (const XMLElement::Child& child : element->GetChildren()) {
    if (child.name != "item") {
      LogLine(LogLevel::Warning) << "Invalid SoundSurround Tag: " << child.name;
      continue;
    }
    SoundSurroundItem item = SoundSurroundItem::Read(child.element.get());
    // Items without a sound are dropped, which covers a missing or empty element, since Read
    // returns an empty sound for those.
    if (!item.sound.empty()) items_.push_back(std::move(item));
  }
}

SoundSurround::~SoundSurround() = default;

void SoundSurround::Reset() {
  const int64_t now = SoundSurroundGameNow();
  for (SoundSurroundItem& item : items_) item.nextTime = now + kQuietStartMs;
}

void SoundSurround::Update() {
  const int64_t now = SoundSurroundGameNow();
  if (lastUpdate_ + kPassMs > now) return;
  lastUpdate_ = now;
  for (SoundSurroundItem& item : items_) {
    // nextTime starts at 0, so without a prior Reset an item is due on the first pass.
    if (item.nextTime < now) PlayAndReschedule(item);
  }
}

// The next time is set whether or not the sound played, so a skipped turn waits a full interval
// again.
void SoundSurround::PlayAndReschedule(SoundSurroundItem& item) {
  if (!item.sound.empty() && DecorationRand() % 2 == 1) SoundPlayerRegistry::Get().play(item.sound);
  // Remainders 0 to 999 give factors from 0.8 to 1.1996, so a period of 5000 ms becomes 4000 to
  // 5998 ms.
  const double factor = static_cast<double>(DecorationRand() % 1000) / 1000.0 * 0.4 + 0.8;
  item.nextTime = SoundSurroundGameNow() + static_cast<int64_t>(static_cast<double>(item.period) * factor);
}

}  // namespace qlx
