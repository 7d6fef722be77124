#pragma once

#include <string>

namespace qlx {

class LoginData;

// Fills the login data from the launcher's login and password arguments: a 32-character password argument
// is the hash itself, any other non-empty one is hashed (upper-case MD5); with an empty one the secret may
// come from the environment variable builtin::kAuthSecretVariable, which is then removed. The argument's
// bytes (NUL-terminated, may be null) are overwritten once copied. Answers LoginData::IsComplete.
bool ApplyLauncherLogin(LoginData& data, const std::string& login, char* passwordArgument);

}  // namespace qlx
