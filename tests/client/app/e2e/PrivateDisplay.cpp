#include "tests/client/app/e2e/PrivateDisplay.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace qlx::test {

namespace {

// The display number once the server has written its whole line; empty before.
std::string ReadDisplayLine(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  const std::string line = text.str();
  const size_t end = line.find('\n');
  if (end == std::string::npos || end == 0) return {};
  for (size_t i = 0; i < end; ++i) {
    if (std::isdigit(static_cast<unsigned char>(line[i])) == 0) return {};
  }
  return line.substr(0, end);
}

}  // namespace

PrivateDisplay::PrivateDisplay(const std::string& folder, int32_t width, int32_t height) {
  const std::string output = folder + "/xvfb-display.txt";
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // No reset when the last client leaves: the program leaves and rejoins the display at its start (the
  // desktop size is read before the window opens), and a connection made while the server resets is closed.
  server_ = platform::ChildProcess::Spawn(
      {"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {}, output);
  if (!server_.Started()) return;
  // The server writes its number once it takes connections; a hung start is only guarded against.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < guard) {
    const std::string number = ReadDisplayLine(output);
    if (!number.empty()) {
      name_ = ":" + number;
      return;
    }
    if (server_.HasEnded()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  server_ = platform::ChildProcess();
}

PrivateDisplay::~PrivateDisplay() {
  if (!server_.Started()) return;
  server_.Terminate();
  server_.Wait(30000);
}

}  // namespace qlx::test
