/*
 * Converts between a message object and its wire payload, a 16-bit id followed by the body bytes.
 */
#include "client/net/DataGram.h"

#include <utility>

#include "engine/core/files/ByteStream.h"

namespace qlx {

DataGram::DataGram(int16_t commandId, IntrusivePtr<MemoryFile> messageBody)
    : id(commandId), body(std::move(messageBody)) {}

MemoryFile& DataGram::Body() {
  if (!body) body = MakeIntrusive<MemoryFile>();
  return *body;
}

int32_t DataGram::BodySize() const { return body ? body->GetSize() : 0; }

// A received body still contains the id, so a 10-byte payload gives BodySize 10 but UnreadSize 8
// before the body is read.
int32_t DataGram::UnreadSize() const { return body ? body->GetSize() - body->GetPosition() : 0; }

IntrusivePtr<MemoryFile> DataGram::WritePayload(const IntrusivePtr<DataGram>& message) {
  if (!message) return nullptr;
  auto payload = MakeIntrusive<MemoryFile>();
  *payload << message->id;
  if (message->body && message->body->GetSize() > 0) {
    payload->Write(message->body->GetData(), message->body->GetSize());
  }
  // Writing leaves the position at the end, so a reader would find nothing left without this
  // rewind.
  payload->Seek(0, BaseFile::kSeekBegin);
  return payload;
}

IntrusivePtr<DataGram> DataGram::FromNetDatagram(const IntrusivePtr<MemoryFile>& payload) {
  if (!payload) return nullptr;
  payload->Seek(0, BaseFile::kSeekBegin);
  if (payload->GetSize() < 2) return nullptr;
  int16_t id = 0;
  *payload >> id;
  return MakeIntrusive<DataGram>(id, payload->GetSize() > 2 ? payload : nullptr);
}

}  // namespace qlx
