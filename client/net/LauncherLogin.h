#pragma once

#include <string>

namespace qlx {

class LoginData;

// The launcher's login and password, taken from the command line as the first start-up step so that the
// password argument, readable by every local user, is overwritten at once. The copy lives only in this
// holder and is wiped once applied and whenever the holder goes, however the start-up ends.
class LauncherLogin {
 public:
  // Copies the login and the password argument (NUL-terminated, may be null) and overwrites the argument's
  // bytes; with an empty argument the secret may come from the environment variable
  // builtin::kAuthSecretVariable, which is then removed.
  LauncherLogin(std::string login, char* passwordArgument);
  ~LauncherLogin();
  LauncherLogin(const LauncherLogin&) = delete;
  LauncherLogin& operator=(const LauncherLogin&) = delete;

  // Fills the login data: a 32-character secret is the hash itself, any other non-empty one is hashed
  // (upper-case MD5). The copy is wiped. Answers LoginData::IsComplete.
  bool ApplyTo(LoginData& data);
  // Whether a secret waits to be applied.
  bool HasSecret() const { return !secret_.empty(); }

 private:
  std::string login_;
  std::string secret_;
};

// Takes and applies the launcher's login at once (LauncherLogin, then LauncherLogin::ApplyTo).
bool ApplyLauncherLogin(LoginData& data, const std::string& login, char* passwordArgument);

}  // namespace qlx
