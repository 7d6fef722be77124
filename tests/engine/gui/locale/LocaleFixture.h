#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/SystemLocaleName.h"
#include "platform/Environment.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace qlx::test {

// Language files read headless: the system locale "C" unless a test sets another, a recording log,
// and on request a fresh working folder holding the given files.
class LocaleFixture : public NodeFileFixture {
 protected:
  using Files = std::vector<std::pair<std::string, std::string>>;

  void SetUp() override {
    NodeFileFixture::SetUp();
    SystemLocaleName::SetForTest("C");
    // The configuration is saved into the test's own folder.
    Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
    Config::Instance();
  }

  void TearDown() override {
    folder_.reset();
    NodeFileFixture::TearDown();
  }

  // Moves into a fresh folder with "data/language" and the files (path → text) in it.
  void Tree(const Files& files) {
    folder_.reset();
    folder_.emplace();
    std::filesystem::create_directories("data/language");
    for (const auto& [path, text] : files) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << text;
    }
  }

  // A fresh recording log from now on.
  void FreshLog() { log = AttachRecordingLog(); }

  // The texts of the log lines that begin with one of the prefixes.
  std::vector<std::string> LinesStarting(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> lines;
    for (const std::string& text : log->Texts()) {
      for (const std::string& prefix : prefixes) {
        if (text.rfind(prefix, 0) == 0) {
          lines.push_back(text);
          break;
        }
      }
    }
    return lines;
  }

 private:
  std::optional<ScopedWorkingFolder> folder_;
};

}  // namespace qlx::test
