/*
 * Reads the account record in the order the server writes it and empties its strings; Clear leaves
 * the numbers and flags as they were.
 */
#include "client/net/AccountInfo.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "platform/SecureWipe.h"

namespace qlx {

bool AccountInfo::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file) return false;
  BaseFile& in = *file;
  in >> flags >> value1 >> webHash >> nick >> text1 >> text2 >> text3 >> accountDate >> value2 >> warning;
  // One check after the whole chain covers its ten fields.
  return !in.HasReadError();
}

void AccountInfo::Clear() {
  platform::SecureWipe(webHash);
  nick.clear();
  text1.clear();
  text2.clear();
  text3.clear();
  warning.clear();
}

}  // namespace qlx
