/*
 * Compares the look findings of one test run with a shared baseline text, or rewrites that run's
 * part of it. Findings come from the run's per-screenshot look files, lose the lines that passing
 * text makes unstable and their trailing detail, and become sorted lines of the form "run shot
 * identity". The run name at the start of each line is what lets many runs share one baseline:
 * reading, comparing and replacing all select by that prefix.
 */
#include "tests/client/app/e2e/LookBaseline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/Environment.h"
#include "platform/LockFile.h"
#include "platform/ReplaceFile.h"
#include "tests/support/ReadFileText.h"

namespace qlx::test {

namespace {

namespace fs = std::filesystem;

constexpr char kLookSuffix[] = ".look.txt";
constexpr char kScene[] = "scene@";

// `at` must not exceed the text's length, since compare throws std::out_of_range beyond it; a text
// shorter than the prefix simply does not match.
bool StartsWith(const std::string& text, const std::string& prefix, size_t at = 0) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The carriage return goes before the emptiness test, so a blank line with a Windows ending is
    // dropped too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

bool LookBaseline::NamesPassingText(const std::string& lookLine) {
  return lookLine.rfind(kPassing, 0) == 0 || lookLine.find(std::string(" ") + kPassing) != std::string::npos;
}

bool LookBaseline::IsOverlapOfFreeTexts(const std::string& lookLine) {
  if (!StartsWith(lookLine, kScene) && !StartsWith(lookLine, kPassing)) return false;
  // A free text's subject ends with its quoted words.
  const std::string overlap = "\" overlap with ";
  // The closing quote is part of the search, so the match sits where the first subject's words end
  // and the second subject starts right behind it.
  const size_t at = lookLine.find(overlap);
  if (at == std::string::npos) return false;
  return StartsWith(lookLine, kScene, at + overlap.size()) ||
         StartsWith(lookLine, kPassing, at + overlap.size());
}

// An overlap between two free texts is kept even when one of them is passing; every other line
// naming passing text is dropped.
bool LookBaseline::IsLeftOut(const std::string& lookLine) {
  return NamesPassingText(lookLine) && !IsOverlapOfFreeTexts(lookLine);
}

// Cuts at the last ": ", so "a: b: 5" becomes "a: b" and a change in the final detail alone is no
// difference.
std::string LookBaseline::IdentityOf(const std::string& lookLine) {
  const size_t colon = lookLine.rfind(": ");
  return colon == std::string::npos ? lookLine : lookLine.substr(0, colon);
}

std::vector<std::string> LookBaseline::RunLines(const std::string& run, const std::string& artifacts) {
  std::vector<std::string> lines;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives no lines instead of an exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(artifacts, error)) {
    const std::string file = entry.path().filename().string();
    const size_t suffix = sizeof(kLookSuffix) - 1;
    // The length test keeps the subtraction from wrapping and skips a file named by the suffix
    // alone.
    if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, kLookSuffix) != 0) continue;
    const std::string shot = file.substr(0, file.size() - suffix);
    for (const std::string& line : SplitLines(ReadFileText(entry.path().string()))) {
      if (!IsLeftOut(line)) lines.push_back(run + " " + shot + " " + IdentityOf(line));
    }
  }
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> LookBaseline::LinesOf(const std::string& baselineText, const std::string& run) {
  std::vector<std::string> lines;
  const std::string prefix = run + " ";
  for (const std::string& line : SplitLines(baselineText)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> LookBaseline::Compare(const std::vector<std::string>& baseline,
                                               const std::vector<std::string>& lines) {
  std::vector<std::string> expected = baseline;
  std::vector<std::string> found = lines;
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  std::vector<std::string> added;
  std::vector<std::string> gone;
  // set_difference needs sorted ranges and counts duplicates: a line found twice but expected once
  // is reported as new once.
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(added));
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(gone));
  std::vector<std::string> differences;
  for (const std::string& line : added) differences.push_back("new: " + line);
  for (const std::string& line : gone) differences.push_back("gone: " + line);
  return differences;
}

std::string LookBaseline::ReplaceRun(const std::string& baselineText, const std::string& run,
                                     const std::vector<std::string>& lines) {
  // The trailing space keeps run "A" from also removing the lines of run "AB".
  const std::string prefix = run + " ";
  std::vector<std::string> all;
  for (const std::string& line : SplitLines(baselineText)) {
    if (line.rfind(prefix, 0) != 0) all.push_back(line);
  }
  all.insert(all.end(), lines.begin(), lines.end());
  std::sort(all.begin(), all.end());
  std::string text;
  for (const std::string& line : all) text += line + "\n";
  return text;
}

void LookBaseline::Check(const std::string& run, const std::string& artifacts,
                         const std::string& lockFolder) {
  const std::vector<std::string> lines = RunLines(run, artifacts);
  if (platform::GetEnv("QLX_LOOK_BASELINE_UPDATE").value_or("") == "1") {
    // Runs in parallel take turns: each reads, replaces its own lines and writes under the lock.
    platform::ExclusiveLockFile lock;
    std::error_code error;
    fs::create_directories(lockFolder, error);
    const std::string lockPath = lockFolder + "/look-baseline.lock";
    while (lock.Acquire(lockPath) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The baseline is read only once the lock is held; an earlier read could write back stale text
    // and lose another run's lines.
    const std::string text = ReplaceRun(ReadFileText(kPath), run, lines);
    EXPECT_EQ(platform::ReplaceFileContents(kPath, text), 0) << "cannot write " << kPath;
    return;
  }
  for (const std::string& difference : Compare(LinesOf(ReadFileText(kPath), run), lines)) {
    ADD_FAILURE() << "look baseline " << kPath << ": " << difference
                  << " (QLX_LOOK_BASELINE_UPDATE=1 rewrites the run's lines)";
  }
}

}  // namespace qlx::test
