/*
 * Checks the life of the language texts: finding the files, choosing the first language, loading a
 * file with its includes, and looking keys up with a fallback to a default language. Most tests
 * write a small file tree, set the system locale and configuration, and only then construct a
 * manager, because its constructor scans the folder and loads a language at once. Results are read
 * from the manager's maps and from the recorded log, whose exact lines and order are part of what
 * is checked.
 */
#include "engine/gui/locale/LocaleManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/SystemLocaleName.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "tests/engine/gui/locale/LocaleFixture.h"

namespace qlx::test {
namespace {

using Texts = std::vector<std::string>;
using LocaleDiscovery = LocaleFixture;
using LocaleDetection = LocaleFixture;
using LocaleLoading = LocaleFixture;

std::string LanguageXml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body;
}

// A file counts only with a known language name and a usable code page number, directly in the
// language folder. The others are skipped without a log line, among them the upper-case Russian
// file, although FindLanguage does recognise that name.
TEST_F(LocaleDiscovery, FilesNeedALanguageAndACodePage) {
  const std::string text = LanguageXml("<hierarchy><ok>OK</ok></hierarchy>");
  Tree({{"data/language/english-1250.xml", text},
        {"data/language/english-1252.xml", text},
        {"data/language/english-0.xml", text},
        {"data/language/x-0.xml", text},
        {"data/language/readme.xml", text},
        {"data/language/deutsch.xml", text},
        {"data/language/svenska-abc.xml", text},
        {"data/language/korean.1252-xml", text},
        {"data/language/polish-1250.xml", text},
        {"data/language/RUSSIAN-1251.XML", text},
        {"data/language/common/francais-1252.xml", text}});
  FreshLog();
  // Built after the tree and the fresh log, since the scan and its log lines come from the
  // constructor.
  LocaleManager manager;
  EXPECT_EQ(log->Texts(),
            (Texts{"LocaleManager::LocaleManager",
                   "Found language resources: English in data/language\\english-1250.xml, codepage: 1250",
                   "Found language resources: English in data/language\\english-1252.xml, codepage: 1252",
                   "Found language resources: Polish in data/language\\polish-1250.xml, codepage: 1250",
                   "Preferred language is English", "Language switched to: English",
                   "Language file is loaded: data/language\\english-1252.xml"}));
  // The map holds one file per language: english-1250 is found first and then replaced by
  // english-1252.
  EXPECT_EQ(manager.GetLanguages(), (std::map<int32_t, std::string>{{0, "data/language\\english-1252.xml"},
                                                                    {11, "data/language\\polish-1250.xml"}}));
  EXPECT_TRUE(manager.IsLanguageAvailable(11));
  EXPECT_FALSE(manager.IsLanguageAvailable(12));
  EXPECT_EQ(manager.GetCurrentLanguage(), 0);
}

TEST_F(LocaleDiscovery, FindLanguageAndNames) {
  const std::pair<const char*, int32_t> found[] = {
      {"data/language/RUSSIAN-1251.XML", 12},
      {"english-1252.xml", 0},
      {"Polish or Russian", 11},
      {"russian, then polish", 11},
      {"ukrainian", 13},
      {"nederlandse", 7},
      {"", -1},
      {"klingon-1252.xml", -1},
  };
  // The search ignores case and takes the lowest matching index, not the first name in the text:
  // "russian, then polish" gives 11, Polish, before 12. No match gives -1.
  for (const auto& [text, index] : found) EXPECT_EQ(LocaleManager::FindLanguage(text), index) << text;
  const std::pair<int32_t, const char*> names[] = {{-1, "English"},         {0, "English"},  {1, "Deutsch"},
                                                   {12, "Russian"},         {19, "Turkish"}, {20, "English"},
                                                   {-2147483647, "English"}};
  // Any index outside the table falls back to English, including -1 and 20, the first one past
  // Turkish.
  for (const auto& [index, name] : names) EXPECT_EQ(LocaleManager::GetLanguageName(index), name) << index;
}

// A configured language counts only if the detected flag is set and its file exists; the log then
// has no "Preferred" line. Otherwise the system locale decides. If that language has no file,
// Ukrainian tries Russian first, then English is taken, and without English the first language
// available: Deutsch (1) before Russian (12).
TEST_F(LocaleDetection, FirstLanguageTable) {
  struct Case {
    std::vector<std::string> files;
    const char* locale;
    const char* configured;
    bool detected;
    int32_t index;
    Texts lines;
  };
  const Case cases[] = {
      {{"english-1252", "russian-1251"},
       "uk_UA.UTF-8",
       "English",
       false,
       12,
       {"Preferred language is \"Ukrainian\" but we don't have it", "But we have Russian, so will use it",
        "Language switched to: Russian"}},
      {{"english-1252", "russian-1251"},
       "ru_RU.UTF-8",
       "English",
       false,
       12,
       {"Preferred language is Russian", "Language switched to: Russian"}},
      {{"english-1252", "deutsch-1252"},
       "de_AT",
       "English",
       false,
       1,
       {"Preferred language is Deutsch", "Language switched to: Deutsch"}},
      {{"english-1252", "deutsch-1252"},
       "fr_FR",
       "Deutsch",
       false,
       0,
       {"Preferred language is \"Francais\" but we don't have it", "Language switched to: English"}},
      {{"english-1252", "deutsch-1252"}, "fr_FR", "Deutsch", true, 1, {"Language switched to: Deutsch"}},
      {{"english-1252", "deutsch-1252"},
       "uk_UA",
       "Polish",
       true,
       0,
       {"Preferred language is \"Ukrainian\" but we don't have it", "Language switched to: English"}},
      {{"deutsch-1252", "russian-1251"},
       "C",
       "English",
       false,
       1,
       {"Preferred language is \"English\" but we don't have it", "Language switched to: Deutsch"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.locale);
    Files files;
    for (const std::string& name : test.files)
      files.push_back({"data/language/" + name + ".xml",
                       LanguageXml("<hierarchy><name>" + name + "</name></hierarchy>")});
    // Replaces the folder of the previous case, so no language file is carried over.
    Tree(files);
    SystemLocaleName::SetForTest(test.locale);
    // Both values are set anew in each round because the previous manager has overwritten them.
    Config::Instance().language = test.configured;
    Config::Instance().languagedetected = test.detected;
    FreshLog();
    LocaleManager manager;
    EXPECT_EQ(manager.GetCurrentLanguage(), test.index);
    EXPECT_EQ(LinesStarting({"Preferred", "But", "Language switched"}), test.lines);
    // The flag is set and the chosen language stored even when it was a fallback, so the next
    // start takes it from the configuration.
    EXPECT_TRUE(Config::Instance().languagedetected);
    EXPECT_EQ(Config::Instance().language, LocaleManager::GetLanguageName(test.index));
  }
}

// The language folder exists but is empty. The constructor still returns, leaving no current
// language (-1), and asks the core to shut down with exit code -1.
TEST_F(LocaleDetection, NoLanguageFilesIsAFailedStart) {
  Tree({});
  FreshLog();
  LocaleManager manager;
  EXPECT_EQ(log->Texts(),
            (Texts{"LocaleManager::LocaleManager",
                   "LocaleManager::LocaleManager: Language resources not found", "* Core shutdown"}));
  EXPECT_EQ(Core::Instance().GetExitCode(), -1);
  EXPECT_EQ(manager.GetCurrentLanguage(), -1);
}

// Runs on the sample language files, as it sets up no tree of its own.
TEST_F(LocaleLoading, SampleLanguagesSwitchAndFallBack) {
  // Starts empty, so the icon found below must have come from loading the language file.
  EXPECT_EQ(IconManager::Instance().Size(), 0u);
  LocaleManager& manager = LocaleManager::Instance();
  EXPECT_EQ(manager.GetCurrentLanguage(), 0);
  // The English file's icon set and its include from a subfolder.
  EXPECT_TRUE(IconManager::Instance().FindIcon("coin"));
  EXPECT_EQ(manager.Lookup("shared.close"), u"Close");
  FreshLog();
  // Switching to the current language succeeds without loading anything, hence the empty log.
  EXPECT_TRUE(manager.SwitchLanguage(0));
  EXPECT_EQ(log->Texts(), Texts{});
  EXPECT_TRUE(manager.SwitchLanguage(12));
  EXPECT_EQ(log->Texts(), (Texts{"Language switched to: Russian",
                                 "Language file is loaded: data/language\\russian-1251.xml"}));
  EXPECT_EQ(Config::Instance().language, "Russian");

  struct Case {
    std::string key;
    std::u16string text;
    Texts warnings;
  };
  // Russian is current and English its default. A key missing in Russian logs one warning and is
  // then sought in English; missing there too, it logs a second and gives an empty text. The empty
  // key gives an empty text without a warning.
  const Case russian[] = {
      {"ok", u"ОК", {}},
      {"hint.unithinthp", u"Прочность: %d / %d", {}},
      {"test.english", u"Only in English", {"Current language: resources not found: test.english"}},
      {"nothing",
       u"",
       {"Current language: resources not found: nothing", "Default language: resources not found: nothing"}},
      {"", u"", {}},
  };
  for (const Case& test : russian) {
    SCOPED_TRACE(test.key);
    FreshLog();
    EXPECT_EQ(manager.Lookup(test.key), test.text);
    EXPECT_EQ(log->Texts(), test.warnings);
  }
  manager.SwitchLanguage(0);
  FreshLog();
  EXPECT_EQ(manager.Lookup("nothing"), u"");
  // With English current, a miss logs a single line; no second search in a default language is
  // reported.
  EXPECT_EQ(log->Texts(), (Texts{"Current language: resources not found: nothing"}));
}

// An included file's elements are added below the including tag, and the name of its root does not
// enter the key, so "c" gains "c.x" and not "c.anything.x". The path is found in spite of its
// different letter case.
TEST_F(LocaleLoading, IncludesAndTagNames) {
  Tree({{"data/language/english-1252.xml",
         LanguageXml("<hierarchy>"
                     "<a include=\"/language/parts/missing.xml\">own</a>"
                     "<b include=\"/language/parts/broken.xml\">own</b>"
                     "<c include=\"/Language/Parts/Good.xml\"><d>dd</d></c>"
                     "<e include=\"/language/parts/good.xml\">own</e>"
                     "<loop include=\"/language/english-1252.xml\">own</loop>"
                     "<dup>first</dup><dup>second</dup>"
                     "<bad-tag>t</bad-tag>"
                     "<\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87>\xD0\x94\xD0\xB0</\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87>"
                     "</hierarchy>")},
        {"data/language/parts/broken.xml", "<r><x>1</x>"},
        {"data/language/parts/good.xml", LanguageXml("<anything><x>x</x><dup>inner</dup></anything>")}});
  FreshLog();
  LocaleManager manager;
  // A tag whose include is missing or cyclic leaves no key, even though it has a text of its own;
  // with a broken file the own text stays. The same file may be included twice side by side, as
  // under "c" and "e". Of two equal tags the later wins.
  EXPECT_EQ(manager.GetTexts(), (LocaleManager::TextMap{{"b", u"own"},
                                                        {"c.d", u"dd"},
                                                        {"c.dup", u"inner"},
                                                        {"c.x", u"x"},
                                                        {"e", u"own"},
                                                        {"e.dup", u"inner"},
                                                        {"e.x", u"x"},
                                                        {"dup", u"second"},
                                                        {"bad-tag", u"t"},
                                                        {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", u"Да"}}));
  // The missing file draws no line with this prefix. A tag with a hyphen is stored but warned
  // about, because a hyphen ends a key in Substitute and the text could not be reached from there.
  EXPECT_EQ(LinesStarting({"LocaleManager::ProcessXML"}),
            (Texts{"LocaleManager::ProcessXML: unable to include file: /language/parts/broken.xml",
                   "LocaleManager::ProcessXML: cyclic include: /language/english-1252.xml",
                   "LocaleManager::ProcessXML: incorrect tag name, may cause substitution issues: bad-tag"}));
}

// File n holds the text n and includes file n + 1, so no file repeats and only the depth limit can
// end the chain.
TEST_F(LocaleLoading, IncludeChainStopsSixteenDeep) {
  Files files = {{"data/language/english-1252.xml",
                  LanguageXml("<hierarchy><n include=\"/language/chain/1.xml\"/></hierarchy>")}};
  for (int32_t n = 1; n <= 300; ++n) {
    files.push_back({"data/language/chain/" + std::to_string(n) + ".xml",
                     "<r><v>" + std::to_string(n) + "</v><n include=\"/language/chain/" +
                         std::to_string(n + 1) + ".xml\"/></r>"});
  }
  Tree(files);
  FreshLog();
  LocaleManager manager;
  std::string key;
  for (int32_t depth = 1; depth <= 16; ++depth) {
    // At depth 3 the key is "n.n.n.v" and its text "3".
    key += "n.";
    EXPECT_EQ(manager.Lookup(key + "v"), Utf8ToWide(std::to_string(depth))) << depth;
  }
  EXPECT_EQ(manager.GetTexts().count(key + "n.v"), 0u);
  // The depth limit is reported with the same message as a real cycle, here for file 17, the first
  // one not read.
  EXPECT_EQ(LinesStarting({"LocaleManager::ProcessXML"}),
            (Texts{"LocaleManager::ProcessXML: cyclic include: /language/chain/17.xml"}));
}

// A language file can name its default language file. The files for "../x.xml" and
// "sub/english-1252.xml" do exist here, so it is the folder part of the name that is refused; they
// fail with the same warning as a file that is not there.
TEST_F(LocaleLoading, DefaultLanguageFileNames) {
  const std::pair<const char*, Texts> cases[] = {
      {"english-1252.xml", {}},
      {"../x.xml", {"Unable to load default language file: ../x.xml"}},
      {"sub/english-1252.xml", {"Unable to load default language file: sub/english-1252.xml"}},
      {"nothere.xml", {"Unable to load default language file: nothere.xml"}},
  };
  for (const auto& [name, warnings] : cases) {
    SCOPED_TRACE(name);
    Tree({{"data/language/english-1252.xml", LanguageXml("<hierarchy><ok>OK</ok><only>E</only></hierarchy>")},
          {"data/x.xml", LanguageXml("<hierarchy><only>X</only></hierarchy>")},
          {"data/language/sub/english-1252.xml", LanguageXml("<hierarchy><only>S</only></hierarchy>")},
          {"data/language/russian-1251.xml",
           LanguageXml("<hierarchy><ok>R</ok><defaultlanguage>" + std::string(name) +
                       "</defaultlanguage></hierarchy>")}});
    // SwitchLanguage stored Russian in the configuration in the previous round. With the flag
    // still set, the new manager would start in Russian, and the switch below would do nothing and
    // log nothing.
    Config::Instance().languagedetected = false;
    LocaleManager manager;
    FreshLog();
    manager.SwitchLanguage(12);
    EXPECT_EQ(LinesStarting({"Unable to load default"}), warnings);
    // The two texts are "ok" and "only" of the English file; after a refused name the default map
    // stays empty.
    EXPECT_EQ(manager.GetDefaultTexts().size(), warnings.empty() ? 2u : 0u);
  }
}

// A file that cannot be parsed makes the switch fail, but the switch is not undone: the language
// stays Russian with no texts of its own.
TEST_F(LocaleLoading, UnreadableChosenFile) {
  const char* bodies[] = {"", "<hierarchy><ok>R</ok>", "not xml at all", "\xEF\xBB\xBF"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    Tree({{"data/language/english-1252.xml", LanguageXml("<hierarchy><ok>OK</ok></hierarchy>")},
          {"data/language/russian-1251.xml", body}});
    // Makes each round start in English again, so that the switch to Russian really loads the
    // file.
    Config::Instance().languagedetected = false;
    LocaleManager manager;
    FreshLog();
    EXPECT_FALSE(manager.SwitchLanguage(12));
    EXPECT_EQ(
        LinesStarting({"Language", "LocaleManager"}),
        (Texts{
            "Language switched to: Russian",
            "LocaleManager::LoadLanguage: unable to load language file: data/language\\russian-1251.xml"}));
    EXPECT_TRUE(manager.GetTexts().empty());
    // Answered by the default language, which is available although the chosen file could not name
    // one.
    EXPECT_EQ(manager.Lookup("ok"), u"OK");
    EXPECT_EQ(manager.GetCurrentLanguage(), 12);
  }
}

// A root other than "hierarchy" costs only log lines: the texts below it are read under the same
// keys as usual.
TEST_F(LocaleLoading, WrongRootIsReadWithTheLookupErrors) {
  Tree({{"data/language/english-1252.xml", LanguageXml("<texts><ok>OK</ok></texts>")}});
  FreshLog();
  LocaleManager manager;
  EXPECT_EQ(manager.Lookup("ok"), u"OK");
  EXPECT_EQ(log->CountLines("Resource path hierarchy not found."), 11u);
}

}  // namespace
}  // namespace qlx::test
