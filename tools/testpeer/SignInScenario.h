#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/testpeer/FrameBuilder.h"

namespace qlx {
class AccountInfo;
}

namespace qlx::testpeer {

class PeerExchange;
class PeerServer;

// The sign-in servers on a peer of its own: "auth" answers log-in (7) and nick requests (15), "game" the
// enter request (13) and takes the logout (106). Every request is checked field by field against the
// fixtures; each mismatch is kept as "<id>.<field>: ..." (secret fields say only "mismatch").
class SignInScenario {
 public:
  static constexpr char kLogin[] = "tester01";
  static constexpr char kEmptyLogin[] = "empty01";  // an account without nicks
  static constexpr char kPassword[] = "Pa55-fixture";
  static constexpr char kPasswordHash[] = "2F26B15D5F3EA2157D4E9A07B7AF993E";
  static constexpr char kNewNick[] = "Charlie3";
  static constexpr char kMergeLogin[] = "mergeme@example.invalid";
  static constexpr char kMergePassword[] = "second-password-2024";
  static constexpr char kWebHash[] = "W3bH4sh-fixture-0001";
  static constexpr char kServerHost[] = "127.0.0.2";  // listed, never to be used
  // As the game server: a keep-alive after this long without sending, so that a slow run is not dropped by
  // the client's time-out (120000 ms without receiving).
  static constexpr int64_t kGameKeepAliveMs = 60000;
  static constexpr int32_t kSettingsVersion = 7;  // of the sample skill preset
  static constexpr int32_t kEnterConstant = 52;
  static constexpr int64_t kPlayerId = 77;                     // the account record's player id
  static constexpr int64_t kServerTime = 133485408000000000;   // 2024-01-01 00:00 UTC
  static constexpr int64_t kAccountDate = 132369120000000000;  // 2020-06-18 00:00 UTC
  static constexpr int64_t kLockSince = 132354432000000000;    // 2020-06-01 00:00 UTC
  static constexpr int64_t kLockUntil = 132369984000000000;    // 2020-06-19 00:00 UTC

  // Faults and answers to change; each applies from the next request on.
  struct Knobs {
    uint8_t loginStatus = 0;              // of reply 7
    uint8_t nickStatus = 0;               // of reply 15
    uint8_t enterStatus = 0;              // of reply 13
    bool trailingByte = false;            // reply 13 carries one byte more
    std::string accountNick = "Alpha1";   // the nick in reply 13's account record
    uint16_t faultsOn = 0;                // the reply id the faults below hit (0: every reply)
    std::optional<size_t> cutFrameAfter;  // the reply frame ends after this many bytes
    std::optional<size_t> cutBodyAfter;   // the reply body ends after this many bytes (framed whole)
    bool noBody = false;                  // the reply carries only its id
    bool closeAfterReply = false;
    bool holdFirstLogin = false;       // the first reply 7 waits for ReleaseHeld
    bool holdFirstLoginReply = false;  // the first reply 7, as it would go out, waits for ReleaseHeld
    int64_t loginReplyDelayMs = 0;     // every reply 7 goes out this long after its request
    int64_t serverTime = kServerTime;  // the server's clock in reply 13
    // Reply 13 carries the machine's local clock plus this (100 ns units) instead, as it leaves.
    std::optional<int64_t> localClockShift;
  };

  // Listens with "auth" and "game" (ports 0: the system picks).
  explicit SignInScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  virtual ~SignInScenario();
  SignInScenario(const SignInScenario&) = delete;
  SignInScenario& operator=(const SignInScenario&) = delete;

  // The peer, for its journal and waits.
  PeerServer& Peer() { return *peer_; }

  bool IsListening() const { return authPort_ != 0 && gamePort_ != 0; }
  uint16_t AuthPort() const { return authPort_; }
  uint16_t GamePort() const { return gamePort_; }

  void SetKnobs(const Knobs& knobs);
  std::vector<std::string> CheckFailures() const;
  // Called on the peer's thread with every new failure (the stand-alone peer prints them).
  void SetFailureSink(std::function<void(const std::string&)> sink);
  // Sends the held reply 7 on its connection now; false when none is held or the connection is gone.
  bool ReleaseHeld();

  // Called on the peer's thread under the scenario's lock once an accepted reply 13 is queued, with the
  // exchange (answers it adds follow the reply) and the nick the request entered.
  using AfterEnter = std::function<void(PeerExchange& exchange, const std::string& nick)>;
  void SetAfterEnter(AfterEnter hook);

  // The fixture bodies, for tests and fuzz seeds.
  static Bytes LoginReplyBody(const std::string& login, uint16_t gamePort);
  static Bytes NickListBody(const std::vector<std::string>& nicks, bool shortForm);
  static Bytes EnterReplyBody(const std::string& nick, uint8_t accountFlags = 1,
                              int64_t serverTime = kServerTime);
  // The account record of replies 13 and 104.
  static AccountInfo AccountRecord(const std::string& nick, uint8_t flags);

 protected:
  // Stops the peer, so that no handler runs any more; a derived scenario calls it first in its destructor.
  void StopPeer();
  // The scenario's lock: every handler of the scenario and of a derived one runs under it.
  std::unique_lock<std::recursive_mutex> Lock() const {
    return std::unique_lock<std::recursive_mutex>(mutex_);
  }
  // Keeps a failure and hands it to the sink; the caller holds the lock.
  void Fail(const std::string& failure);
  // Checks a field; secret fields report only "mismatch". The caller holds the lock.
  void Expect(const std::string& field, const std::string& got, const std::string& expected, bool secret);
  void ExpectEnd(uint16_t id, size_t left, bool failed);
  const Knobs& SignInKnobs() const { return knobs_; }
  // The flags of the account record in reply 13; the caller holds the lock.
  virtual uint8_t EnterAccountFlags() const { return 1; }

 private:
  void OnLogin(PeerExchange& exchange);
  void OnNick(PeerExchange& exchange);
  void OnEnter(PeerExchange& exchange);
  void OnLogout(PeerExchange& exchange);
  // Answers with the knobs' faults; the caller holds the lock.
  void Answer(PeerExchange& exchange, uint16_t id, Bytes body);
  bool KnownLogin(const std::string& field, const std::string& login);

  uint16_t authPort_ = 0;
  uint16_t gamePort_ = 0;
  mutable std::recursive_mutex mutex_;
  AfterEnter afterEnter_;
  Knobs knobs_;
  std::vector<std::string> failures_;
  std::function<void(const std::string&)> sink_;
  int32_t logins_ = 0;
  struct Held {
    int32_t connection;
    Bytes body;
  };
  std::optional<Held> held_;
  // Last, so that it stops (and no handler runs) before the state above goes.
  std::unique_ptr<PeerServer> peer_;
};

}  // namespace qlx::testpeer
