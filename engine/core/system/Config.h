#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Singleton.h"

namespace qlx {

// The machine-wide settings, kept in "config.xml" in the storage folder: loaded on creation, saved on
// destruction. Readers and writers use the fields directly.
class Config {
 public:
  static Config& Instance() { return Singleton<Config>::Instance(); }
  static Config* Peek() { return Singleton<Config>::Peek(); }

  Config();
  ~Config();
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  // True when the file was read; otherwise the values stay as they were.
  bool Load();
  // Writes every value; a failed write keeps the previous file.
  bool Save();
  // The text Save writes.
  std::string ToXml() const;
  std::u16string GetPath() const;

  bool fullscreen = true;
  int32_t windowwidth = 1024;
  int32_t windowheight = 768;
  bool systemcursor = false;
  bool languagedetected = false;
  bool resolutiondetected = false;
  int32_t debuginfo = 0;
  std::string language = "English";
  std::string theme;
  int32_t maxfps = 100;
  float soundvolume = 0.4f;
  float musicvolume = 0.4f;
  std::string homelink;
};

}  // namespace qlx
