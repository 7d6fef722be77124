#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlx {

class XMLElement;

// The texts of the current language and of its default language, read from the language files of
// "data/language", and the "$hierarchy." substitution over them.
class LocaleManager {
 public:
  using TextMap = std::map<std::string, std::u16string>;

  // Bounds of one substitution: replacements, and units of the text.
  static constexpr int32_t kMaxReplacements = 256;
  static constexpr size_t kMaxSubstitutedLength = 65536;
  // Includes nested below one language file.
  static constexpr int32_t kMaxIncludeDepth = 16;
  // Keys TakeMissedKeys keeps at most between two calls.
  static constexpr size_t kMaxMissedKeys = 256;

  static LocaleManager& Instance();
  static LocaleManager* Peek();

  // Finds the language files, chooses the first language and loads it; registers the substitution as
  // the process's text localizer. Without any file the core shuts down with exit code −1.
  LocaleManager();
  ~LocaleManager();
  LocaleManager(const LocaleManager&) = delete;
  LocaleManager& operator=(const LocaleManager&) = delete;

  // Fills the language-file table; true when a language was found.
  bool DiscoverLanguages();
  // The first index whose name occurs in the text, letter case ignored; −1 for none.
  static int32_t FindLanguage(std::string_view text);
  // The name of the index; "English" outside 0 to 19.
  static std::string GetLanguageName(int32_t index);
  bool IsLanguageAvailable(int32_t index) const;

  // The key's text in the current language, else in the default one, else empty (with warnings).
  std::u16string Lookup(const std::string& key) const;
  // The text with every "$hierarchy." token replaced by its key's text, bounded in replacements and
  // length.
  std::u16string Substitute(std::u16string_view text) const;
  // The keys Substitute finds in neither language for the text (keys of the texts it puts in included), each
  // once, in the order it meets them; logs nothing.
  std::vector<std::string> MissingKeys(std::u16string_view text) const;
  // The keys of the text whose text is empty in the language Lookup takes it from, each once, in order.
  std::vector<std::string> EmptyKeys(std::u16string_view text) const;
  // The keys Lookup found in neither language since the last call, each once, in the order it missed them
  // (the test driver's look names them, whatever path asked for them).
  std::vector<std::string> TakeMissedKeys();
  // The keys whose empty text left a text Substitute was given blank (nothing but blanks and markup where
  // the text had more) since the last call, each once, in order, at most kMaxMissedKeys: a caption or a
  // title that shows nothing, however it was localised (the test driver's look names them).
  std::vector<std::string> TakeBlankedKeys();

  // Makes the index current and loads its language; the current index answers true at once.
  bool SwitchLanguage(int32_t index);
  // Loads the named language's file, its default language and its icon sets; false when its file
  // cannot be read (then the current texts are empty and English stands in as the default).
  bool LoadLanguage(const std::string& name);
  // Loads the default texts from a file name in the language folder.
  bool LoadDefaultLanguage(const std::string& fileName);
  // Adds the texts below the element's children to the map, keys starting with the prefix.
  void ProcessXML(const XMLElement& element, TextMap& map, const std::string& prefix);

  int32_t GetCurrentLanguage() const { return current_; }
  const std::map<int32_t, std::string>& GetLanguages() const { return languages_; }
  const TextMap& GetTexts() const { return texts_; }
  const TextMap& GetDefaultTexts() const { return defaultTexts_; }

 private:
  // The normalised paths of the files being walked, outermost first.
  using IncludeStack = std::vector<std::string>;

  // The key's text in the current language, else in the default one; null for neither.
  const std::u16string* Find(const std::string& key) const;
  // The keys of the text that a substitution meets (keys of the texts it puts in included), each once, in
  // order, with their texts (null for neither language).
  std::vector<std::pair<std::string, const std::u16string*>> KeysOf(std::u16string_view text) const;
  // Substitute's work; with keys, the keys it meets go there (with their texts) instead of the log.
  std::u16string Replace(std::u16string_view text,
                         std::vector<std::pair<std::string, const std::u16string*>>* keys) const;
  void NoteMissed(const std::string& key) const;
  void NoteBlanked(const std::vector<std::string>& keys) const;
  void ProcessChildren(const XMLElement& element, TextMap& map, const std::string& prefix,
                       IncludeStack& files);
  // Walks the file's root element into the map; false when it cannot be read or parsed.
  bool LoadTextFile(const std::string& path, TextMap& map);

  std::map<int32_t, std::string> languages_;
  int32_t current_ = -1;
  TextMap texts_;
  TextMap defaultTexts_;
  mutable std::mutex missedLock_;
  mutable std::vector<std::string> missed_;
  mutable std::vector<std::string> blanked_;
};

}  // namespace qlx
