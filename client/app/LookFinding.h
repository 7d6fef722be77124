#pragma once

#include <string>

namespace qlx {

// One finding of the look: the component ("<screen>/<path>") or free text ("scene@<layer>/\"<words>\""), the
// kind ("key", "outside", "overlap", "hidden", "contrast", "above", "empty", "placeholder"), what names it
// beside them (the other caption, the field and its key, the modal screen, the picture) and the measured
// figures, which may change with any layout change.
struct LookFinding {
  std::string subject;
  std::string kind;
  std::string detail;
  std::string figures;

  // "<subject> <kind>[ <detail>][: <figures>]": a line of the look file.
  std::string Line() const;
  // The line without the figures: what the baseline keeps.
  std::string Identity() const;
};

}  // namespace qlx
