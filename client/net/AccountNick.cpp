/*
 * Reads one nick entry; the caller says whether the four trailing values are in the stream, and in
 * the short form they keep what they held.
 */
#include "client/net/AccountNick.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

bool AccountNick::Read(const IntrusivePtr<BaseFile>& file, bool shortForm) {
  if (!file) return false;
  BaseFile& in = *file;
  in >> nick >> flags >> state;
  if (!shortForm) in >> value1 >> value2 >> value3 >> value4;
  return !in.HasReadError();
}

}  // namespace qlx
