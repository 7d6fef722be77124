/*
 * Hands out one shared object whose host strings are filled from the built-in constants as it is
 * constructed, so a later change reaches whoever reads the instance.
 */
#include "client/net/WebSites.h"

#include "engine/core/base/Singleton.h"
#include "engine/core/system/builtin_settings.h"

namespace qlx {

WebSites& WebSites::Instance() { return Singleton<WebSites>::Instance(); }

WebSites::WebSites()
    : shopSite(builtin::kShopSite),
      webPlatform(builtin::kWebPlatform),
      adminPlayerInfoPage(builtin::kAdminPlayerInfoPage) {}

}  // namespace qlx
