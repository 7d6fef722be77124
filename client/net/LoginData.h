#pragma once

#include <cstdint>
#include <string>

#include "client/net/AccountNickHolder.h"
#include "client/net/GameServerList.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

// What the player typed or the launcher gave, and what the authorization server and command 104 answered.
// The password and its hash are secrets: never logged, wiped when replaced and on destruction.
class LoginData {
 public:
  static constexpr uint8_t kNoStatus = 255;

  LoginData();
  ~LoginData();
  LoginData(const LoginData&) = delete;
  LoginData& operator=(const LoginData&) = delete;

  // A login of more than 3 characters and a hash of exactly 32.
  bool IsComplete() const;
  // Empties the per-login part; login, password and hash stay.
  void ResetSession();
  // Replace the secrets, wiping the old bytes.
  void SetPassword(std::string password);
  void SetPasswordHash(std::string hash);
  const std::string& GetPassword() const { return password_; }
  const std::string& GetPasswordHash() const { return passwordHash_; }

  std::string login;
  std::string chosenNick;
  uint8_t serverSlot = 0;
  IntrusivePtr<AccountNickHolder> nicks;  // never null
  GameServerList servers;
  std::string newNick;  // the nick to create; after a refused creation, the server's first suggestion
  int32_t gender = 1;   // 0 or 1
  bool accountFlag = false;
  // The values of command 104.
  int64_t playerId = 0;
  int16_t playerLevel = 0;
  int32_t deletionCountdown = -1;
  uint8_t loginStatus = kNoStatus;  // of the last reply 7

 private:
  std::string password_;
  std::string passwordHash_;
};

}  // namespace qlx
