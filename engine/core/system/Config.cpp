/*
 * Keeps the settings between runs as a small XML file. One static key table ties each setting's
 * tag to a field, a parser and a printer, and both directions go through it: Load walks the
 * children of the root element and applies each through the table, while ToXml has the table write
 * the fields out and Save puts that text on disk. The constructor loads and the destructor saves,
 * so the storage folder that Core supplies has to be set before the first use.
 */
#include "engine/core/system/Config.h"

#include "engine/core/files/File.h"
#include "engine/core/files/Paths.h"
#include "engine/core/files/ReplaceFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/builtin_settings.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/EscapeXml.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/core/xml/XMLLoader.h"

namespace qlx {

namespace {

// The value goes in as it is, so it must be escaped already: the text settings print through
// EscapeXml, and numbers and flags need no escaping.
void AppendLine(std::string& text, const std::string& key, const std::string& value) {
  text += "\t\t<";
  text += key;
  text += ">";
  text += value;
  text += "</";
  text += key;
  text += ">\n";
}

std::string IntText(int32_t value) { return FormatText("%d", {value}); }
std::string FloatText(float value) { return FormatText("%f", {value}); }
std::string BoolText(bool value) { return value ? "1" : "0"; }

using ConfigKeys = XMLKeyTable<Config>;

// A key whose text the file holds: read with parse, written with print.
template <typename Field, typename Parse, typename Print>
ConfigKeys::Key Value(const char* name, Field Config::*member, Parse parse, Print print) {
  return {name, XMLField(member, parse), XMLKeyPlace::kChild, std::nullopt,
          [member, print](const Config& config) { return print(config.*member); }};
}

// Copies the text, so a string field does not depend on the XML tree it was read from.
std::string Text(std::string_view text) { return std::string(text); }

// In the order the file is written. Never destroyed: the configuration saves itself when the singletons
// go at exit, after function-local statics.
const ConfigKeys& ConfigKeyTable() {
  // A new setting needs a line here besides its field: without one it is neither read nor written,
  // and its tag in a file counts as unknown.
  static const ConfigKeys* keys = new ConfigKeys{
      Value("language", &Config::language, Text, EscapeXml),
      Value("theme", &Config::theme, Text, EscapeXml),
      Value("soundvolume", &Config::soundvolume, ToDouble, FloatText),
      Value("musicvolume", &Config::musicvolume, ToDouble, FloatText),
      Value("maxfps", &Config::maxfps, ToInt, IntText),
      Value("fullscreen", &Config::fullscreen, ParseBool, BoolText),
      Value("windowwidth", &Config::windowwidth, ToInt, IntText),
      Value("windowheight", &Config::windowheight, ToInt, IntText),
      Value("systemcursor", &Config::systemcursor, ParseBool, BoolText),
      Value("languagedetected", &Config::languagedetected, ParseBool, BoolText),
      Value("resolutiondetected", &Config::resolutiondetected, ParseBool, BoolText),
      Value("debuginfo", &Config::debuginfo, ToInt, IntText),
      Value("homelink", &Config::homelink, Text, EscapeXml),
  };
  return *keys;
}

}  // namespace

// The home link is set before Load, so a value in the file replaces it; a failed Load leaves the
// built-in one.
Config::Config() : homelink(builtin::kDefaultHomeLink) {
  LogLine(LogLevel::Info) << "Config::Config";
  Load();
}

Config::~Config() {
  Save();
  LogLine(LogLevel::Info) << "Config::~Config";
}

std::u16string Config::GetPath() const {
  return JoinPath(Core::Instance().GetStorageFolder(), u"config.xml");
}

bool Config::Load() {
  const std::u16string path = GetPath();
  LogLine(LogLevel::Info) << "Loading config from " << path << "...";
  auto file = MakeIntrusive<File>();
  if (!file->Open(path, File::kModeRead)) {
    LogLine(LogLevel::Warning) << "Configuration file is not found: default settings used";
    return false;
  }
  auto loader = MakeIntrusive<XMLLoader>(IntrusivePtr<BaseFile>(file.get()));
  // The partial tree tells an empty file (no element at all) from a broken one.
  const bool parsed = loader->Execute(true, true) != nullptr;
  file->Close();
  const auto& document = loader->GetRoot();
  // Checked before front() below, which needs at least one child.
  if (document->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Configuration file is empty: default settings used";
    return false;
  }
  const auto& root = document->GetChildren().front();
  // A file that breaks off halfway may still have the right root, so the parse result counts too.
  // No field has been touched at this point.
  if (!parsed || root.name != "config") {
    LogLine(LogLevel::Error) << "Configuration file is corrupt: root tag must be <config>";
    return false;
  }
  for (const auto& child : root.element->GetChildren()) {
    // An unknown tag is only logged and the rest still load; as ToXml writes the table's keys
    // alone, that tag is gone after the next save.
    if (!ConfigKeyTable().Apply(*this, std::string(child.name), std::string(child.element->GetText()))) {
      LogLine(LogLevel::Warning) << "Unknown tag in config: <" << child.name << ">";
    }
  }
  LogLine(LogLevel::Info) << "Loading config done.";
  return true;
}

std::string Config::ToXml() const {
  std::string text = "<config>\n";
  ConfigKeyTable().Write(
      *this, [&text](const std::string& key, const std::string& value) { AppendLine(text, key, value); });
  text += " </config>\n";
  return text;
}

bool Config::Save() { return ReplaceFileContents(GetPath(), ToXml()); }

}  // namespace qlx
