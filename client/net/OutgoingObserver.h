#pragma once

#include <memory>

namespace qlx {

class DataGram;

// The one point every outgoing request passes: both clients hand each message here before packing it.
// Nothing is registered in the program; tests register a recorder.
class OutgoingObserver {
 public:
  enum class Server { kAuthorization, kGame };

  virtual ~OutgoingObserver() = default;
  virtual void OnSend(Server server, const DataGram& message) = 0;

  // Registers the observer (null: none). Reset with the singletons.
  static void Set(std::shared_ptr<OutgoingObserver> observer);
  // Hands the message to the registered observer, if any; never creates the registry.
  static void Notify(Server server, const DataGram& message);
};

}  // namespace qlx
