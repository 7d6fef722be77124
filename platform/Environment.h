/*
 * Reads and changes the process's own variables, which programs later started by
 * ChildProcess::Spawn inherit.
 */
#pragma once

#include <optional>
#include <string>

namespace qlx::platform {

// Process environment, UTF-8.
std::optional<std::string> GetEnv(const std::string& name);
void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

}  // namespace qlx::platform
