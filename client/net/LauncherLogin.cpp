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

bool ApplyLauncherLogin(LoginData& data, const std::string& login, char* passwordArgument) {
  std::string secret;
  if (passwordArgument != nullptr) {
    secret = passwordArgument;
    platform::SecureWipe(passwordArgument, std::strlen(passwordArgument));
  }
  if (secret.empty()) {
    if (std::optional<std::string> variable = platform::GetEnv(builtin::kAuthSecretVariable)) {
      secret = std::move(*variable);
      platform::UnsetEnv(builtin::kAuthSecretVariable);
    }
  }
  data.login = login;
  if (secret.size() == kHashLength) {
    data.SetPassword(std::string());
    data.SetPasswordHash(secret);
  } else if (!secret.empty()) {
    data.SetPasswordHash(ToUpper(Md5::HashString(secret, true)));
    data.SetPassword(secret);
  } else {
    data.SetPassword(std::string());
    data.SetPasswordHash(std::string());
  }
  platform::SecureWipe(secret);
  return data.IsComplete();
}

}  // namespace qlx
