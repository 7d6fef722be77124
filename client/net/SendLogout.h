#pragma once

namespace qlx {

// Request 106 (empty body), only while connected to the game server.
bool SendLogout();

}  // namespace qlx
