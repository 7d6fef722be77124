/*
 * Loads and saves the settings of one nickname as an XML file. Load derives the file name,
 * remembers the path and lets the table from Keys pass each child of the root to its reader; ToXml
 * writes the same keys back, and Save replaces the file with that text. The name and path set by
 * Load decide where Save writes, so Load has to come first. The destructor saves once more.
 */
#include "client/settings/UserConfig.h"

#include <algorithm>
#include <charconv>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/File.h"
#include "engine/core/files/Paths.h"
#include "engine/core/files/ReplaceFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/EscapeXml.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/core/xml/XMLLoader.h"
#include "platform/FileSystem.h"

namespace qlx {

namespace {

void AppendUserConfigNumber(std::string& out, int32_t value) {
  // An int32_t needs at most 11 characters, sign included.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value);
  out.append(digits, result.ptr);
}

// "<key>value</key>" without indentation or line break.
void AppendElement(std::string& out, const char* key, const std::string& value) {
  // The value is inserted as it is, so free text has to be escaped by the caller, as ToXml does
  // for the game title.
  out += '<';
  out += key;
  out += '>';
  out += value;
  out += "</";
  out += key;
  out += '>';
}

std::string NumberText(int32_t value) {
  std::string text;
  AppendUserConfigNumber(text, value);
  return text;
}

std::string FlagText(bool value) { return value ? "1" : "0"; }

// One indented line per flag of a group.
template <size_t N>
void AppendFlagLines(std::string& out, const std::array<const char*, N>& keys,
                     const std::array<bool, N>& flags) {
  for (size_t i = 0; i < N; ++i) {
    out += "    ";
    AppendElement(out, keys[i], FlagText(flags[i]));
    out += '\n';
  }
}

bool IsKeptFileNameByte(unsigned char byte) {
  // Compared by ASCII range, so the result does not depend on the locale, and bytes of multi-byte
  // UTF-8 characters are not kept.
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '_' || byte == '-' || byte == '.';
}

// A regular file at the path; asking does not log.
bool IsReadableFile(const std::u16string& path) {
  const std::string native = WideToUtf8(path);
  // A folder exists too, so it has to be ruled out separately.
  return platform::Exists(native) && !platform::IsFolder(native);
}

}  // namespace

// The readers of the root's children, in one table: a key is named once.
const XMLKeyTable<UserConfig>& UserConfig::Keys() {
  using Keys = XMLKeyTable<UserConfig>;
  // Built on the first call and never deleted, so the returned reference stays valid until the
  // process ends.
  static const Keys* const keys = [] {
    auto* table = new Keys{
        {"shopfavourite",
         [](UserConfig& config, const XMLKeyValue& value) {
           // The pointer may be null; ShopFavourites::ReadXml then keeps its entries.
           config.shopFavourites_.ReadXml(value.element.get());
         }},
        {"equipfavourite",
         [](UserConfig& config, const XMLKeyValue& value) {
           // This reader takes a reference, so a missing element has to be caught here.
           if (value.element) config.equipFavourites_.ReadXml(*value.element);
         }},
        {"fastunitmovement",
         [](UserConfig& config, const XMLKeyValue& value) {
           config.settings_->fastUnitMovement = StringToBool(value.text);
         }},
        {"notifynewgame",
         [](UserConfig& config, const XMLKeyValue& value) {
           config.settings_->notifyNewGame = StringToBool(value.text);
         }},
        {"showmarkflag",
         [](UserConfig& config, const XMLKeyValue& value) {
           config.settings_->showMarkFlag = StringToBool(value.text);
         }},
        {"gametitle",
         [](UserConfig& config, const XMLKeyValue& value) { config.settings_->gameTitle = value.text; }},
        {"gametype", [](UserConfig& config,
                        const XMLKeyValue& value) { config.settings_->gameType = ToInt(value.text); }},
        // Clamped before narrowing, so that no out-of-range value wraps into the range.
        {"timeout",
         [](UserConfig& config, const XMLKeyValue& value) {
           // 65600 would narrow to 64 and look valid; clamped first, it becomes 120.
           config.settings_->timeout = static_cast<int16_t>(std::clamp(ToInt(value.text), 40, 120));
         }},
        {"level_min",
         [](UserConfig& config, const XMLKeyValue& value) {
           // Likewise 260 would narrow to 4, and the clamp makes it 50.
           config.settings_->levelMin = static_cast<int8_t>(std::clamp(ToInt(value.text), 1, 50));
         }},
        {"level_max",
         [](UserConfig& config, const XMLKeyValue& value) {
           config.settings_->levelMax = static_cast<int8_t>(std::clamp(ToInt(value.text), 1, 50));
         }},
    };
    for (size_t i = 0; i < kIgnoreFlagKeys.size(); ++i) {
      // The index is captured by value, because the reader is called long after this loop has
      // ended.
      table->Add({kIgnoreFlagKeys[i], [i](UserConfig& config, const XMLKeyValue& value) {
                    config.settings_->ignoreFlags[i] = StringToBool(value.text);
                  }});
    }
    for (size_t i = 0; i < kFriendNotificationKeys.size(); ++i) {
      table->Add({kFriendNotificationKeys[i], [i](UserConfig& config, const XMLKeyValue& value) {
                    config.settings_->friendNotifications[i] = StringToBool(value.text);
                  }});
    }
    for (size_t i = 0; i < kScreenDescriptionKeys.size(); ++i) {
      table->Add({kScreenDescriptionKeys[i], [i](UserConfig& config, const XMLKeyValue& value) {
                    config.settings_->screenDescriptions[i] = StringToBool(value.text);
                  }});
    }
    return table;
  }();
  return *keys;
}

UserConfig::UserConfig() : settings_(std::make_unique<UserConfigSettings>()) {}

// The body runs before the members are destroyed, so the settings and both favourites can still be
// written.
UserConfig::~UserConfig() { Save(); }

std::string UserConfig::FileNameOf(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string fileName;
  fileName.reserve(name.size());
  for (char c : name) {
    // A plain char may be negative for bytes above 127, which would spoil the shift and the table
    // index below.
    const auto byte = static_cast<unsigned char>(c);
    if (IsKeptFileNameByte(byte)) {
      fileName += c;
    } else {
      // The percent sign is not a kept byte and is itself written as %25, so two different names
      // never give the same encoded text. "a b" becomes "a%20b", and a slash becomes %2F and
      // cannot lead into another folder.
      fileName += '%';
      fileName += kHex[byte >> 4];
      fileName += kHex[byte & 0x0F];
    }
  }
  return fileName;
}

bool UserConfig::Load(const std::string& name) {
  const std::string fileName = FileNameOf(name);
  // Dots are kept bytes, so these two names pass the encoding unchanged although they stand for
  // folders. A refusal here leaves the file name and path of an earlier Load in place.
  if (fileName.empty() || fileName == "." || fileName == "..") {
    LogLine(LogLevel::Error) << "UserConfig::Load: invalid file name";
    return false;
  }
  // Set before anything is read: even when Load returns false below, for instance because there is
  // no file yet, Save knows where to write.
  fileName_ = WidenString(fileName);
  path_ = JoinPath(Core::Instance().GetStorageFolder(), fileName_);

  // Without a file in the storage folder, one of the same name relative to the working directory
  // is read. Save still writes to path_, so the next Load finds the settings in the storage
  // folder.
  const std::u16string& source = IsReadableFile(path_) ? path_ : fileName_;
  if (!IsReadableFile(source)) return false;
  auto file = MakeIntrusive<File>();
  if (!file->Open(source, File::kModeRead)) return false;
  auto loader = MakeIntrusive<XMLLoader>(IntrusivePtr<BaseFile>(file.get()));
  const IntrusivePtr<XMLElement> document = loader->Execute(true, false);
  file->Close();
  if (!document || document->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Game configuration file is empty: default settings loaded";
    return false;
  }
  const XMLElement::Child& root = document->GetChildren().front();
  if (root.name != "userconfig") {
    LogLine(LogLevel::Error) << "Configuration file is corrupt: root tag must be <userconfig>";
    return false;
  }
  // A key the file does not contain has no reader called, so its setting keeps the value it had.
  Keys().Read(*this, *root.element);
  // Each limit was clamped on its own, but they may still cross: 30 and 10 become the full range 1
  // to 50.
  if (settings_->levelMin > settings_->levelMax) {
    settings_->levelMin = 1;
    settings_->levelMax = 50;
  }
  return true;
}

std::string UserConfig::ToXml() const {
  const UserConfigSettings& settings = *settings_;
  std::string text = "<userconfig>\n";
  // The key texts here and below have to match those in Keys, or a saved value would not be read
  // again.
  const struct {
    const char* key;
    bool value;
  } switches[] = {{"fastunitmovement", settings.fastUnitMovement},
                  {"notifynewgame", settings.notifyNewGame},
                  {"showmarkflag", settings.showMarkFlag}};
  for (const auto& entry : switches) {
    text += "    ";
    AppendElement(text, entry.key, FlagText(entry.value));
    text += '\n';
  }
  text += "    ";
  // The title is free text and may contain markup characters; the other values are numbers and
  // flags.
  AppendElement(text, "gametitle", EscapeXml(settings.gameTitle));
  text += "\n    ";
  AppendElement(text, "gametype", NumberText(settings.gameType));
  text += ' ';
  AppendElement(text, "timeout", NumberText(settings.timeout));
  text += ' ';
  AppendElement(text, "level_min", NumberText(settings.levelMin));
  text += ' ';
  AppendElement(text, "level_max", NumberText(settings.levelMax));
  text += "\n\n";
  AppendFlagLines(text, kIgnoreFlagKeys, settings.ignoreFlags);
  text += '\n';
  AppendFlagLines(text, kFriendNotificationKeys, settings.friendNotifications);
  text += '\n';
  AppendFlagLines(text, kScreenDescriptionKeys, settings.screenDescriptions);
  // Both favourites write their blocks with their own indentation and a final line feed.
  text += shopFavourites_.WriteXml();
  text += '\n';
  equipFavourites_.WriteXml(text);
  text += '\n';
  text += "</userconfig>\n";
  return text;
}

void UserConfig::Save() {
  const std::string text = ToXml();
  // Empty until a Load has accepted a name; there is then no path to write to.
  if (fileName_.empty()) {
    LogLine(LogLevel::Warning) << "UserConfig: unable to save data: invalid filename.";
    return;
  }
  // Only a warning: the text is still written in full.
  if (text.size() > kTextWarningSize) {
    LogLine(LogLevel::Warning) << "UserConfig: settings text exceeds 64000 bytes: "
                               << static_cast<int64_t>(text.size());
  }
  // The success line below is logged only when the replacement went through.
  if (!ReplaceFileContents(path_, text)) return;
  LogLine(LogLevel::Info) << "* UserConfig saved to " << path_;
}

}  // namespace qlx
