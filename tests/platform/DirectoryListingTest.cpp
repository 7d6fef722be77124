/*
 * Builds small folder trees and checks what ListDirectory answers: zero and the entries in byte
 * order, or an error number. Links are reported as links, with a separate flag telling whether
 * they lead to a file.
 */
#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/Environment.h"

namespace {

namespace fs = std::filesystem;
using qlx::platform::DirectoryEntry;
using qlx::platform::EntryKind;

// Needs TMPDIR to be set, because the optional is dereferenced without a check.
fs::path TempFolder() { return fs::path(*qlx::platform::GetEnv("TMPDIR")); }

TEST(DirectoryListing, SortedByteWiseWithKindsAndLinksNotFollowed) {
  const fs::path root = TempFolder() / "list";
  fs::create_directories(root / "sub");
  for (const char* name : {"b.txt", "B.txt", "a.txt", "\xC3\xA9.txt"}) std::ofstream(root / name) << "x";
  fs::create_directory_symlink(root / "sub", root / "linked");
  fs::create_symlink(root / "a.txt", root / "file-link");
  fs::create_symlink(root / "missing", root / "dangling");

  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(qlx::platform::ListDirectory(root.string(), entries), 0);
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  // Byte order puts B (0x42) before a (0x61), and the name starting with byte 0xC3 after all ASCII
  // names.
  EXPECT_EQ(names, (std::vector<std::string>{"B.txt", "a.txt", "b.txt", "dangling", "file-link", "linked",
                                             "sub", "\xC3\xA9.txt"}));
  EXPECT_EQ(entries[0].kind, EntryKind::File);
  EXPECT_EQ(entries[3].kind, EntryKind::Link);
  // The flag is false both for a link without a target and for a link to a folder (entry 5); entry
  // 4 leads to a file.
  EXPECT_FALSE(entries[3].link_to_file);
  EXPECT_EQ(entries[4].kind, EntryKind::Link);
  EXPECT_TRUE(entries[4].link_to_file);
  EXPECT_EQ(entries[5].kind, EntryKind::Link);
  EXPECT_FALSE(entries[5].link_to_file);
  EXPECT_EQ(entries[6].kind, EntryKind::Folder);
}

TEST(DirectoryListing, BackslashesAreSeparators) {
  const fs::path root = TempFolder() / "a" / "b";
  fs::create_directories(root);
  std::ofstream(root / "c") << "x";
  std::vector<DirectoryEntry> entries;
  // The path mixes both separators and ends in a backslash, which must not add an empty name.
  ASSERT_EQ(qlx::platform::ListDirectory((TempFolder() / "a").string() + "\\b\\", entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "c");
}

TEST(DirectoryListing, MissingFolderAnswersTheError) {
  std::vector<DirectoryEntry> entries;
  EXPECT_EQ(qlx::platform::ListDirectory((TempFolder() / "none").string(), entries), ENOENT);
  EXPECT_TRUE(entries.empty());
  // An existing file is told apart from a missing folder by its error, ENOTDIR instead of ENOENT.
  std::ofstream(TempFolder() / "plain") << "x";
  EXPECT_EQ(qlx::platform::ListDirectory((TempFolder() / "plain").string(), entries), ENOTDIR);
}

}  // namespace
