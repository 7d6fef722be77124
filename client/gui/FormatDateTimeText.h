#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// "dd/mm/yyyy" when the date is set, then " hh:mm" when the time of day is not midnight.
std::u16string FormatDateTimeText(int64_t fileTime);

}  // namespace qlx
