#pragma once

#include <string>
#include <string_view>

namespace qlx {

// A query value for a web address: every byte except the unreserved characters A–Z, a–z, 0–9, "-", ".",
// "_" and "~" becomes "%" and two upper-case hex digits (UTF-8 text thus byte by byte).
std::string PercentEncode(std::string_view bytes);

}  // namespace qlx
