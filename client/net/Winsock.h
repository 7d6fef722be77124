#pragma once

namespace qlx {

// One process-wide use count of the socket layer; the last stop logs "Winsock shutdown".
bool WinsockStart();
void WinsockStop();

}  // namespace qlx
