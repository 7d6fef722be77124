/*
 * Times passes of the task manager over 1, 100 and 1000 tasks that merely count their updates, on
 * a stepping clock that keeps real time and real sleeping out of the pass.
 */
#include "engine/core/tasks/TaskManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/core/tasks/Clock.h"

namespace {

// Moves on by one tick per reading and never sleeps.
class StepClock : public qlx::Clock {
 public:
  uint64_t Counter() override { return ++counter_; }
  uint64_t Frequency() override { return 1'000'000; }
  uint64_t Ticks() override { return counter_ / 1000; }
  // The counter runs at 1 MHz and Ticks is in milliseconds, so Delay(5) adds 5000 and Ticks rises
  // by 5.
  void Delay(uint32_t ms) override { counter_ += uint64_t{ms} * 1000; }

 private:
  uint64_t counter_ = 0;
};

class Counter : public qlx::Task {
 public:
  Counter() : Task("Counter") {}
  void Update() override { ++runs; }
  uint64_t runs = 0;
};

void BM_TaskManagerPass(benchmark::State& state) {
  qlx::SetClockForTest(std::make_shared<StepClock>());
  {
    // The inner block destroys the manager before the test clock is taken away.
    qlx::TaskManager manager;
    for (int64_t i = 0; i < state.range(0); ++i) manager.AddTask(qlx::MakeIntrusive<Counter>(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(manager.Run());
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }
  qlx::SetClockForTest(nullptr);
}
BENCHMARK(BM_TaskManagerPass)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace
