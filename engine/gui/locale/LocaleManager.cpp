/*
 * Finds the language files, chooses a language and answers lookups from two maps, the current
 * language's texts and the default ones. Discovery has to come first, since the choice and the
 * loading both read the file table it fills. A load flattens an XML tree into dotted keys and
 * follows includes; substitution then replaces tokens by looking those keys up. Const lookups
 * still record missed and blanked keys, and the mutex guards just those two lists.
 */
#include "engine/gui/locale/LocaleManager.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/DataFolder.h"
#include "engine/core/files/EnumFiles.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/gui/locale/LanguageFromSystemLocale.h"
#include "engine/gui/locale/LanguageNames.h"
#include "engine/gui/locale/LocaleTextLocalizer.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

namespace {

constexpr std::u16string_view kToken = u"$hierarchy.";

// Whether a text shows nothing: only blanks once its markup is left out.
bool IsBlank(std::u16string_view text) {
  for (const char16_t c : StripMarkup(std::u16string(text), kStripAll)) {
    if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t') return false;
  }
  return true;
}
constexpr int32_t kIconSetCount = 10;
// Keeps a long template from filling the log when a substitution hits its limit.
constexpr size_t kLoggedTemplateUnits = 64;

// Any other character ends a key, which is why the loader warns about a hyphen in a tag name:
// "$hierarchy.a-b" would look up "a" and leave "-b" in the text.
bool IsKeyCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'.';
}

// The root element of a parsed document, or null.
const XMLElement* RootOf(const IntrusivePtr<XMLElement>& document) {
  if (!document || document->GetChildren().empty()) return nullptr;
  return document->GetChildren().front().element.get();
}

IntrusivePtr<XMLElement> ParseDocument(const IntrusivePtr<BaseFile>& file) {
  auto loader = MakeIntrusive<XMLLoader>(file);
  IntrusivePtr<XMLElement> document = loader->Execute(true, false);
  // A document without a root counts as unread, so callers may dereference RootOf after a plain
  // null check.
  return RootOf(document) != nullptr ? document : nullptr;
}

// A language file read from the file system (never from a pack).
IntrusivePtr<XMLElement> ReadLanguageDocument(const std::string& path) {
  auto loader = MakeIntrusive<XMLLoader>(Utf8ToWide(path));
  IntrusivePtr<XMLElement> document = loader->Execute(true, false);
  return RootOf(document) != nullptr ? document : nullptr;
}

std::string LanguageFolder() { return std::string(kDataFolderName) + "/language"; }

}  // namespace

LocaleManager& LocaleManager::Instance() { return Singleton<LocaleManager>::Instance(); }

LocaleManager* LocaleManager::Peek() { return Singleton<LocaleManager>::Peek(); }

LocaleManager::LocaleManager() {
  LogLine(LogLevel::Info) << "LocaleManager::LocaleManager";
  TextLocalizerRegistry::Set(std::make_shared<LocaleTextLocalizer>());
  if (!DiscoverLanguages()) {
    LogLine(LogLevel::Error) << "LocaleManager::LocaleManager: Language resources not found";
    // A start without texts is a failed start, not a success.
    Core::Instance().Shutdown(-1);
    return;
  }
  Config& config = Config::Instance();
  int32_t index = FindLanguage(config.language);
  // The configured language is kept only if its name is known, its file was found and a detection
  // has already been made; otherwise the system locale decides.
  if (index == -1 || !IsLanguageAvailable(index) || !config.languagedetected) {
    index = LanguageFromSystemLocale();
    const std::string name = GetLanguageName(index);
    if (IsLanguageAvailable(index)) {
      LogLine(LogLevel::Info) << "Preferred language is " << name;
    } else {
      LogLine(LogLevel::Info) << "Preferred language is \"" << name << "\" but we don't have it";
      // Index 13 is Ukrainian and 12 Russian, which is tried before the general fallback below.
      if (index == 13 && IsLanguageAvailable(12)) {
        LogLine(LogLevel::Info) << "But we have Russian, so will use it";
        index = 12;
      } else {
        // English if it has a file, else the lowest index found. The table cannot be empty here,
        // because a failed discovery has already returned.
        index = IsLanguageAvailable(0) ? 0 : languages_.begin()->first;
      }
    }
    // Marks the choice as made, so a configuration that carries this flag keeps its language
    // instead of following the system locale again.
    config.languagedetected = true;
  }
  // current_ is still -1 at this point, so the switch does not return early and the texts are
  // loaded.
  SwitchLanguage(index);
}

LocaleManager::~LocaleManager() {
  if (Singleton<TextLocalizerRegistry>::Peek() != nullptr) TextLocalizerRegistry::Set(nullptr);
  texts_.clear();
  defaultTexts_.clear();
  LogLine(LogLevel::Info) << "LocaleManager::~LocaleManager";
}

bool LocaleManager::DiscoverLanguages() {
  languages_.clear();
  std::vector<std::u16string> files;
  enum_files(Utf8ToWide(LanguageFolder()), u".xml", files, false);
  for (const std::u16string& file : files) {
    const std::string path = WideToUtf8(file);
    // The language comes from its name within the path; a file that names no known language is
    // skipped.
    const int32_t index = FindLanguage(path);
    if (index == -1) continue;
    const size_t dash = path.rfind('-');
    const size_t dot = path.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dash > dot) continue;
    // For "Deutsch-1252.xml" the dash is at 7 and the dot at 12, so 4 characters from position 8
    // give "1252". The number only decides whether the file counts and is logged; it is not
    // stored.
    const int32_t codePage = ToInt(std::string_view(path).substr(dash + 1, dot - dash - 1));
    if (codePage == 0) continue;
    // A later file for the same language replaces the earlier one.
    languages_[index] = path;
    LogLine(LogLevel::Info) << "Found language resources: " << GetLanguageName(index) << " in " << path
                            << ", codepage: " << codePage;
  }
  return !languages_.empty();
}

int32_t LocaleManager::FindLanguage(std::string_view text) {
  const std::string upper = ToUpper(text);
  for (int32_t index = 0; index < kLanguageCount; ++index) {
    // Matching a part of the text lets the same search serve configured names and file paths. An
    // empty text matches no language.
    if (upper.find(ToUpper(LanguageNames[index])) != std::string::npos) return index;
  }
  return -1;
}

std::string LocaleManager::GetLanguageName(int32_t index) {
  // As unsigned, a negative index becomes a huge one (-1 turns into 4294967295), so one comparison
  // covers both ends of the range.
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kLanguageCount))
    return std::string(LanguageNames[0]);
  return std::string(LanguageNames[index]);
}

bool LocaleManager::IsLanguageAvailable(int32_t index) const { return languages_.contains(index); }

// Unlike Lookup it neither logs nor records a miss, and it tells a missing key (null) from an
// empty text. The pointer leads into one of the maps, so it must not be kept across a load, which
// clears them.
const std::u16string* LocaleManager::Find(const std::string& key) const {
  if (const auto found = texts_.find(key); found != texts_.end()) return &found->second;
  if (const auto found = defaultTexts_.find(key); found != defaultTexts_.end()) return &found->second;
  return nullptr;
}

std::u16string LocaleManager::Lookup(const std::string& key) const {
  if (key.empty()) return {};
  const auto found = texts_.find(key);
  // An empty text counts as found, so the default language is not asked for it.
  if (found != texts_.end()) return found->second;
  LogLine(LogLevel::Warning) << "Current language: resources not found: " << key;
  if (!defaultTexts_.empty()) {
    const auto fallback = defaultTexts_.find(key);
    if (fallback != defaultTexts_.end()) return fallback->second;
    LogLine(LogLevel::Warning) << "Default language: resources not found: " << key;
  }
  NoteMissed(key);
  return {};
}

void LocaleManager::NoteMissed(const std::string& key) const {
  const std::lock_guard<std::mutex> lock(missedLock_);
  // Once the list is full, further keys are dropped until TakeMissedKeys empties it. The bound
  // also keeps this linear search short.
  if (missed_.size() < kMaxMissedKeys && std::find(missed_.begin(), missed_.end(), key) == missed_.end())
    missed_.push_back(key);
}

std::vector<std::string> LocaleManager::TakeMissedKeys() {
  const std::lock_guard<std::mutex> lock(missedLock_);
  return std::exchange(missed_, {});
}

void LocaleManager::NoteBlanked(const std::vector<std::string>& keys) const {
  const std::lock_guard<std::mutex> lock(missedLock_);
  for (const std::string& key : keys) {
    if (blanked_.size() < kMaxMissedKeys &&
        std::find(blanked_.begin(), blanked_.end(), key) == blanked_.end())
      blanked_.push_back(key);
  }
}

std::vector<std::string> LocaleManager::TakeBlankedKeys() {
  const std::lock_guard<std::mutex> lock(missedLock_);
  return std::exchange(blanked_, {});
}

std::u16string LocaleManager::Substitute(std::u16string_view text) const { return Replace(text, nullptr); }

std::vector<std::pair<std::string, const std::u16string*>> LocaleManager::KeysOf(
    std::u16string_view text) const {
  std::vector<std::pair<std::string, const std::u16string*>> keys;
  Replace(text, &keys);
  return keys;
}

std::vector<std::string> LocaleManager::MissingKeys(std::u16string_view text) const {
  std::vector<std::string> missing;
  for (const auto& [key, found] : KeysOf(text)) {
    if (found == nullptr) missing.push_back(key);
  }
  return missing;
}

std::vector<std::string> LocaleManager::EmptyKeys(std::u16string_view text) const {
  std::vector<std::string> empty;
  for (const auto& [key, found] : KeysOf(text)) {
    if (found != nullptr && found->empty()) empty.push_back(key);
  }
  return empty;
}

// Each round searches from the start again, so tokens inside inserted texts are replaced too. If
// "a" holds "$hierarchy.b" and "b" holds "X", then "$hierarchy.a!" becomes "$hierarchy.b!" and
// then "X!".
std::u16string LocaleManager::Replace(
    std::u16string_view text, std::vector<std::pair<std::string, const std::u16string*>>* keys) const {
  if (text.empty()) return {};
  std::u16string work(text);
  int32_t replacements = 0;
  // The keys of empty texts met on the way: they blank the text when nothing else shows.
  std::vector<std::string> empty;
  // A text no longer than the token has no room for a key, so a bare "$hierarchy." stays as it is.
  while (work.size() > kToken.size()) {
    const size_t token = work.find(kToken);
    if (token == std::u16string::npos) break;
    const size_t keyStart = token + kToken.size();
    size_t keyEnd = keyStart;
    while (keyEnd < work.size() && IsKeyCharacter(work[keyEnd])) ++keyEnd;
    // Dots that end the key belong to the sentence, unless the key ends the text.
    if (keyEnd < work.size()) {
      while (keyEnd > keyStart && work[keyEnd - 1] == u'.') --keyEnd;
    }
    // "$hierarchy.menu.ok. Go" gives the key "menu.ok" and leaves ". Go" behind. With no key
    // character after the token the key is empty, and the token is replaced by nothing.
    const std::string key = NarrowString(std::u16string_view(work).substr(keyStart, keyEnd - keyStart));
    std::u16string value;
    if (keys == nullptr) {
      value = Lookup(key);
      // Lookup returns an empty text for a missing key as well; Find separates the two, since
      // missing keys are already recorded by Lookup.
      if (value.empty() && Find(key) != nullptr) empty.push_back(key);
    } else {
      const std::u16string* found = Find(key);
      if (found != nullptr) value = *found;
      const auto seen = [&key](const auto& entry) { return entry.first == key; };
      if (!key.empty() && std::none_of(keys->begin(), keys->end(), seen)) keys->emplace_back(key, found);
    }
    // Tested before the replacement, so the token that would cross a bound stays in the text. This
    // also ends a text that contains its own key: 256 replacements are made and the next one stops
    // the loop.
    if (++replacements > kMaxReplacements ||
        work.size() - (keyEnd - token) + value.size() > kMaxSubstitutedLength) {
      if (keys == nullptr) {
        LogLine(LogLevel::Warning) << "LocaleManager::Substitute: substitution limit reached: "
                                   << text.substr(0, kLoggedTemplateUnits);
      }
      break;
    }
    work.replace(token, keyEnd - token, value);
  }
  // A text that was blank from the start is not reported. When keys are being collected the list
  // stays empty, so those queries record nothing.
  if (!empty.empty() && IsBlank(work) && !IsBlank(text)) NoteBlanked(empty);
  return work;
}

bool LocaleManager::SwitchLanguage(int32_t index) {
  if (index == current_) return true;
  Config& config = Config::Instance();
  // LoadLanguage receives this name and turns it back into an index through FindLanguage.
  config.language = GetLanguageName(index);
  LogLine(LogLevel::Info) << "Language switched to: " << config.language;
  current_ = index;
  return LoadLanguage(config.language);
}

bool LocaleManager::LoadLanguage(const std::string& name) {
  texts_.clear();
  // An unknown name gives -1, which the table never holds, so it ends as an empty path and takes
  // the failure branch.
  const auto entry = languages_.find(FindLanguage(name));
  const std::string path = entry != languages_.end() ? entry->second : std::string();
  const IntrusivePtr<XMLElement> document = path.empty() ? nullptr : ReadLanguageDocument(path);
  if (!document) {
    LogLine(LogLevel::Error) << "LocaleManager::LoadLanguage: unable to load language file: "
                             << (path.empty() ? name : path);
    defaultTexts_.clear();
    const auto english = languages_.find(0);
    // English is not tried when its own file is the one that has just failed.
    if (english != languages_.end() && english->second != path) LoadTextFile(english->second, defaultTexts_);
    return false;
  }
  // The file itself opens the stack, so an include that leads back to it is recognised as a cycle.
  IncludeStack files = {NormalizeResourcePath(path)};
  // The walk starts below the root with an empty prefix, so keys leave the root's name out:
  // "$hierarchy.menu.ok" is stored as "menu.ok". The searches below start at the document and
  // therefore do name the root.
  ProcessChildren(*RootOf(document), texts_, "", files);
  LogLine(LogLevel::Info) << "Language file is loaded: " << path;
  defaultTexts_.clear();
  if (const IntrusivePtr<XMLElement> fallback = document->FindChildByPath("hierarchy.defaultlanguage"))
    LoadDefaultLanguage(std::string(fallback->GetText()));
  // Each number is tried on its own, so a gap does not hide the icon sets after it.
  for (int32_t n = 1; n <= kIconSetCount; ++n) {
    if (const IntrusivePtr<XMLElement> set =
            document->FindChildByPath("hierarchy.iconset" + std::to_string(n)))
      IconManager::Instance().Load(std::string(set->GetText()));
  }
  return true;
}

bool LocaleManager::LoadDefaultLanguage(const std::string& fileName) {
  defaultTexts_.clear();
  // Only a file of the language folder itself.
  const bool plainName =
      fileName.find_first_of("/\\") == std::string::npos && fileName.find("..") == std::string::npos;
  if (!plainName || !LoadTextFile(LanguageFolder() + "/" + fileName, defaultTexts_)) {
    LogLine(LogLevel::Warning) << "Unable to load default language file: " << fileName;
    return false;
  }
  return true;
}

bool LocaleManager::LoadTextFile(const std::string& path, TextMap& map) {
  const IntrusivePtr<XMLElement> document = ReadLanguageDocument(path);
  if (!document) return false;
  IncludeStack files = {NormalizeResourcePath(path)};
  // Adds to the map without clearing it; the callers empty it beforehand.
  ProcessChildren(*RootOf(document), map, "", files);
  return true;
}

void LocaleManager::ProcessXML(const XMLElement& element, TextMap& map, const std::string& prefix) {
  // No file is known for a bare element, so only the includes met below it are checked for cycles.
  IncludeStack files;
  ProcessChildren(element, map, prefix, files);
}

void LocaleManager::ProcessChildren(const XMLElement& element, TextMap& map, const std::string& prefix,
                                    IncludeStack& files) {
  for (const XMLElement::Child& child : element.GetChildren()) {
    const XMLElement& node = *child.element;
    if (child.name.find('-') != std::string::npos) {
      LogLine(LogLevel::Warning) << "LocaleManager::ProcessXML"
                                 << ": incorrect tag name, may cause substitution issues: " << child.name;
    }
    const std::string include = node.GetAttribute("include");
    if (!include.empty()) {
      const std::string normalised = NormalizeResourcePath(include);
      // For a language file the stack already holds 1 entry, so 16 nested includes bring it to 17
      // and the next one is refused. The same message covers a true cycle and too deep a nesting.
      if (std::find(files.begin(), files.end(), normalised) != files.end() ||
          files.size() > static_cast<size_t>(kMaxIncludeDepth)) {
        LogLine(LogLevel::Error) << "LocaleManager::ProcessXML: cyclic include: " << include;
        // Leaves out the node's own text and children along with the include.
        continue;
      }
      const IntrusivePtr<MemoryFile> file = LoadResourceFile(include);
      if (!file) continue;
      const IntrusivePtr<XMLElement> included = ParseDocument(IntrusivePtr<BaseFile>(file.get()));
      if (!included) {
        LogLine(LogLevel::Error) << "LocaleManager::ProcessXML"
                                 << ": unable to include file: " << include;
      } else {
        files.push_back(normalised);
        // The included root's name is dropped and its children go under this node: with the prefix
        // "ui." and a node "menu", a child "ok" becomes "ui.menu.ok".
        ProcessChildren(*RootOf(included), map, prefix + std::string(child.name) + ".", files);
        // Only files still open count as a cycle, so a sibling node may include the same file
        // again.
        files.pop_back();
      }
    }
    if (node.GetChildren().empty()) {
      // The last text for a key wins. As a node's own children are walked after its include, they
      // override included texts of the same key.
      map[prefix + std::string(child.name)] = Utf8ToWide(node.GetText());
    } else {
      ProcessChildren(node, map, prefix + std::string(child.name) + ".", files);
    }
  }
}

}  // namespace qlx
