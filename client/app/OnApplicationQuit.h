#pragma once

namespace qlx {

// Core's quit handler: disconnects the game client, logs the bytes received and sent, and lets the
// shut-down go on (true).
bool OnApplicationQuit();

}  // namespace qlx
