#pragma once

#include <string>

namespace qlx {

// The web hosts the client builds page addresses on, read at the time of use: the shop site, the web
// platform and the administrator's player page. They start as the built-in values; tests point them at a
// loopback listener.
class WebSites {
 public:
  static WebSites& Instance();

  WebSites();

  std::string shopSite;
  std::string webPlatform;
  // The administrator's page about a player.
  std::string adminPlayerInfoPage;
};

}  // namespace qlx
