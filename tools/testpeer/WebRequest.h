#pragma once

#include <map>
#include <string>
#include <vector>

namespace qlx::testpeer {

// One part of a multipart form as the web listener received it.
struct WebPart {
  std::string name;
  std::string fileName;  // empty for a text part
  std::string bytes;
};

// One request the web listener received.
struct WebRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
  std::vector<WebPart> parts;  // of a multipart/form-data body, in order
};

}  // namespace qlx::testpeer
