/*
 * Keeps the battle's packets in order of arrival and applies at most one per call. A handler can
 * thus move the hold time and delay the packets behind it. Push takes null pointers as well;
 * ProcessNext sorts out the entries that cannot be applied.
 */
#include "client/battle/BattlePacketQueue.h"

#include <algorithm>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/handlers/FindBattleRoute.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

constexpr int16_t kGameResultCommand = 502;

}  // namespace

BattlePacketQueue::BattlePacketQueue() : routeFinder_(&FindBattleRoute) {}

void BattlePacketQueue::Push(const IntrusivePtr<DataGram>& packet) { packets_.push_back(packet); }

bool BattlePacketQueue::Has(int16_t id) const {
  if (id == 0) return !packets_.empty();
  // Null entries match no id here, though they do count for id 0 above.
  return std::any_of(packets_.begin(), packets_.end(),
                     [id](const IntrusivePtr<DataGram>& packet) { return packet && packet->id == id; });
}

void BattlePacketQueue::Clear() { packets_.clear(); }

bool BattlePacketQueue::ProcessNext(int64_t gameNow) {
  if (packets_.empty()) return false;
  if (holdUntil_ > gameNow) return false;
  // Copied before the pop, which would otherwise drop the queue's reference. The handler then runs
  // on a queue without this packet and may push or clear freely.
  const IntrusivePtr<DataGram> packet = packets_.front();
  packets_.pop_front();
  if (!packet || !packet->body) {
    LogLine(LogLevel::Warning) << "Packet data is NULL - ignored";
    // The dispatcher paused for the result screen that this game end does not bring.
    if (packet && packet->id == kGameResultCommand) GameClient::Instance().SetPaused(false);
    return false;
  }
  const CommandHandler handler = routeFinder_(packet->id);
  if (handler == nullptr) return true;
  return handler(packet);
}

void BattlePacketQueue::SetRouteFinderForTest(RouteFinder finder) {
  routeFinder_ = finder != nullptr ? finder : &FindBattleRoute;
}

}  // namespace qlx
