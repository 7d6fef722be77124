#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"
#include "tools/testpeer/FrameBuilder.h"

namespace qlx::testpeer {

// One received request as a handler sees it, and the answers the handler gives.
class PeerExchange {
 public:
  PeerExchange(std::string listener, int32_t connection, uint16_t id, IntrusivePtr<MemoryFile> body);

  const std::string& Listener() const { return listener_; }
  int32_t Connection() const { return connection_; }
  uint16_t Id() const { return id_; }
  // The payload after the id, positioned at its first byte; read it with the byte-stream operators.
  MemoryFile& Body() { return *body_; }
  // A copy of the whole payload after the id.
  Bytes BodyBytes() const;

  void Reply(uint16_t id, const Bytes& body, uint8_t flags = 7);
  void Reply(uint16_t id, MemoryFile& body, uint8_t flags = 7);
  void Push(uint16_t id, const Bytes& body, uint8_t flags = 7) { Reply(id, body, flags); }
  // A push that goes out ms after the request (on top of the exchange's delay).
  void PushAfter(int64_t ms, uint16_t id, const Bytes& body, uint8_t flags = 7) {
    answers_.push_back({id, body, flags, false, ms});
  }
  // Bytes that go out as they are (a truncated or broken frame).
  void ReplyRaw(const Bytes& bytes) { answers_.push_back({0, bytes, 0, true}); }
  // Closes the connection once the answers have gone out.
  void CloseAfterReply() { closeAfterReply_ = true; }
  // Holds the answers back for this long after the request.
  void DelayReply(int64_t ms) { replyDelay_ = ms; }
  int64_t ReplyDelay() const { return replyDelay_; }

  struct Answer {
    uint16_t id;
    Bytes body;
    uint8_t flags;
    bool raw = false;  // body is sent as it is, without a frame
    int64_t delayMs = 0;
  };
  const std::vector<Answer>& Answers() const { return answers_; }
  bool ClosesAfterReply() const { return closeAfterReply_; }

 private:
  std::string listener_;
  int32_t connection_;
  uint16_t id_;
  IntrusivePtr<MemoryFile> body_;
  std::vector<Answer> answers_;
  bool closeAfterReply_ = false;
  int64_t replyDelay_ = 0;
};

using PeerHandler = std::function<void(PeerExchange&)>;

}  // namespace qlx::testpeer
