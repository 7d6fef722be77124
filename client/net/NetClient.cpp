/*
 * Buffers one connection's traffic between the code that drives the socket and the code that uses
 * datagrams. Send packs into outgoing_, which TakeOutgoing hands over whole; bytes the socket did
 * not take come back through KeepUnsentTail. SetIncomingData appends received bytes, cuts them
 * into datagrams and queues them for PopDatagram. Each direction has its own mutex, and atomic
 * copies of sizes and times let some checks skip it. CheckAlive handles keep-alives, time-outs and
 * the step from closing to closed.
 */
#include "client/net/NetClient.h"

#include <algorithm>

#include "client/net/DatagramHeader.h"
#include "client/net/NetDatagram.h"
#include "client/net/NetTime.h"
#include "engine/core/base/MutexLock.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/Settings.h"

namespace qlx {

namespace {

// Whether the buffer starts with a complete frame; the position is left at 0.
bool HoldsWholeFrame(MemoryFile& buffer) {
  if (buffer.GetSize() < NetDatagram::kHeaderSize) return false;
  buffer.Seek(0, BaseFile::kSeekBegin);
  DatagramHeader header;
  buffer >> header;
  buffer.Seek(0, BaseFile::kSeekBegin);
  // Subtracting the header size, rather than adding it to the length, keeps a huge length from
  // overflowing. With 20 bytes held, a length of 12 is whole and 13 is not.
  return header.length >= 0 && buffer.GetSize() - NetDatagram::kHeaderSize >= header.length;
}

}  // namespace

// The poll budget is kept at 1 or more because GetDatagramFromRawData reads 0 as no budget.
NetClient::NetClient(platform::SocketHandle socket, const platform::SocketAddress& peer, int64_t id,
                     const FramingParams& params)
    : socket_(socket),
      peer_(peer),
      id_(id),
      params_(params),
      outgoing_(MakeIntrusive<MemoryFile>(kStreamCapacity)),
      incoming_(MakeIntrusive<MemoryFile>(kStreamCapacity)),
      pollBudget_(std::max<int64_t>(1, Settings::Instance().GetInt(builtin::kPollInflateBudgetKey))),
      queueCap_(std::max<int64_t>(0, Settings::Instance().GetInt(builtin::kIncomingQueueCapKey))) {
  // A peer that never sends a whole datagram is timed out from here.
  lastReceive_.store(NetNowMs());
}

NetClient::~NetClient() {
  CloseSocket();
  LogLine(LogLevel::Info) << "NetClient::~NetClient"
                          << ": ID: " << id_ << " " << GetTrafficStats().ToString();
}

void NetClient::CloseSocket() {
  // A second call does nothing, so the destructor can follow an explicit close.
  if (socket_ == platform::kInvalidSocket) return;
  platform::ShutdownBoth(socket_);
  platform::CloseSocket(socket_);
  socket_ = platform::kInvalidSocket;
}

bool NetClient::Send(const std::shared_ptr<NetDatagram>& datagram, uint8_t flags) {
  if (GetState() != kConnected || !datagram) return false;
  // Packing rewrites the caller's datagram in place. It runs before the lock, so other senders
  // wait only for the append.
  datagram->prepare_to_send(flags, params_);
  MutexLock lock(outgoingMutex_);
  outgoing_->Seek(0, BaseFile::kSeekEnd);
  const int32_t before = outgoing_->GetSize();
  *outgoing_ << *datagram;
  const int32_t written = outgoing_->GetSize() - before;
  outgoingSize_.store(outgoing_->GetSize());
  bytesOut_ += written;
  ++datagramsOut_;
  lastSend_.store(NetNowMs());
  return true;
}

IntrusivePtr<MemoryFile> NetClient::TakeOutgoing() {
  MutexLock lock(outgoingMutex_);
  if (outgoing_->GetSize() == 0) return nullptr;
  IntrusivePtr<MemoryFile> taken = outgoing_;
  // The next stream starts small again: a burst's capacity is not carried on.
  outgoing_ = MakeIntrusive<MemoryFile>(kStreamCapacity);
  outgoingSize_.store(0);
  // Taking the stream counts as a send too, so the keep-alive interval starts again here.
  lastSend_.store(NetNowMs());
  return taken;
}

void NetClient::KeepUnsentTail(IntrusivePtr<MemoryFile> stream, int32_t offset) {
  MutexLock lock(outgoingMutex_);
  // This replaces any tail still held, so an earlier one must be taken out first. With 1000 bytes
  // and an offset of 400, 600 count as pending.
  tail_ = std::move(stream);
  tailOffset_ = offset;
}

IntrusivePtr<MemoryFile> NetClient::TakeUnsentTail(int32_t& offset) {
  MutexLock lock(outgoingMutex_);
  offset = tailOffset_;
  tailOffset_ = 0;
  IntrusivePtr<MemoryFile> taken = std::move(tail_);
  tail_ = nullptr;
  return taken;
}

bool NetClient::SetIncomingData(const uint8_t* bytes, int32_t length) {
  int32_t result = 0;
  int64_t held = 0;
  {
    MutexLock lock(incomingMutex_);
    // A length of 0 still runs the parser, so frames left behind by the inflate budget can be cut
    // without new bytes.
    if (length > 0) {
      incoming_->Seek(0, BaseFile::kSeekEnd);
      incoming_->Write(bytes, length);
      bytesIn_ += length;
    }
    int32_t count = 0;
    const size_t before = queue_.size();
    result = GetDatagramFromRawData(*incoming_, queue_, count, params_, pollBudget_);
    // Only datagrams added by this call are counted, including those queued before a bad one.
    for (size_t i = before; i < queue_.size(); ++i) queuedPayload_ += queue_[i]->payload->GetSize();
    queuedCount_.store(static_cast<int32_t>(queue_.size()));
    // After an error the bad bytes stay in the buffer, so the flag is forced to false and
    // HasUnparsed does not ask for them to be parsed again.
    wholeFrameWaiting_.store(result == 0 && HoldsWholeFrame(*incoming_));
    held = queuedPayload_ + incoming_->GetSize();
    // Keep-alives are in count and so postpone the time-out; a partial frame does not.
    if (count > 0) {
      datagramsIn_ += count;
      lastReceive_.store(NetNowMs());
    }
  }
  // With a cap of 1000, exactly 1000 held bytes pass and 1001 end the connection.
  if (result == 0 && held > queueCap_) {
    LogLine(LogLevel::Error) << "NetClient::SetIncomingData"
                             << ": more than " << queueCap_
                             << " bytes received and not taken from ip: " << GetIpString()
                             << ": connection will terminate.";
    SetState(kClosing);
    return false;
  }
  if (result != 0) {
    LogLine(LogLevel::Error) << "NetClient::SetIncomingData"
                             << ": incorrect data received from ip: " << GetIpString()
                             << ": connection will terminate.";
    SetState(kClosing);
    return false;
  }
  return true;
}

std::shared_ptr<NetDatagram> NetClient::PopDatagram() {
  MutexLock lock(incomingMutex_);
  if (queue_.empty()) return nullptr;
  std::shared_ptr<NetDatagram> datagram = std::move(queue_.front());
  queue_.pop_front();
  // Takes off what SetIncomingData added, so a payload must keep its size while it is queued.
  queuedPayload_ -= datagram->payload->GetSize();
  queuedCount_.store(static_cast<int32_t>(queue_.size()));
  return datagram;
}

void NetClient::CheckAlive() {
  if (GetState() == kClosing && !HasOutgoing()) SetState(kClosed);
  if (GetState() != kConnected) return;
  const int64_t now = NetNowMs();
  const int64_t interval = keepAliveInterval_.load();
  // With an interval of 5000 and a last send at 10000, the keep-alive goes out from 15001 on, and
  // Send then moves lastSend_. An interval of 0 turns this off.
  if (interval != 0 && lastSend_.load() + interval < now) {
    Send(std::make_shared<NetDatagram>(), NetDatagram::kKeepAlive);
  }
  const int64_t timeout = timeout_.load();
  if (timeout != 0 && lastReceive_.load() + timeout < now) {
    LogLine(LogLevel::Warning) << "NetClient::CheckAlive"
                               << ": disconnected by timeout. ID: " << id_ << ", IP: " << GetIpString();
    // Unlike bad data, a time-out goes straight to closed without waiting for pending output.
    SetState(kClosed);
  }
}

bool NetClient::HasIncoming() { return queuedCount_.load() > 0; }

bool NetClient::HasOutgoing() {
  if (outgoingSize_.load() > 0) return true;
  MutexLock lock(outgoingMutex_);
  return tail_ != nullptr;
}

std::string NetClient::GetIpString() const { return platform::AddressToString(peer_); }

uint16_t NetClient::GetPort() const { return platform::NetworkToHost16(peer_.port); }

NetClient::PendingStats NetClient::GetPendingStats() {
  // The two locks are taken one after the other, never nested, so the halves may describe slightly
  // different moments.
  PendingStats stats;
  {
    MutexLock lock(outgoingMutex_);
    stats.outgoingBytes = outgoing_->GetSize();
    if (tail_) stats.outgoingBytes += tail_->GetSize() - tailOffset_;
  }
  MutexLock lock(incomingMutex_);
  stats.queuedDatagrams = static_cast<int32_t>(queue_.size());
  for (const auto& datagram : queue_)
    stats.queuedBytes += datagram->payload->GetSize() + NetDatagram::kHeaderSize;
  return stats;
}

TrafficStats NetClient::GetTrafficStats() {
  TrafficStats stats;
  {
    MutexLock lock(outgoingMutex_);
    stats.datagramsOut = datagramsOut_;
    stats.bytesOut = bytesOut_;
  }
  MutexLock lock(incomingMutex_);
  stats.datagramsIn = datagramsIn_;
  stats.bytesIn = bytesIn_;
  return stats;
}

}  // namespace qlx
