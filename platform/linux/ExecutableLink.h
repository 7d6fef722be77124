#pragma once

#include <string>

namespace qlx::platform {

// The program path behind a /proc/<id>/exe link, without the " (deleted)" mark of a replaced file;
// empty when the link cannot be read.
std::string ReadExecutableLink(const std::string& link);

}  // namespace qlx::platform
