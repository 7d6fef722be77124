#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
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

  // Substitute's work; with missing, the keys neither language holds go there instead of the log.
  // The key's text in the current language, else in the default one; null for neither.
  const std::u16string* Find(const std::string& key) const;
  std::u16string Replace(std::u16string_view text, std::vector<std::string>* missing) const;
  void ProcessChildren(const XMLElement& element, TextMap& map, const std::string& prefix,
                       IncludeStack& files);
  // Walks the file's root element into the map; false when it cannot be read or parsed.
  bool LoadTextFile(const std::string& path, TextMap& map);

  std::map<int32_t, std::string> languages_;
  int32_t current_ = -1;
  TextMap texts_;
  TextMap defaultTexts_;
};

}  // namespace qlx
