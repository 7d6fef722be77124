/*
 * Steps through the intro pictures listed in an XML file and opens the main menu once the list has
 * no more. The caller supplies the index and the list is loaded again on each lookup, so no
 * position is kept here.
 */
#include "client/lobby/ShowIntroScreen.h"

#include <memory>
#include <string_view>

#include "client/lobby/IntroScreen.h"
#include "client/lobby/LoadScreenAction.h"
#include "client/lobby/SwitchToMainMenuScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

namespace {

constexpr const char* kIntroList = "/intro.xml";

}  // namespace

std::u16string ReadIntroList(int32_t n) {
  const IntrusivePtr<XMLElement> document = LoadXMLDocument(kIntroList);
  if (!document || document->GetChildren().empty() || document->GetChildren().front().name != "intro") {
    LogLine(LogLevel::Warning) << "Intro screens not specified";
    return {};
  }
  int32_t index = 0;
  for (const auto& child : document->GetChildren().front().element->GetChildren()) {
    if (child.name != "screen") continue;
    // Counts "screen" elements only, so other children leave no gap: for n = 1 the first screen
    // compares 0, the second compares 1 and its text is returned. A negative n never matches.
    if (index++ == n) return Utf8ToWide(std::string(child.element->GetText()));
  }
  return {};
}

void ShowIntroScreen(int32_t n) {
  // An entry with empty text also ends the intro, even if more follow.
  if (ReadIntroList(n).empty()) {
    IntroScreen::SetIntroFinished(true);
    SwitchToMainMenuScreen();
    return;
  }
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<LoadScreenAction>(n));
  GUIManager::Instance().PushScreen(transition, 0, true);
}

}  // namespace qlx
