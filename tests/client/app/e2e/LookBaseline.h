#pragma once

#include <string>
#include <vector>

namespace qlx::test {

// The look's findings that the driven runs still have, one line each: "<Suite.Test> <shot> <finding>",
// the finding without its figures, sorted; findings that name a passing text are left out, but for two free
// texts on each other (two banners, a banner on a bubble). A run passes when
// its screenshots' findings are exactly its lines of the baseline; with QLX_LOOK_BASELINE_UPDATE=1 it
// rewrites its lines instead.
class LookBaseline {
 public:
  // Relative to the source root, where the tests run.
  static constexpr char kPath[] = "tests/client/app/e2e/look-baseline.txt";

  // What names a text of no component that goes by itself ("passing@20/\"Your turn!\""): whether a
  // screenshot catches it depends on the clock.
  static constexpr char kPassing[] = "passing@";

  // A look file's line without its figures (": …").
  static std::string IdentityOf(const std::string& lookLine);
  // Whether the line names a passing text, as its subject or in its detail or figures.
  static bool NamesPassingText(const std::string& lookLine);
  // Whether the line is an overlap of two free texts ("scene@…" or "passing@…" each): a fault whenever a
  // screenshot catches it, whichever of them comes and goes.
  static bool IsOverlapOfFreeTexts(const std::string& lookLine);
  // Whether the baseline leaves the line out: it names a passing text and is no overlap of two free texts.
  static bool IsLeftOut(const std::string& lookLine);
  // "<run> <shot> <identity>" of every line of each "<shot>.look.txt" in the folder that is not left out,
  // sorted.
  static std::vector<std::string> RunLines(const std::string& run, const std::string& artifacts);
  // The run's own lines of a baseline text.
  static std::vector<std::string> LinesOf(const std::string& baselineText, const std::string& run);
  // What differs between the run's lines in the baseline and its lines now: "new: <line>" for each line not
  // in the baseline, "gone: <line>" for each baseline line no longer found (counted as multisets).
  static std::vector<std::string> Compare(const std::vector<std::string>& baseline,
                                          const std::vector<std::string>& lines);
  // The baseline text with the run's lines replaced by the given ones, sorted, one a line.
  static std::string ReplaceRun(const std::string& baselineText, const std::string& run,
                                const std::vector<std::string>& lines);

  // After a driven run: compares its findings to the baseline file (a test failure per difference), or,
  // with QLX_LOOK_BASELINE_UPDATE=1, rewrites its lines in the file under a lock beside the artifacts.
  static void Check(const std::string& run, const std::string& artifacts, const std::string& lockFolder);
};

}  // namespace qlx::test
