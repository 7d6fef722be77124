#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx::contactsheet {

// How a sheet lays its thumbnails out: rows of `columns` cells, each a thumbnail `thumbWidth` pixels wide
// (its height as the screenshot's shape gives) over its screenshot's name.
struct SheetLayout {
  int32_t columns = 4;
  int32_t thumbWidth = 360;
  // Screenshots per sheet: more go on further sheets.
  int32_t perSheet = 20;
};

// Contact sheets of a folder's screenshots: every `*.png` in it but the sheets themselves, in name order,
// scaled down and named, so that all the screens of a run are seen in a few pictures.
//
// A sheet: a title band (the folder's name and the sheets' count) kTitleHeight pixels high, then rows of
// cells kGap pixels apart and from the edges; a cell is the thumbnail, kLabelHeight pixels of name below
// it, on the sheet's dark ground.
class ContactSheet {
 public:
  static constexpr int32_t kGap = 8;
  static constexpr int32_t kTitleHeight = 26;
  static constexpr int32_t kLabelHeight = 18;
  // The first sheet's name; further sheets are sheet-2.png, sheet-3.png...
  static constexpr const char* kSheetName = "sheet.png";

  // The screenshots of the folder (file names, sorted), sheets and hidden files left out.
  static std::vector<std::string> ScreenshotsIn(const std::string& folder);
  // Writes the folder's sheets and removes its older sheets; the paths written (none without a
  // screenshot). A screenshot that does not read gets a grey cell and a log line on stderr.
  static std::vector<std::string> Write(const std::string& folder, const SheetLayout& layout = {});
  // Writes the sheets of the folder and of every folder below it that holds screenshots.
  static std::vector<std::string> WriteTree(const std::string& root, const SheetLayout& layout = {});
};

}  // namespace qlx::contactsheet
