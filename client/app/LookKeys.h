#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// Texts a key left wrong:
// - "key <field> <key>": a text of a shown component holds a language key or an icon code without an icon;
// - "key missing <field> <key>": its caption or hint was localised from a key neither language holds;
// - "key empty caption <key>": its caption shows nothing, localised from a key whose text is empty;
// - "localiser key missing <key>": any other key the localiser found in neither language since the last
//   look, whatever asked for it (a text set as localised, a list's line, a popup's message);
// - "localiser key empty <key>": any other key whose empty text left a text blank since the last look,
//   however it was localised (a title the code localised before setting it).
class LookKeys {
 public:
  // The subject of the keys no shown component names.
  static constexpr const char* kLocaliser = "localiser";

  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
