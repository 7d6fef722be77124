/*
 * Checks that Localize returns a key unchanged until a localizer is registered, and that
 * localizer's answer from then on.
 */
#include "engine/core/text/TextLocalizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qlx {
namespace {

// The brackets make a localized result differ from its key.
class UpperLocalizer : public TextLocalizer {
 public:
  std::u16string Localize(std::u16string_view text) override { return u"<" + std::u16string(text) + u">"; }
};

TEST(TextLocalizer, KeysComeBackUnchangedUntilALocalizerIsRegistered) {
  EXPECT_EQ(Localize(u"$hierarchy.ok"), u"$hierarchy.ok");
  TextLocalizerRegistry::Set(std::make_shared<UpperLocalizer>());
  EXPECT_EQ(Localize(u"$hierarchy.ok"), u"<$hierarchy.ok>");
  EXPECT_EQ(Localize(u"$hierarchy.ok", 7), u"<$hierarchy.ok>");
  // The registry is shared state, so a localizer left there would affect later tests in the same
  // process.
  TextLocalizerRegistry::Set(nullptr);
  EXPECT_EQ(Localize(u"$hierarchy.ok"), u"$hierarchy.ok");
}

}  // namespace
}  // namespace qlx
