/*
 * Moves the launcher's secret from the argument, or failing that the environment, into LoginData,
 * wiping the copies it handles on the way. ApplyTo is meant to run once per holder, since it wipes
 * the secret it hands on.
 */
#include "client/net/LauncherLogin.h"

#include <cstring>
#include <optional>

#include "client/net/LoginData.h"
#include "engine/core/files/Md5.h"
#include "engine/core/system/builtin_settings.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "platform/SecureWipe.h"

namespace qlx {

namespace {

constexpr size_t kHashLength = 32;

}  // namespace

LauncherLogin::LauncherLogin(std::string login, char* passwordArgument) : login_(std::move(login)) {
  if (passwordArgument != nullptr) {
    // The copy must come before the wipe, which overwrites the argument's own bytes up to its NUL.
    secret_ = passwordArgument;
    platform::SecureWipe(passwordArgument, std::strlen(passwordArgument));
  }
  if (secret_.empty()) {
    if (std::optional<std::string> variable = platform::GetEnv(builtin::kAuthSecretVariable)) {
      secret_ = *variable;
      platform::SecureWipe(*variable);
      platform::UnsetEnv(builtin::kAuthSecretVariable);
    }
  }
}

LauncherLogin::~LauncherLogin() { platform::SecureWipe(secret_); }

bool LauncherLogin::ApplyTo(LoginData& data) {
  data.login = login_;
  if (secret_.size() == kHashLength) {
    // With a ready hash there is no plain password to keep, so any earlier one is cleared.
    data.SetPassword(std::string());
    data.SetPasswordHash(secret_);
  } else if (!secret_.empty()) {
    std::string hash = Md5::HashString(secret_, true);
    data.SetPasswordHash(ToUpper(hash));
    platform::SecureWipe(hash);
    data.SetPassword(secret_);
  } else {
    // Without a secret both fields are emptied, which makes IsComplete false whatever the login
    // is.
    data.SetPassword(std::string());
    data.SetPasswordHash(std::string());
  }
  platform::SecureWipe(secret_);
  return data.IsComplete();
}

bool ApplyLauncherLogin(LoginData& data, const std::string& login, char* passwordArgument) {
  LauncherLogin launcherLogin(login, passwordArgument);
  return launcherLogin.ApplyTo(data);
}

}  // namespace qlx
