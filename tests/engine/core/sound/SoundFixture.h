#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/sound/SoundClock.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "platform/Environment.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {

// A sound manager over the fake mixer, a hand-driven sound clock, a recorded log and files in the test's
// HOME.
class SoundFixture : public testing::Test {
 protected:
  void SetUp() override {
    mixer = InstallFakeMixer();
    auto time = clock_;
    SetSoundClockForTest([time] { return time->load(); });
    log = AttachRecordingLog();
  }

  void TearDown() override { SoundManager::Destroy(); }

  SoundManager& Manager() { return SoundManager::Instance(); }
  void Advance(uint64_t ms) { clock_->fetch_add(ms); }
  uint64_t Now() const { return clock_->load(); }

  // Writes a file below HOME and answers its absolute path.
  std::string WriteFile(const std::string& name, const std::string& content) {
    const std::string path = platform::GetEnv("HOME").value_or("/tmp") + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
  }

  // Loads a profile file whose root holds the given elements.
  std::string LoadProfiles(const std::string& body, const std::string& name = "profiles.xml") {
    const std::string path = WriteFile(name, "<sounds>" + body + "</sounds>");
    Manager().load_profiles(path);
    return path;
  }

  // Lines of the given level (1 information, 2 warning, 3 error).
  std::vector<std::string> Lines(int32_t level) const {
    std::vector<std::string> texts;
    for (const auto& line : log->lines) {
      if (line.level == level) texts.push_back(line.text);
    }
    return texts;
  }

  // Rand() answers these values in turn, then repeats the last.
  void ScriptRand(std::vector<uint32_t> values) {
    auto script = std::make_shared<std::vector<uint32_t>>(std::move(values));
    auto calls = randCalls_;
    calls->store(0);
    SetRandForTest([script, calls] {
      const size_t index = calls->fetch_add(1);
      return (*script)[std::min(index, script->size() - 1)];
    });
  }
  size_t RandCalls() const { return randCalls_->load(); }

  std::shared_ptr<FakeMixer> mixer;
  std::shared_ptr<RecordingLogTarget> log;

 private:
  std::shared_ptr<std::atomic<uint64_t>> clock_ = std::make_shared<std::atomic<uint64_t>>(100000);
  std::shared_ptr<std::atomic<size_t>> randCalls_ = std::make_shared<std::atomic<size_t>>(0);
};

}  // namespace qlx::test
