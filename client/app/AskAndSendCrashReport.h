#pragma once

#include <cstdint>
#include <string>

namespace qlx {

struct CrashReportSettings;

// Asks whether to send the report (default No) and sends it on Yes. An empty report path asks nothing.
// Always 0.
int32_t AskAndSendCrashReport(const std::string& text, const std::u16string& report_path,
                              const CrashReportSettings& settings);

}  // namespace qlx
