/*
 * Checks signal1 and has_slots through a receiver that appends every call to a shared list, so
 * comparing one list shows which slots ran, in what order and with which value. The optional
 * action of a receiver runs inside its slot, which is how the tests disconnect, connect, destroy
 * or emit again while an emit is still under way. The list has to outlive the receivers, so each
 * test declares it first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/signal/has_slots.h"
#include "engine/gui/signal/signal1.h"

namespace qlx::sigslot {
namespace {

using Calls = std::vector<std::string>;

// A receiver that records "name:value" and then runs its optional action.
class Probe : public has_slots {
 public:
  // Holds a pointer to the caller's list, so a copied Probe writes to the same list as its source.
  Probe(std::string name, Calls& calls) : name_(std::move(name)), calls_(&calls) {}

  void OnValue(int32_t value) {
    // Recorded before the action runs, so calls made by a nested emit come after this one in the
    // list.
    calls_->push_back(name_ + ":" + std::to_string(value));
    if (action) action(value);
  }
  void OnText(const std::string& text) { calls_->push_back(name_ + ":" + text); }

  // A copy starts with the name of its source; renaming it makes its calls distinguishable.
  void Rename(std::string name) { name_ = std::move(name); }

  std::function<void(int32_t)> action;

 private:
  std::string name_;
  Calls* calls_;
};

TEST(SigSlot, ConnectOrderIsEmitOrder) {
  Calls calls;
  signal1<int32_t> signal;
  Probe a("a", calls), b("b", calls), c("c", calls);
  signal.connect(&b, &Probe::OnValue);
  signal.connect(&a, &Probe::OnValue);
  signal.connect(&c, &Probe::OnValue);
  signal.emit(7);
  signal(8);
  EXPECT_EQ(calls, (Calls{"b:7", "a:7", "c:7", "b:8", "a:8", "c:8"}));
}

TEST(SigSlot, DisconnectDuringEmitSkipsOnlyTheDisconnected) {
  struct Case {
    const char* name;
    int32_t actor;   // whose slot disconnects
    int32_t victim;  // whom it disconnects
    Calls first;
    Calls second;
  };
  // In the last case p2 removes p0 after p0 has already run, so the first emit still lists all
  // four and only the second lacks p0.
  const Case cases[] = {
      {"itself", 1, 1, {"p0:1", "p1:1", "p2:1", "p3:1"}, {"p0:2", "p2:2", "p3:2"}},
      {"a later one", 1, 2, {"p0:1", "p1:1", "p3:1"}, {"p0:2", "p1:2", "p3:2"}},
      {"an earlier one", 2, 0, {"p0:1", "p1:1", "p2:1", "p3:1"}, {"p1:2", "p2:2", "p3:2"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Calls calls;
    signal1<int32_t> signal;
    std::vector<std::unique_ptr<Probe>> probes;
    for (int32_t i = 0; i < 4; ++i) {
      probes.push_back(std::make_unique<Probe>("p" + std::to_string(i), calls));
      signal.connect(probes.back().get(), &Probe::OnValue);
    }
    Probe* victim = probes[test.victim].get();
    probes[test.actor]->action = [&signal, victim](int32_t value) {
      // Limited to the first emit, so the second one only shows the result.
      if (value == 1) signal.disconnect(victim);
    };
    signal.emit(1);
    EXPECT_EQ(calls, test.first);
    calls.clear();
    signal.emit(2);
    EXPECT_EQ(calls, test.second);
    EXPECT_EQ(signal.connection_count(), 3u);
  }
}

TEST(SigSlot, ReceiverDestroyedMidEmitIsNotCalled) {
  Calls calls;
  signal1<int32_t> signal;
  Probe a("a", calls);
  auto b = std::make_unique<Probe>("b", calls);
  Probe c("c", calls);
  signal.connect(&a, &Probe::OnValue);
  signal.connect(b.get(), &Probe::OnValue);
  signal.connect(&c, &Probe::OnValue);
  // Captures the owner by reference, so the receiver next in line is destroyed while the emit is
  // running.
  a.action = [&b](int32_t) { b.reset(); };
  signal.emit(3);
  EXPECT_EQ(calls, (Calls{"a:3", "c:3"}));
  EXPECT_EQ(signal.connection_count(), 2u);
}

TEST(SigSlot, ConnectionMadeMidEmitWaitsForTheNextEmit) {
  Calls calls;
  signal1<int32_t> signal;
  Probe a("a", calls), late("late", calls);
  signal.connect(&a, &Probe::OnValue);
  a.action = [&](int32_t value) {
    // Without the test for 1, the second emit would connect late again.
    if (value == 1) signal.connect(&late, &Probe::OnValue);
  };
  signal.emit(1);
  signal.emit(2);
  EXPECT_EQ(calls, (Calls{"a:1", "a:2", "late:2"}));
}

TEST(SigSlot, EitherSideMayGoFirst) {
  Calls calls;
  {
    signal1<int32_t> signal;
    {
      Probe gone("gone", calls);
      signal.connect(&gone, &Probe::OnValue);
      // The same receiver and method may be connected twice; this counts as two connections, and
      // the receiver's destruction must remove both.
      signal.connect(&gone, &Probe::OnValue);
      EXPECT_EQ(signal.connection_count(), 2u);
    }
    EXPECT_EQ(signal.connection_count(), 0u);
    signal.emit(1);
  }
  Probe stays("stays", calls);
  {
    auto signal = std::make_unique<signal1<int32_t>>();
    signal->connect(&stays, &Probe::OnValue);
    signal->emit(2);
  }
  // The receiver forgot the destroyed signal: disconnecting it now touches nothing.
  stays.disconnect_all();
  EXPECT_EQ(calls, (Calls{"stays:2"}));
}

TEST(SigSlot, ReceiverCopyDuplicatesItsConnectionsAtTheEnd) {
  Calls calls;
  signal1<int32_t> first;
  signal1<int32_t> second;
  Probe a("a", calls), b("b", calls);
  first.connect(&a, &Probe::OnValue);
  first.connect(&b, &Probe::OnValue);
  first.connect(&a, &Probe::OnValue);
  second.connect(&a, &Probe::OnValue);
  // The order in first is a, b, a, so the copy gains two connections there, placed after all
  // three, and one in second.
  auto copy = std::make_unique<Probe>(a);
  copy->Rename("copy");
  first.emit(1);
  second.emit(2);
  EXPECT_EQ(calls, (Calls{"a:1", "b:1", "a:1", "copy:1", "copy:1", "a:2", "copy:2"}));
  // Destroying the copy must take only its own connections along.
  copy.reset();
  calls.clear();
  first.emit(3);
  EXPECT_EQ(calls, (Calls{"a:3", "b:3", "a:3"}));
}

TEST(SigSlot, SlotMayReenterItsSignal) {
  Calls calls;
  signal1<int32_t> signal;
  Probe a("a", calls), b("b", calls);
  signal.connect(&a, &Probe::OnValue);
  signal.connect(&b, &Probe::OnValue);
  a.action = [&signal](int32_t value) {
    // Each level finishes before the outer one goes on to b: 2, 1, 0 going down for a, then 0, 1,
    // 2 coming back for b.
    if (value > 0) signal.emit(value - 1);
  };
  signal.emit(2);
  EXPECT_EQ(calls, (Calls{"a:2", "a:1", "a:0", "b:0", "b:1", "b:2"}));
}

TEST(SigSlot, TextSignal) {
  Calls calls;
  signal1<const std::string&> signal;
  Probe a("a", calls);
  signal.connect(&a, &Probe::OnText);
  signal.emit("style");
  EXPECT_EQ(calls, (Calls{"a:style"}));
}

}  // namespace
}  // namespace qlx::sigslot
