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
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"

namespace qlx {

namespace {

std::string EscapeXml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

void AppendLine(std::string& text, const char* key, const std::string& value) {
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

}  // namespace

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

bool Config::SetValue(const std::string& key, const std::string& text) {
  if (key == "fullscreen")
    fullscreen = ParseBool(text);
  else if (key == "windowwidth")
    windowwidth = ToInt(text);
  else if (key == "windowheight")
    windowheight = ToInt(text);
  else if (key == "systemcursor")
    systemcursor = ParseBool(text);
  else if (key == "languagedetected")
    languagedetected = ParseBool(text);
  else if (key == "resolutiondetected")
    resolutiondetected = ParseBool(text);
  else if (key == "debuginfo")
    debuginfo = ToInt(text);
  else if (key == "language")
    language = text;
  else if (key == "theme")
    theme = text;
  else if (key == "maxfps")
    maxfps = ToInt(text);
  else if (key == "soundvolume")
    soundvolume = float(ToDouble(text));
  else if (key == "musicvolume")
    musicvolume = float(ToDouble(text));
  else if (key == "homelink")
    homelink = text;
  else
    return false;
  return true;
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
  if (document->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Configuration file is empty: default settings used";
    return false;
  }
  const auto& root = document->GetChildren().front();
  if (!parsed || root.name != "config") {
    LogLine(LogLevel::Error) << "Configuration file is corrupt: root tag must be <config>";
    return false;
  }
  for (const auto& child : root.element->GetChildren()) {
    if (!SetValue(child.name, child.element->GetText())) {
      LogLine(LogLevel::Warning) << "Unknown tag in config: <" << child.name << ">";
    }
  }
  LogLine(LogLevel::Info) << "Loading config done.";
  return true;
}

std::string Config::ToXml() const {
  std::string text = "<config>\n";
  AppendLine(text, "language", EscapeXml(language));
  AppendLine(text, "theme", EscapeXml(theme));
  AppendLine(text, "soundvolume", FloatText(soundvolume));
  AppendLine(text, "musicvolume", FloatText(musicvolume));
  AppendLine(text, "maxfps", IntText(maxfps));
  AppendLine(text, "fullscreen", BoolText(fullscreen));
  AppendLine(text, "windowwidth", IntText(windowwidth));
  AppendLine(text, "windowheight", IntText(windowheight));
  AppendLine(text, "systemcursor", BoolText(systemcursor));
  AppendLine(text, "languagedetected", BoolText(languagedetected));
  AppendLine(text, "resolutiondetected", BoolText(resolutiondetected));
  AppendLine(text, "debuginfo", IntText(debuginfo));
  AppendLine(text, "homelink", EscapeXml(homelink));
  text += " </config>\n";
  return text;
}

bool Config::Save() { return ReplaceFileContents(GetPath(), ToXml()); }

}  // namespace qlx
