#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "client/settings/EquipFavourites.h"
#include "client/settings/ShopFavourites.h"
#include "client/settings/UserConfigSettings.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

template <typename Target>
class XMLKeyTable;

// The settings of one nickname, kept as "<nickname>.cfg" in the storage folder: loaded after entering a
// game server, saved on leaving it, after storing a preset and (from the destructor) at exit.
class UserConfig {
 public:
  // Texts longer than this are still written whole, with a warning.
  static constexpr size_t kTextWarningSize = 64000;

  static UserConfig& Instance() { return Singleton<UserConfig>::Instance(); }
  static UserConfig* Peek() { return Singleton<UserConfig>::Peek(); }

  UserConfig();
  ~UserConfig();
  UserConfig(const UserConfig&) = delete;
  UserConfig& operator=(const UserConfig&) = delete;

  // Reads the nickname's file ("<nickname>.cfg") from the storage folder, else from the working folder;
  // true when it was read with a "userconfig" root. Values the file does not mention stay as they were.
  bool Load(const std::string& name);
  // Replaces the file that the last Load named with the current settings; before any naming only a warning
  // is logged.
  void Save();
  // The text Save writes.
  std::string ToXml() const;

  // The file name a nickname's name becomes: ASCII letters, digits, "_", "-" and "." stay, every other
  // byte becomes "%" and two upper-case hex digits.
  static std::string FileNameOf(const std::string& name);

  UserConfigSettings& GetSettings() { return *settings_; }
  const UserConfigSettings& GetSettings() const { return *settings_; }
  ShopFavourites& GetShopFavourites() { return shopFavourites_; }
  EquipFavourites& GetEquipFavourites() { return equipFavourites_; }
  // Empty until the first successful naming by Load.
  const std::u16string& GetFileName() const { return fileName_; }

 private:
  static const XMLKeyTable<UserConfig>& Keys();

  ShopFavourites shopFavourites_;
  EquipFavourites equipFavourites_;
  std::unique_ptr<UserConfigSettings> settings_;
  std::u16string fileName_;
  // The storage folder joined with the file name, fixed when the name is set.
  std::u16string path_;
};

}  // namespace qlx
