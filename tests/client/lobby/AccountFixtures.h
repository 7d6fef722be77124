/*
 * FillAccount builds two byte buffers, a nick list and a server list, and passes each to the login
 * data's own reader, so tests go through the real parsing. The lists are cleared first and hold
 * just what the caller gave. An account without servers still gets a server list with count 0.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/LoginData.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test {

// One nick of a test account.
struct TestNick {
  std::string nick;
  uint16_t flags = 0;
  int16_t state = 0;
};
// One game server of a test account.
struct TestServer {
  std::string name;
  uint8_t slot = 0;
  uint16_t port = 1;
};

// Fills the login data's nick list (short form) and server list as the authorization reply would.
inline void FillAccount(LoginData& data, const std::vector<TestNick>& nicks,
                        const std::vector<TestServer>& servers = {}) {
  auto put16 = [](std::vector<uint8_t>& out, uint16_t value) {
    // The low byte goes first: 300 (0x012C) becomes 2C 01.
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
  };
  auto putText = [&put16](std::vector<uint8_t>& out, const std::string& text) {
    // The length prefix counts bytes, not characters, and has 16 bits, so a text must stay under
    // 65536 bytes.
    put16(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
  };
  std::vector<uint8_t> nickBytes = {0x01};
  put16(nickBytes, static_cast<uint16_t>(nicks.size()));
  for (const TestNick& nick : nicks) {
    putText(nickBytes, nick.nick);
    put16(nickBytes, nick.flags);
    // The cast keeps the bit pattern: a state of -1 is written as FF FF.
    put16(nickBytes, static_cast<uint16_t>(nick.state));
  }
  data.nicks->Clear();
  data.nicks->Read(StreamOf(nickBytes));
  std::vector<uint8_t> serverBytes;
  put16(serverBytes, static_cast<uint16_t>(servers.size()));
  for (const TestServer& server : servers) {
    putText(serverBytes, "127.0.0.1");
    put16(serverBytes, server.port);
    serverBytes.push_back(server.slot);
    serverBytes.push_back(0);
    putText(serverBytes, server.name);
  }
  data.servers.Clear();
  data.servers.Read(StreamOf(serverBytes));
}

}  // namespace qlx::test
