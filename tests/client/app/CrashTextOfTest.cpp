/*
 * Checks the text taken from an exception pointer: the message of a standard exception, or one
 * fixed sentence for other types and null.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "client/app/InstallClientCrashReporting.h"

namespace qlx {
namespace {

TEST(CrashTextOf, StandardExceptionsGiveTheirMessage) {
  EXPECT_EQ(CrashTextOf(std::make_exception_ptr(std::runtime_error("boom"))), "boom");
  EXPECT_EQ(CrashTextOf(std::make_exception_ptr(42)), "Unknown unhandled exception.");
  EXPECT_EQ(CrashTextOf(nullptr), "Unknown unhandled exception.");
}

}  // namespace
}  // namespace qlx
