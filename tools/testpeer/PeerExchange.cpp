/*
 * Carries the answers of one request handler as a list in the order they were given; nothing is
 * sent from here.
 */
#include "tools/testpeer/PeerExchange.h"

namespace qlx::testpeer {

PeerExchange::PeerExchange(std::string listener, int32_t connection, uint16_t id,
                           IntrusivePtr<MemoryFile> body)
    : listener_(std::move(listener)), connection_(connection), id_(id), body_(std::move(body)) {}

Bytes PeerExchange::BodyBytes() const {
  // A null data pointer gives empty bytes, since a range must not be built on it.
  const uint8_t* data = body_->GetData();
  return data ? Bytes(data, data + body_->GetSize()) : Bytes();
}

void PeerExchange::Reply(uint16_t id, const Bytes& body, uint8_t flags) {
  answers_.push_back({id, body, flags, false});
}

void PeerExchange::Reply(uint16_t id, MemoryFile& body, uint8_t flags) {
  const uint8_t* data = body.GetData();
  Reply(id, data ? Bytes(data, data + body.GetSize()) : Bytes(), flags);
}

}  // namespace qlx::testpeer
