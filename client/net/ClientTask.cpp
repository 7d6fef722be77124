/*
 * Forwards each scheduler update to the client's Poll, lending it socket sets kept between calls.
 */
#include "client/net/ClientTask.h"

#include <string>

#include "client/net/SocketClient.h"

namespace qlx {

ClientTask::ClientTask(SocketClient& client, uint16_t port)
    : Task("SocketClient. Port: " + std::to_string(port)), client_(client) {}

void ClientTask::Update() { client_.Poll(read_, write_, timeoutMs_); }

}  // namespace qlx
