/*
 * Plays the sign-in servers on two listeners of one peer. Each request handler takes the
 * scenario's lock, reads the body's fields in wire order, compares them with the fixtures and
 * builds its reply from the current knobs. A mismatch is only recorded through Fail, and the
 * handler carries on. Replies leave through Answer, which applies the faults, except a held log-in
 * reply, which ReleaseHeld pushes later. A logout is checked but not answered.
 */
#include "tools/testpeer/SignInScenario.h"

#include <algorithm>

#include "client/net/AccountInfo.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/FileTime.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kLoginId = 7;
constexpr uint16_t kNickId = 15;
constexpr uint16_t kEnterId = 13;
constexpr uint16_t kLogoutId = 106;

struct NickFixture {
  const char* nick;
  uint16_t flags;
  int16_t state;
  int64_t values[3];
  int32_t last;
};

// NickListBody looks nicks up here by exact match; the three values and the last number go out
// only in the long form.
constexpr NickFixture kNicks[] = {
    {"Alpha1", 1, 5, {1001, 1002, 1003}, 1004},
    {"Bravo2", 2, 0, {2001, 2002, 2003}, 2004},
};

}  // namespace

// The handlers capture this, so the peer has to stop before the object's state goes.
SignInScenario::SignInScenario(uint16_t authPort, uint16_t gamePort) : peer_(std::make_unique<PeerServer>()) {
  authPort_ = peer_->AddListener("auth", authPort);
  gamePort_ = peer_->AddListener("game", gamePort);
  peer_->SetAutoKeepAlive("game", kGameKeepAliveMs);
  peer_->OnRequest("auth", kLoginId, [this](PeerExchange& exchange) { OnLogin(exchange); });
  peer_->OnRequest("auth", kNickId, [this](PeerExchange& exchange) { OnNick(exchange); });
  peer_->OnRequest("game", kEnterId, [this](PeerExchange& exchange) { OnEnter(exchange); });
  peer_->OnRequest("game", kLogoutId, [this](PeerExchange& exchange) { OnLogout(exchange); });
}

SignInScenario::~SignInScenario() { StopPeer(); }

// Destroys the peer, and a second call does nothing. Peer() must not be used afterwards, as it
// dereferences the emptied pointer.
void SignInScenario::StopPeer() { peer_.reset(); }

// Replaces the whole set, so a knob left out of the new one falls back to its default.
void SignInScenario::SetKnobs(const Knobs& knobs) {
  const auto lock = Lock();
  knobs_ = knobs;
}

std::vector<std::string> SignInScenario::CheckFailures() const {
  const auto lock = Lock();
  return failures_;
}

void SignInScenario::SetAfterEnter(AfterEnter hook) {
  const auto lock = Lock();
  afterEnter_ = std::move(hook);
}

void SignInScenario::SetFailureSink(std::function<void(const std::string&)> sink) {
  const auto lock = Lock();
  sink_ = std::move(sink);
}

// Takes the held answer out under the lock, so a second call finds nothing and returns false. The
// push itself runs after the lock is dropped.
bool SignInScenario::ReleaseHeld() {
  std::optional<Held> held;
  {
    const auto lock = Lock();
    held = std::exchange(held_, std::nullopt);
  }
  return held && peer_->Push(held->connection, kLoginId, held->body);
}

// The long form adds 28 bytes to each nick: three 8-byte values and one of 4 bytes.
Bytes SignInScenario::NickListBody(const std::vector<std::string>& nicks, bool shortForm) {
  WireWriter writer;
  writer.U8(shortForm ? 1 : 0).U16(static_cast<uint16_t>(nicks.size()));
  for (const std::string& nick : nicks) {
    const auto fixture = std::find_if(std::begin(kNicks), std::end(kNicks),
                                      [&](const NickFixture& entry) { return nick == entry.nick; });
    // A nick without a fixture is still written, with flags 1, state 0 and zeros for the numbers.
    const bool known = fixture != std::end(kNicks);
    writer.Str(nick).U16(known ? fixture->flags : 1).U16(static_cast<uint16_t>(known ? fixture->state : 0));
    if (!shortForm) {
      for (size_t i = 0; i < 3; ++i) writer.I64(known ? fixture->values[i] : 0);
      writer.I32(known ? fixture->last : 0);
    }
  }
  return writer.Get();
}

Bytes SignInScenario::LoginReplyBody(const std::string& login, uint16_t gamePort) {
  WireWriter writer;
  writer.U8(0).U8(1);
  // Only the login without nicks gets an empty list; an unknown login has been recorded as a
  // failure by then and gets the two fixture nicks.
  const std::vector<std::string> nicks =
      login == kEmptyLogin ? std::vector<std::string>{} : std::vector<std::string>{"Alpha1", "Bravo2"};
  writer.Raw(NickListBody(nicks, false));
  writer.U16(1).Str(kServerHost).U16(gamePort).U8(1).U8(0).Str("Local");
  return writer.Get();
}

AccountInfo SignInScenario::AccountRecord(const std::string& nick, uint8_t flags) {
  AccountInfo account;
  account.flags = flags;
  account.value1 = kPlayerId;
  account.webHash = kWebHash;
  account.nick = nick;
  account.text1 = "a";
  account.text3 = "c";
  account.accountDate = kAccountDate;
  account.value2 = 5;
  return account;
}

Bytes SignInScenario::EnterReplyBody(const std::string& nick, uint8_t accountFlags, int64_t serverTime) {
  WireWriter writer;
  writer.U8(0);
  WriteAccountInfo(writer, AccountRecord(nick, accountFlags));
  // The locks.
  writer.I32(1500).U16(1).I64(1).I64(2).I64(kLockUntil).I64(kLockSince).U16(1).I32(500).WStr(u"fixture lock");
  writer.I64(serverTime);
  return writer.Get();
}

// The sink runs with the lock held. The mutex is recursive, so a sink may call CheckFailures on
// the same thread, but a slow one holds up the other handlers.
void SignInScenario::Fail(const std::string& failure) {
  failures_.push_back(failure);
  if (sink_) sink_(failure);
}

void SignInScenario::Expect(const std::string& field, const std::string& got, const std::string& expected,
                            bool secret) {
  if (got == expected) return;
  Fail(secret ? field + ": mismatch" : field + ": expected \"" + expected + "\", got \"" + got + "\"");
}

// Catches both a body that is too short and one that is too long: two surplus bytes in a log-in
// request give "7: 2 bytes left". Call it after the last field is read.
void SignInScenario::ExpectEnd(uint16_t id, size_t left, bool failed) {
  if (failed) Fail(std::to_string(id) + ": body ends early");
  if (left > 0) Fail(std::to_string(id) + ": " + std::to_string(left) + " bytes left");
}

bool SignInScenario::KnownLogin(const std::string& field, const std::string& login) {
  if (login == kLogin || login == kEmptyLogin) return true;
  Fail(field + ": unknown \"" + login + "\"");
  return false;
}

// The faults build on each other: the body is emptied or cut first, then framed, then the frame is
// cut. With cutBodyAfter 3 a 10-byte body arrives as 3 bytes in a complete frame; with
// cutFrameAfter 3 only the first 3 bytes of the frame go out.
void SignInScenario::Answer(PeerExchange& exchange, uint16_t id, Bytes body) {
  const bool hit = knobs_.faultsOn == 0 || knobs_.faultsOn == id;
  if (hit && knobs_.noBody) body.clear();
  // The minimum keeps resize from growing a shorter body with zeros.
  if (hit && knobs_.cutBodyAfter) body.resize(std::min(body.size(), *knobs_.cutBodyAfter));
  // Asked for before either way of replying, so it covers the cut frame too.
  if (hit && knobs_.closeAfterReply) exchange.CloseAfterReply();
  if (hit && knobs_.cutFrameAfter) {
    Bytes frame = BuildFrame(CommandPayload(id, body), 7);
    frame.resize(std::min(frame.size(), *knobs_.cutFrameAfter));
    exchange.ReplyRaw(frame);
    return;
  }
  exchange.Reply(id, body);
}

void SignInScenario::OnLogin(PeerExchange& exchange) {
  const auto lock = Lock();
  WireReader in(exchange.BodyBytes());
  const std::string login = in.Str();
  const std::string hash = in.Str();
  const uint8_t flag = in.U8();
  const std::string extra1 = in.Str();
  const std::string extra2 = in.Str();
  KnownLogin("7.login", login);
  Expect("7.hash", hash, kPasswordHash, true);
  Expect("7.flag", std::to_string(flag), "1", false);
  Expect("7.extra1", extra1, "", false);
  Expect("7.extra2", extra2, "", false);
  ExpectEnd(kLoginId, in.Left(), in.Failed());
  ++logins_;
  // A status other than 0 is the whole body, a single byte.
  Bytes body = knobs_.loginStatus == 0 ? LoginReplyBody(login, gamePort_) : Bytes{knobs_.loginStatus};
  // Tested before holdFirstLoginReply, so this one wins when both are set. Only the first log-in
  // is ever held; later ones are answered at once or after the delay.
  if (knobs_.holdFirstLogin && logins_ == 1) {
    // The held answer says "server closed": a client that read it would show so.
    held_ = Held{exchange.Connection(), Bytes{6}};
    return;
  }
  if (knobs_.holdFirstLoginReply && logins_ == 1) {
    held_ = Held{exchange.Connection(), std::move(body)};
    return;
  }
  if (knobs_.loginReplyDelayMs > 0) exchange.DelayReply(knobs_.loginReplyDelayMs);
  Answer(exchange, kLoginId, std::move(body));
}

// The byte after the hash selects which fields follow, so each branch reads its own before the
// common end check.
void SignInScenario::OnNick(PeerExchange& exchange) {
  const auto lock = Lock();
  WireReader in(exchange.BodyBytes());
  const std::string login = in.Str();
  const std::string hash = in.Str();
  const uint8_t sub = in.U8();
  KnownLogin("15.login", login);
  Expect("15.hash", hash, kPasswordHash, true);
  WireWriter reply;
  reply.U8(knobs_.nickStatus);
  if (sub == 2) {
    const std::string nick = in.Str();
    const uint8_t gender = in.U8();
    if (gender > 1) Fail("15.gender: expected 0 or 1, got " + std::to_string(gender));
    const bool taken = nick == "Alpha1" || nick == "Bravo2";
    reply.U8(sub).U8(taken ? 1 : 0);
    if (taken) {
      reply.U16(2).Str("Alpha12").Str("Alpha1x");
    } else {
      // The same layout as the short form of NickListBody, written out here because the gender
      // takes the place of the flags.
      WireWriter list;
      list.U8(1).U16(1).Str(nick).U16(gender).U16(0);
      reply.Raw(list.Get());
    }
  } else if (sub == 3) {
    const std::string nick = in.Str();
    // Alpha1 is answered with code 19 and no list; for another nick the list holds Alpha1 alone.
    if (nick == "Alpha1") {
      reply.U8(sub).U8(19);
    } else {
      Expect("15.nick", nick, "Bravo2", false);
      reply.U8(sub).U8(0).Raw(NickListBody({"Alpha1"}, false));
    }
  } else if (sub == 4) {
    Expect("15.login2", in.Str(), kMergeLogin, false);
    Expect("15.password2", in.Str(), kMergePassword, true);
    reply.U8(sub).U8(0).Raw(NickListBody({"Alpha1", "Bravo2"}, false));
  } else {
    // The fields of an unknown kind stay unread, so ExpectEnd may report them as a second failure.
    Fail("15.sub: expected 2, 3 or 4, got " + std::to_string(sub));
  }
  ExpectEnd(kNickId, in.Left(), in.Failed());
  // A non-zero nickStatus drops the reply built above and sends just that byte.
  Answer(exchange, kNickId, knobs_.nickStatus == 0 ? reply.Get() : Bytes{knobs_.nickStatus});
}

void SignInScenario::OnEnter(PeerExchange& exchange) {
  const auto lock = Lock();
  WireReader in(exchange.BodyBytes());
  const std::string login = in.Str();
  const std::string hash = in.Str();
  const std::string nick = in.Str();
  const int32_t constant = in.I32();
  const int32_t version = in.I32();
  KnownLogin("13.login", login);
  Expect("13.hash", hash, kPasswordHash, true);
  if (nick.empty()) Fail("13.nick: empty");
  Expect("13.constant", std::to_string(constant), std::to_string(kEnterConstant), false);
  Expect("13.version", std::to_string(version), std::to_string(kSettingsVersion), false);
  ExpectEnd(kEnterId, in.Left(), in.Failed());
  // With localClockShift the clock is read here, per request, and serverTime is ignored.
  Bytes body = knobs_.enterStatus == 0
                   ? EnterReplyBody(knobs_.accountNick, EnterAccountFlags(),
                                    knobs_.localClockShift
                                        ? static_cast<int64_t>(GetFileTimeNow(true)) + *knobs_.localClockShift
                                        : knobs_.serverTime)
                   : Bytes{knobs_.enterStatus};
  // Added before Answer, so a cut body or frame can remove it again.
  if (knobs_.enterStatus == 0 && knobs_.trailingByte) body.push_back(0);
  Answer(exchange, kEnterId, std::move(body));
  // Only after the reply is queued, so that nothing the hook pushes overtakes it.
  if (knobs_.enterStatus == 0 && afterEnter_) afterEnter_(exchange, nick);
}

void SignInScenario::OnLogout(PeerExchange& exchange) {
  const auto lock = Lock();
  WireReader in(exchange.BodyBytes());
  ExpectEnd(kLogoutId, in.Left(), in.Failed());
}

}  // namespace qlx::testpeer
