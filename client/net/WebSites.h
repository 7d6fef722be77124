#pragma once

#include <string>

namespace qlx {

// The web hosts the client builds page addresses on, read at the time of use: the shop site and the web
// platform. They start as the built-in values; tests point them at a loopback listener.
class WebSites {
 public:
  static WebSites& Instance();

  WebSites();

  std::string shopSite;
  std::string webPlatform;
};

}  // namespace qlx
