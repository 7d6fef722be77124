#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qlx {

// The program's command line: options starting with "--qlx-" (the test driver's) leave the list first, so
// the others keep their positions: 0 the program, 1 the mode switch, 2 the login, 3 the password or its
// hash, 4 the authorization server's host, 5 its port.
class ClientArguments {
 public:
  static constexpr char kTestOptionPrefix[] = "--qlx-";

  // The arguments stay owned by the caller (main's argv); the password argument is wiped in place.
  ClientArguments(int argc, char** argv);

  // The argument at a position; empty when missing.
  std::string Get(size_t position) const;
  // The argument's own bytes, for reading and wiping a secret; null when missing.
  char* GetBytes(size_t position) const;
  size_t Count() const { return positional_.size(); }
  // The "--qlx-" options, in order.
  const std::vector<std::string>& GetTestOptions() const { return testOptions_; }

 private:
  std::vector<char*> positional_;
  std::vector<std::string> testOptions_;
};

}  // namespace qlx
