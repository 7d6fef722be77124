/*
 * Keeps the login state and wipes an old secret before its string is replaced or destroyed.
 */
#include "client/net/LoginData.h"

#include <utility>

#include "platform/SecureWipe.h"

namespace qlx {

LoginData::LoginData() : nicks(MakeIntrusive<AccountNickHolder>()) {}

LoginData::~LoginData() {
  platform::SecureWipe(password_);
  platform::SecureWipe(passwordHash_);
}

bool LoginData::IsComplete() const { return login.size() > 3 && passwordHash_.size() == 32; }

void LoginData::ResetSession() {
  loginStatus = kNoStatus;
  // A new holder keeps nicks non-null and leaves the old one unchanged for anyone still sharing
  // it.
  nicks = MakeIntrusive<AccountNickHolder>();
  servers.Clear();
  playerId = 0;
  playerLevel = 0;
  deletionCountdown = -1;
  accountFlag = false;
  chosenNick.clear();
  serverSlot = 0;
  gender = 1;
  newNick.clear();
}

void LoginData::SetPassword(std::string password) {
  // The wipe comes first because the move may free the old storage, putting its bytes out of
  // reach.
  platform::SecureWipe(password_);
  password_ = std::move(password);
}

void LoginData::SetPasswordHash(std::string hash) {
  platform::SecureWipe(passwordHash_);
  passwordHash_ = std::move(hash);
}

}  // namespace qlx
