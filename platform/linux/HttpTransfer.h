#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/Http.h"

namespace qlx::platform {

// The one set of rules every transfer follows (see Http.h); false when the address is refused.
bool ApplyTransferRules(CURL* curl, const std::string& url, const HttpOptions& options);

}  // namespace qlx::platform
