/*
 * Keeps one shared observer in a singleton holder and passes it each message given to Notify. Set
 * creates the holder when needed, while Notify only peeks, so it does nothing before an observer
 * is set.
 */
#include "client/net/OutgoingObserver.h"

#include <utility>

#include "engine/core/base/Singleton.h"

namespace qlx {

namespace {

struct OutgoingObserverHolder {
  std::shared_ptr<OutgoingObserver> observer;
};

}  // namespace

void OutgoingObserver::Set(std::shared_ptr<OutgoingObserver> observer) {
  Singleton<OutgoingObserverHolder>::Instance().observer = std::move(observer);
}

void OutgoingObserver::Notify(Server server, const DataGram& message) {
  OutgoingObserverHolder* holder = Singleton<OutgoingObserverHolder>::Peek();
  if (holder != nullptr && holder->observer) holder->observer->OnSend(server, message);
}

}  // namespace qlx
