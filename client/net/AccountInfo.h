#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The game server's record of the account (replies 13 and 104).
class AccountInfo {
 public:
  static constexpr uint8_t kMaleTeam = 0x01;
  static constexpr uint8_t kQuitFlag = 0x02;
  static constexpr uint8_t kLocked = 0x04;

  // uint8 flags, int64, string web hash, string nick, three strings, int64 account date, uint32, string
  // warning. False on a short read (the fields read so far stay).
  bool Read(const IntrusivePtr<BaseFile>& file);
  // Empties the strings (the web hash is wiped).
  void Clear();

  uint8_t flags = 0;
  int64_t value1 = 0;
  std::string webHash;  // a secret: never logged or stored
  std::string nick;     // the nick in use
  std::string text1;
  std::string text2;
  std::string text3;
  int64_t accountDate = 0;  // file time
  uint32_t value2 = 0;
  std::string warning;  // shown by the main menu when not empty
};

}  // namespace qlx
