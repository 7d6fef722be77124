#include "engine/gui/screen/Screen.h"

#include "engine/gui/screen/ScreenCounters.h"

namespace qlx {

Screen::Screen() {
  ScreenCounters& counters = ScreenCounters::Instance();
  serial_ = counters.nextSerial++;
  ++counters.liveScreens;
}

Screen::~Screen() {
  if (ScreenCounters* counters = ScreenCounters::Peek()) --counters->liveScreens;
}

bool Screen::OnAdd() { return true; }

bool Screen::IsGuiScreen() const { return false; }

void Screen::ProcessInput() {}

void Screen::OnActivate() {}

void Screen::OnDeactivate() {}

int32_t Screen::LiveCount() {
  const ScreenCounters* counters = ScreenCounters::Peek();
  return counters != nullptr ? counters->liveScreens : 0;
}

}  // namespace qlx
