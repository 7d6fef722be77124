/*
 * Turns a loaded layout into a working settings dialog and carries clicks back into the
 * configuration. The constructor binds the numbered widgets, fills the option list from the
 * current settings and shows the last page. A click arrives at a static handler, which finds its
 * screen through the sender; the option then steps its index, redraws its label and applies the
 * new value. Option numbers tie the parts together: the same number names the layout component,
 * indexes the label array and selects the branch that applies the change.
 */
#include "client/lobby/OptionsScreen.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/lobby/CreditsScreen.h"
#include "client/lobby/OptionRules.h"
#include "client/net/ScreenPort.h"
#include "client/settings/UserConfig.h"
#include "client/settings/UserConfigSettings.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/ScreenResolution.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/SceneGraph.h"

namespace qlx {

namespace {

// Zero-based, while the layout's names count from one: 0 stands for tab1 and page1. It outlives
// each screen, so a new one opens where the last one stood.
int32_t currentPage = 0;

// Each number is also the suffix of a layout component and an index into valueLabels_, so a new
// one must lie within 1 to kLastOption.
constexpr int32_t kSoundVolume = 1;
constexpr int32_t kMusicVolume = 2;
constexpr int32_t kLanguage = 3;
constexpr int32_t kSystemCursor = 4;
constexpr int32_t kWindowMode = 5;
constexpr int32_t kWindowSize = 6;
// The flag options after the window size, in the order they are defined.
constexpr int32_t kFlagOptions[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 30, 31};

// The handlers are static and reach their screen this way. A null sender, or one on another kind
// of screen, gives null and the click does nothing.
OptionsScreen* OptionsOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<OptionsScreen*>(sender->GetScreen()) : nullptr;
}

// Keeps the order of the keys, since the position of a text is the option index that ApplyOption
// interprets.
std::vector<std::u16string> Localized(std::initializer_list<const char16_t*> keys) {
  std::vector<std::u16string> texts;
  for (const char16_t* key : keys) texts.push_back(Localize(key));
  return texts;
}

void OpenCredits(const IntrusivePtr<GUIScreen>&) {
  GUIManager::Instance().PushScreen(MakeIntrusive<CreditsScreen>(), 0, true);
}

}  // namespace

// The name is set again after loading, so it is kName whatever Load did to it. If the load fails,
// the screen stays without handlers and options.
OptionsScreen::OptionsScreen() {
  SetName(kName);
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "OptionsScreen::OptionsScreen: cannot load " << kLayout;
    return;
  }
  SetName(kName);
  SetHandler("okbutton", kEventClick, &OptionsScreen::OnCloseButton);
  SetHandler("cancelbutton", kEventClick, &OptionsScreen::OnCloseButton);
  SetHandler("creditsbutton", kEventClick, &OptionsScreen::OnCreditsButton);
  warning_ = GetComponent("warntext");
  if (!warning_) LogLine(LogLevel::Warning) << "OptionsScreen::OptionsScreen: no warntext";
  // k = 0 binds tab1 and page1. The tags of the tabs are not assigned here, yet OnTabClick reads
  // them as the zero-based page, so the layout has to carry them.
  for (int32_t k = 0; k < kPageCount; ++k) {
    const std::string number = std::to_string(k + 1);
    tabs_[static_cast<size_t>(k)] = GetComponent("tab" + number);
    pages_[static_cast<size_t>(k)] = GetComponent("page" + number);
    if (tabs_[static_cast<size_t>(k)])
      tabs_[static_cast<size_t>(k)]->SetHandler(kEventClick, &OptionsScreen::OnTabClick);
  }
  // Counting starts at 1 because the sign of a tag holds the direction, and 0 has no sign.
  for (int32_t m = 1; m <= kLastOption; ++m) {
    // A layout shows the options it chooses; an absent one is no fault.
    const IntrusivePtr<GUIComponent> option = GetRoot()->FindComponent("option" + std::to_string(m), true);
    if (!option) continue;
    // For option 5 the tags are -5, 5 and 5. A click on the value therefore acts like the increase
    // button, which is how a checkbox is toggled.
    const struct {
      const char* name;
      int32_t tag;
    } parts[] = {{"decbutton", -m}, {"incbutton", m}, {"value", m}};
    for (const auto& part : parts) {
      // Searched below the option, not from the root, because each option uses the same three part
      // names.
      const IntrusivePtr<GUIComponent> found = option->FindComponent(part.name, true);
      if (!found) {
        LogLine(LogLevel::Warning) << "OptionsScreen::OptionsScreen: option" << m << " has no " << part.name;
        continue;
      }
      found->SetTag(part.tag);
      found->SetHandler(kEventClick, &OptionsScreen::OnOptionClick);
      // The arrows show only their icons: their hints say which way they turn.
      if (part.tag < 0) found->SetHint(u"$hierarchy.Screen.Options.previous");
      // The value label has a positive tag as well, so the name must tell the two apart.
      if (part.tag > 0 && std::string_view(part.name) == "incbutton")
        found->SetHint(u"$hierarchy.Screen.Options.next");
      if (std::string_view(part.name) == "value") valueLabels_[static_cast<size_t>(m)] = found;
    }
  }
  // The order matters: defining the options sets hints on the labels bound above, and the refresh
  // needs both the labels and the defined options.
  DefineOptions();
  RefreshValues();
  SelectPage(currentPage);
}

// Runs after a failed load too, so the timer starts even if no option was ever shown.
OptionsScreen::~OptionsScreen() {
  Core::Instance().GetGameTimer()->Start(true);
  ScreenPortRegistry::Get().RefreshLobbyLists();
}

// Meant to run once per screen, as it appends to options_. The index order chosen for each option
// must match the tests in ApplyOption.
void OptionsScreen::DefineOptions() {
  const Config& config = Config::Instance();
  // A stored volume of 0.5 gives 0.5 × 15 = 7.5, so step 7. The stored value itself stays as it is
  // until a click.
  SetOptionValues(kSoundVolume, VolumeBarTexts(), VolumeIndex(config.soundvolume));
  SetOptionValues(kMusicVolume, VolumeBarTexts(), VolumeIndex(config.musicvolume));
  // Without a locale manager the option keeps no values: its label is blank and its buttons have
  // no effect.
  OptionChoice language;
  if (const LocaleManager* locale = LocaleManager::Peek())
    language = LanguageChoice(locale->GetLanguages(), locale->GetCurrentLanguage());
  SetOptionValues(kLanguage, std::move(language.values), language.current);
  // Here index 0 means yes, the reverse of the flag options below, where 1 means on.
  SetOptionValues(kSystemCursor, Localized({u"$hierarchy.yes", u"$hierarchy.no"}),
                  config.systemcursor ? 0 : 1);
  SetOptionValues(
      kWindowMode,
      Localized({u"$hierarchy.Screen.Options.modeFullscreen", u"$hierarchy.Screen.Options.modeWindowed"}),
      config.fullscreen ? 0 : 1);
  OptionChoice modes =
      DisplayModeChoice(ScreenResolution::Instance().GetModes(), config.windowwidth, config.windowheight);
  SetOptionValues(kWindowSize, std::move(modes.values), modes.current);
  UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  // Index 0 is the empty box and 1 the ticked one. A number for which OptionFlag gives null is
  // shown as off.
  for (int32_t number : kFlagOptions) {
    const bool* flag = OptionFlag(settings, number);
    SetOptionValues(number, {u"#{checkbox}", u"#{checkbox}#{<-32}#{btn_ok}"}, flag && *flag ? 1 : 0);
    if (const IntrusivePtr<GUIComponent>& box = valueLabels_[static_cast<size_t>(number)])
      box->SetHint(u"$hierarchy.Screen.Options.toggle");
  }
}

// Appends without looking for an earlier entry. Set each number once: lookups stop at the first
// match, so a second entry could not be stepped.
void OptionsScreen::SetOptionValues(int32_t number, std::vector<std::u16string> values, int32_t current) {
  options_.push_back({number, std::move(values), current});
}

void OptionsScreen::RefreshValues() {
  for (const Option& option : options_) ShowValue(option);
}

// An option without a label in the layout is skipped. An index outside the values clears the label
// instead of reading past the list.
void OptionsScreen::ShowValue(const Option& option) {
  if (option.number < 0 || option.number > kLastOption) return;
  const IntrusivePtr<GUIComponent>& label = valueLabels_[static_cast<size_t>(option.number)];
  if (!label) return;
  const bool inRange = option.current >= 0 && option.current < static_cast<int32_t>(option.values.size());
  label->SetCaptionText(inRange ? option.values[static_cast<size_t>(option.current)] : std::u16string());
}

// The page must be 0 to 2; it is not checked, and any other value would match no page and hide
// them all.
void OptionsScreen::SelectPage(int32_t page) {
  currentPage = page;
  for (int32_t i = 0; i < kPageCount; ++i) {
    if (const IntrusivePtr<GUIComponent>& tab = tabs_[static_cast<size_t>(i)]) tab->SetEnabled(i != page);
    if (const IntrusivePtr<GUIComponent>& shown = pages_[static_cast<size_t>(i)])
      shown->SetVisible(i == page);
  }
}

// The pointer leads into options_, so a later SetOptionValues can invalidate it. Null for an
// undefined number.
const OptionsScreen::Option* OptionsScreen::FindOption(int32_t number) const {
  for (const Option& option : options_) {
    if (option.number == number) return &option;
  }
  return nullptr;
}

// Tag -1 with the sound at step 7 gives number 1 and a decrease to step 6, which is then shown and
// applied.
void OptionsScreen::OnOptionButton(int32_t tag) {
  const int32_t number = std::abs(tag);
  auto found =
      std::find_if(options_.begin(), options_.end(), [&](const Option& o) { return o.number == number; });
  if (found == options_.end()) return;
  Option* option = &*found;
  const bool volume = number == kSoundVolume || number == kMusicVolume;
  const std::optional<int32_t> next =
      StepOptionIndex(option->current, static_cast<int32_t>(option->values.size()), tag >= 1, volume);
  // Leaving here for an option without values also protects ApplyOption, which indexes the values
  // unchecked.
  if (!next) return;
  option->current = *next;
  ShowValue(*option);
  ApplyOption(*option);
}

// Needs a current index within the values. The result goes into the running settings; writing the
// configuration out is left to OnCloseButton.
void OptionsScreen::ApplyOption(const Option& option) {
  Config& config = Config::Instance();
  SceneGraph* graph = SceneGraph::Peek();
  const std::u16string& value = option.values[static_cast<size_t>(option.current)];
  switch (option.number) {
    case kSoundVolume:
    case kMusicVolume: {
      const float volume = VolumeOfIndex(option.current);
      // The conditional below yields the configuration field itself, so one assignment serves both
      // volumes.
      const bool sound = option.number == kSoundVolume;
      (sound ? config.soundvolume : config.musicvolume) = volume;
      SoundManager::Instance().set_group_volume(
          volume, sound ? SoundManager::kSoundGroup : SoundManager::kMusicGroup);
      break;
    }
    case kLanguage: {
      // Looked up by name because the position in the option is not the language index: with
      // languages 0, 2 and 5, position 1 is language 2. A negative result changes nothing.
      const int32_t index = LocaleManager::FindLanguage(WideToUtf8(value));
      if (index >= 0 && LocaleManager::Peek() != nullptr) LocaleManager::Instance().SwitchLanguage(index);
      break;
    }
    case kSystemCursor:
      // With no scene graph there is nothing to switch, so just the stored setting changes.
      if (graph != nullptr) {
        graph->SetSystemCursor(option.current == 0);
      } else {
        config.systemcursor = option.current == 0;
      }
      break;
    case kWindowMode:
      if (graph != nullptr) {
        // The graph asks for windowed and the configuration for fullscreen, hence the opposite
        // tests on the same index.
        graph->SetWindowed(option.current == 1);
      } else {
        config.fullscreen = option.current == 0;
      }
      break;
    case kWindowSize:
      // Takes effect at the next start; the warning says so.
      if (warning_) warning_->SetVisible(true);
      // "1024x768" stores 1024 and 768; a text that does not parse leaves the stored size alone.
      if (const std::optional<DisplayMode> mode = ParseDisplayModeText(value)) {
        config.windowwidth = mode->width;
        config.windowheight = mode->height;
      }
      break;
    default:
      // The pointer is fetched anew for each change, and a number that is no flag is ignored.
      if (bool* flag = OptionFlag(UserConfig::Instance().GetSettings(), option.number))
        *flag = option.current != 0;
      break;
  }
}

int32_t OptionsScreen::GetCurrentPage() { return currentPage; }

// Affects the next screen to be built; one already open changes its page through SelectPage.
void OptionsScreen::SetCurrentPage(int32_t page) { currentPage = page; }

void OptionsScreen::OnOptionClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (OptionsScreen* screen = OptionsOf(sender))
    screen->OnOptionButton(static_cast<int32_t>(sender->GetTag()));
}

void OptionsScreen::OnTabClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (OptionsScreen* screen = OptionsOf(sender)) screen->SelectPage(static_cast<int32_t>(sender->GetTag()));
}

// Saves before looking for the screen, so the configuration is written even when the sender leads
// to none.
void OptionsScreen::OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  Config::Instance().Save();
  if (OptionsScreen* screen = OptionsOf(sender)) screen->Close(nullptr);
}

// The credits screen is pushed by the function handed to Close, not by this handler.
void OptionsScreen::OnCreditsButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (OptionsScreen* screen = OptionsOf(sender)) screen->Close(&OpenCredits);
}

}  // namespace qlx
