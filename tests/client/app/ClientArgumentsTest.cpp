/*
 * Checks how ClientArguments sorts a command line into numbered positions and test options.
 * Entries after the program path that begin with --qlx- go to the options, and the remaining ones
 * close up in their old order. Missing positions, very long arguments and an odd program name are
 * covered as well.
 */
#include "client/app/ClientArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx {
namespace {

// Owns argument bytes the way main's argv does.
struct SplitArgv {
  // The pointers aim into the strings of texts, so texts must not change afterwards, and a copy of
  // this struct would still point into the original. No null pointer ends the list, so Count has
  // to go with it.
  explicit SplitArgv(std::vector<std::string> arguments) : texts(std::move(arguments)) {
    for (std::string& text : texts) pointers.push_back(text.data());
  }
  int Count() const { return static_cast<int>(pointers.size()); }
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

TEST(ClientArguments, TestOptionsLeaveTheListBeforePositionsAreRead) {
  // The last entry is the bare prefix with nothing after it, which still counts as an option.
  SplitArgv argv({"/opt/marlek-client", "--qlx-driver=a.txt", "-am", "tester01", "--qlx-artifacts=/tmp/x",
                  "secret", "127.0.0.1", "12101", "--qlx-"});
  const ClientArguments arguments(argv.Count(), argv.pointers.data());
  const std::vector<std::string> positions = {"/opt/marlek-client", "-am",  "tester01", "secret",
                                              "127.0.0.1",          "12101"};
  ASSERT_EQ(arguments.Count(), positions.size());
  for (size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(arguments.Get(i), positions[i]) << i;
  EXPECT_EQ(arguments.GetTestOptions(),
            (std::vector<std::string>{"--qlx-driver=a.txt", "--qlx-artifacts=/tmp/x", "--qlx-"}));
  // "secret" is at index 5 of argv but position 3, because two options stood before it. Comparing
  // char pointers checks the address, so a copy with equal text would fail.
  EXPECT_EQ(arguments.GetBytes(3), argv.pointers[5]);  // the caller's own bytes, to be wiped
}

TEST(ClientArguments, MissingPositionsReadEmpty) {
  SplitArgv argv({"marlek-client", "-a"});
  const ClientArguments arguments(argv.Count(), argv.pointers.data());
  EXPECT_EQ(arguments.Get(1), "-a");
  // Position 2 is the first one past the end, and 100 lies far beyond it.
  for (size_t position : {2u, 3u, 5u, 100u}) {
    EXPECT_EQ(arguments.Get(position), "") << position;
    EXPECT_EQ(arguments.GetBytes(position), nullptr) << position;
  }
  // A zero count with a null argv must be accepted, and even position 0 then reads empty.
  const ClientArguments none(0, nullptr);
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_EQ(none.Get(0), "");
}

TEST(ClientArguments, LongArgumentsAreKeptWhole) {
  SplitArgv argv(
      {"marlek-client", std::string(40, 'x'), std::string(10000, 'y'), "--qlx-" + std::string(10000, 'z')});
  const ClientArguments arguments(argv.Count(), argv.pointers.data());
  EXPECT_EQ(arguments.Get(1), std::string(40, 'x'));
  EXPECT_EQ(arguments.Get(2), std::string(10000, 'y'));
  ASSERT_EQ(arguments.GetTestOptions().size(), 1u);
  // Six characters of prefix plus 10000 of text.
  EXPECT_EQ(arguments.GetTestOptions()[0].size(), 10006u);
}

TEST(ClientArguments, TheProgramPathIsNeverATestOption) {
  // The name carries the prefix on purpose: index 0 is exempt from the sorting.
  SplitArgv argv({"--qlx-odd-program-name", "-a"});
  const ClientArguments arguments(argv.Count(), argv.pointers.data());
  EXPECT_EQ(arguments.Get(0), "--qlx-odd-program-name");
  EXPECT_EQ(arguments.Get(1), "-a");
  EXPECT_TRUE(arguments.GetTestOptions().empty());
}

}  // namespace
}  // namespace qlx
