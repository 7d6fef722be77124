#pragma once

#include <gtest/gtest.h>

#include "platform/Environment.h"

// In a test of a ...Gl suite: skip without a display, or fail when running under CI.
#define QLX_REQUIRE_DISPLAY()                                                                      \
  do {                                                                                             \
    if (!qlx::platform::GetEnv("DISPLAY")) {                                                       \
      if (qlx::platform::GetEnv("CI").value_or("") == "true") {                                    \
        FAIL() << "DISPLAY is not set; gl tests need Xvfb under CI";                               \
      }                                                                                            \
      GTEST_SKIP() << "DISPLAY is not set; gl tests need an X server (tools/test.sh starts Xvfb)"; \
    }                                                                                              \
  } while (false)
