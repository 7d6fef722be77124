#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// Texts a key left wrong:
// - "key <field> <key>": a text of a shown component holds a language key or an icon code without an icon;
// - "key missing <field> <key>": its caption or hint was localised from a key neither language holds.
class LookKeys {
 public:
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
