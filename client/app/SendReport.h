#pragma once

#include <string>

namespace qlx {

struct CrashReportSettings;

// Uploads the report as the parts "dump" (the file), "email" and "user_id". True only when the transfer
// completed with a 2xx status; otherwise logs "SendReport failed with code #" and the transfer code, or the
// HTTP status when the transfer itself completed.
bool SendReport(const std::u16string& report_path, const CrashReportSettings& settings);

}  // namespace qlx
