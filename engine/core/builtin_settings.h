#pragma once

// The one place for built-in keys and addresses. Each value is a default that stored files and peers
// rely on: change none of them once released.
namespace qlx::builtin {

// Mixed into the machine identifier; fixed forever so a machine keeps its identifier.
inline constexpr char kMachineIdSalt[] = "qLx5m";

// Home page the configuration starts with.
inline constexpr char kDefaultHomeLink[] = "https://example.invalid/";

}  // namespace qlx::builtin
