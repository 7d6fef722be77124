#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/crash/CrashReporter.h"

namespace qlx {

// The steps after the dump: with mode ≥ 1 pack the report and log "Report File: ", with mode 2 show the
// error box, then the callback with (text, report path). The callback's result, or 0.
int32_t CompleteCrashReport(const std::string& text, const std::u16string& dump_path, int32_t mode,
                            const CrashReporter::Callback& callback);

// The report program's part: reads "--text=", "--dump=", "--mode=", "--extra=" with "--zip-name=" and
// "--log=" (other arguments are left to the caller), logs to the given files as a continuation of the
// crashed process's log and completes the report.
int32_t FinishCrashReport(const std::vector<std::string>& arguments, const CrashReporter::Callback& callback);

}  // namespace qlx
