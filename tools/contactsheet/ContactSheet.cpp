/*
 * Turns a folder's PNG screenshots into labelled, tiled PNG pages. Write clears earlier sheets,
 * lists the screenshots and splits them into pages; WriteSheet then loads one page's pictures,
 * sizes the grid, scales each picture into its cell, draws the names and saves. Between loading
 * and saving, pixels live in Picture as tightly packed 24-bit RGB. Sheets lie in the same folder
 * as the screenshots and are told apart by name alone, so SheetName and IsSheet must change
 * together. The label font is one object shared by all sheets of the process.
 */
#include "tools/contactsheet/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include FT_FREETYPE_H

namespace qlx::contactsheet {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int32_t kLabelPixels = 13;
constexpr int32_t kTitlePixels = 16;
constexpr uint8_t kGround[3] = {32, 32, 36};
constexpr uint8_t kLabelColour[3] = {235, 235, 235};
constexpr uint8_t kUnreadColour[3] = {110, 110, 110};
// A thumbnail's height within this many times its width (a strip of a screenshot stays a strip).
constexpr int32_t kTallestShape = 2;

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;

  // Rows have no padding, so in a picture 10 wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 =
  // 36. There is no bounds check: callers keep x and y inside the picture.
  uint8_t* At(int32_t x, int32_t y) { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
  const uint8_t* At(int32_t x, int32_t y) const {
    return rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
  }
};

Picture Blank(int32_t width, int32_t height, const uint8_t colour[3]) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < picture.rgb.size(); i += 3) std::copy(colour, colour + 3, picture.rgb.begin() + i);
  return picture;
}

// Gives nothing when the file does not load, does not convert or has no pixels. A returned picture
// is therefore at least 1x1, which WriteSheet relies on when it divides by the width.
std::optional<Picture> LoadPicture(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return std::nullopt;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (surface == nullptr) return std::nullopt;
  Picture picture;
  if (surface->w > 0 && surface->h > 0) {
    picture.width = surface->w;
    picture.height = surface->h;
    picture.rgb.resize(static_cast<size_t>(surface->w) * surface->h * 3);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    // A surface's pitch may be larger than w * 3, so the rows are copied one by one to drop the
    // padding that At does not expect.
    for (int32_t y = 0; y < surface->h; ++y)
      std::copy_n(pixels + static_cast<size_t>(y) * surface->pitch, static_cast<size_t>(surface->w) * 3,
                  picture.rgb.begin() + static_cast<ptrdiff_t>(y) * surface->w * 3);
  }
  SDL_FreeSurface(surface);
  if (picture.width == 0) return std::nullopt;
  return picture;
}

bool SavePicture(const Picture& picture, const std::string& path) {
  // The surface borrows the picture's bytes instead of copying them, so the picture must outlive
  // it. The const_cast only satisfies SDL's signature; saving just reads the pixels.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgb.data()), picture.width,
                                         picture.height, 24, picture.width * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return false;
  // The PNG goes to a side file and is renamed once complete, so a failed save leaves no
  // half-written sheet under the final name. The side file does not end in .png, so ScreenshotsIn
  // passes it over.
  const std::string partial = path + ".part";
  const bool saved = IMG_SavePNG(surface, partial.c_str()) == 0;
  SDL_FreeSurface(surface);
  std::error_code error;
  if (saved) fs::rename(partial, path, error);
  return saved && !error;
}

// Each target pixel the mean of the source pixels it covers.
void ScaleInto(const Picture& source, Picture& sheet, int32_t left, int32_t top, int32_t width,
               int32_t height) {
  for (int32_t ty = 0; ty < height; ++ty) {
    // Target row ty covers source rows [y0, y1). Going from 10 rows to 4 gives 0-2, 2-5, 5-7 and
    // 7-10, so no source row is skipped or counted twice. The product is taken in 64 bits to keep
    // it from overflowing.
    const int32_t y0 = static_cast<int32_t>(static_cast<int64_t>(ty) * source.height / height);
    // When enlarging, both bounds can round to the same row; taking at least one row keeps count
    // above zero for the division below. The columns follow the same rule.
    const int32_t y1 =
        std::max(y0 + 1, static_cast<int32_t>(static_cast<int64_t>(ty + 1) * source.height / height));
    for (int32_t tx = 0; tx < width; ++tx) {
      const int32_t x0 = static_cast<int32_t>(static_cast<int64_t>(tx) * source.width / width);
      const int32_t x1 =
          std::max(x0 + 1, static_cast<int32_t>(static_cast<int64_t>(tx + 1) * source.width / width));
      uint32_t sum[3] = {0, 0, 0};
      for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* pixel = source.At(x0, y);
        for (int32_t x = x0; x < x1; ++x, pixel += 3) {
          sum[0] += pixel[0];
          sum[1] += pixel[1];
          sum[2] += pixel[2];
        }
      }
      const uint32_t count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      uint8_t* target = sheet.At(left + tx, top + ty);
      // Adding half of count rounds to nearest: a sum of 11 over 4 pixels gives 13 / 4 = 3, not 2.
      for (int32_t c = 0; c < 3; ++c) target[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
}

// The names' face, loaded once; without it the sheets carry no names.
class LabelFont {
 public:
  // Built at the first call, so a run that writes no sheet never opens the font, and a font
  // failure is reported once rather than for each sheet.
  static LabelFont& Get() {
    static LabelFont font;
    return font;
  }

  // Draws the text with its baseline at y from x, clipped to [x, right).
  void Draw(Picture& sheet, const std::string& text, int32_t pixels, int32_t x, int32_t baseline,
            int32_t right) {
    // The size is set on each call because titles and labels share one face. A width of 0 tells
    // FreeType to use the height for both.
    if (face_ == nullptr || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels)) != 0) return;
    int32_t pen = x;
    for (const char c : text) {
      // Without the cast, a byte of 128 or more could be negative as a char and turn into a huge
      // character code. A glyph that fails to load is left out and does not move the pen.
      if (FT_Load_Char(face_, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = face_->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      // Stops at the first glyph that would cross the right limit, so a long name is cut between
      // glyphs and does not run into the next cell.
      if (pen + slot->bitmap_left + static_cast<int32_t>(bitmap.width) > right) return;
      for (uint32_t row = 0; row < bitmap.rows; ++row) {
        // bitmap_top counts upwards from the baseline while y grows downwards: with the baseline
        // at 100 and a top of 9, the first row lands on 91.
        const int32_t y = baseline - slot->bitmap_top + static_cast<int32_t>(row);
        if (y < 0 || y >= sheet.height) continue;
        for (uint32_t column = 0; column < bitmap.width; ++column) {
          const int32_t px = pen + slot->bitmap_left + static_cast<int32_t>(column);
          if (px < 0 || px >= sheet.width) continue;
          const uint32_t cover = bitmap.buffer[row * static_cast<uint32_t>(bitmap.pitch) + column];
          uint8_t* target = sheet.At(px, y);
          // Mixes the label colour over what is already there by coverage: 0 keeps the pixel, 255
          // replaces it, and 127 rounds the division. Coverage 128 over a ground of 32 gives (235
          // * 128 + 32 * 127 + 127) / 255 = 134.
          for (int32_t k = 0; k < 3; ++k)
            target[k] =
                static_cast<uint8_t>((kLabelColour[k] * cover + target[k] * (255 - cover) + 127) / 255);
        }
      }
      // The advance is in 1/64 pixels; the shift drops the fraction, so 480 (7.5 pixels) moves the
      // pen by 7.
      pen += static_cast<int32_t>(slot->advance.x >> 6);
    }
  }

 private:
  LabelFont() {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      std::fprintf(stderr, "ContactSheet: FreeType does not start; the sheets carry no names\n");
      return;
    }
    if (FT_New_Face(library_, kFontPath, 0, &face_) != 0) {
      face_ = nullptr;
      std::fprintf(stderr, "ContactSheet: no face at %s; the sheets carry no names\n", kFontPath);
    }
  }
  // The face goes first: FT_Done_FreeType also frees the faces of its library, and the handle
  // would be dead afterwards.
  ~LabelFont() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The prefix and the extension take 10 characters together, so the size test asks for at least one
// more between them, as in sheet-2.png.
bool IsSheet(const std::string& name) {
  return name == ContactSheet::kSheetName ||
         (name.rfind("sheet-", 0) == 0 && name.size() > 10 && name.compare(name.size() - 4, 4, ".png") == 0);
}

// The index counts from 0 and the file number from 1, matching "sheet 2 of 3" in the title.
std::string SheetName(size_t index) {
  return index == 0 ? std::string(ContactSheet::kSheetName) : "sheet-" + std::to_string(index + 1) + ".png";
}

// A folder that cannot be opened yields an empty iteration, so there is nothing to remove and
// nothing is thrown for it here.
void RemoveOldSheets(const std::string& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && IsSheet(entry.path().filename().string()))
      fs::remove(entry.path(), error);
  }
}

// Works in two passes, because the sheet cannot be allocated before the tallest thumbnail is
// known. All pictures of the page are held at full size meanwhile, so perSheet also bounds the
// memory used. Expects at least one name.
bool WriteSheet(const std::string& folder, const std::vector<std::string>& names, const std::string& title,
                const SheetLayout& layout, const std::string& path) {
  std::vector<std::optional<Picture>> pictures;
  int32_t thumbHeight = 1;
  for (const std::string& name : names) {
    std::optional<Picture> picture = LoadPicture(folder + "/" + name);
    if (!picture)
      std::fprintf(stderr, "ContactSheet: %s/%s does not read as a picture\n", folder.c_str(), name.c_str());
    if (picture) {
      // The height keeps the picture's shape: 1920x1080 at width 360 gives 202. The clamp stops a
      // 1000x5000 strip at 720 instead of 1800, and lifts a very flat picture to 1.
      const int64_t height = static_cast<int64_t>(layout.thumbWidth) * picture->height / picture->width;
      thumbHeight = std::max<int32_t>(thumbHeight, static_cast<int32_t>(std::clamp<int64_t>(
                                                       height, 1, layout.thumbWidth * kTallestShape)));
    }
    pictures.push_back(std::move(picture));
  }
  const int32_t count = static_cast<int32_t>(names.size());
  // A page with fewer pictures than columns is only as wide as it needs: 3 pictures of width 360
  // give 8 + 3 * 368 = 1112 pixels. Rows round up, so 6 pictures in 4 columns take 2.
  const int32_t columns = std::min(layout.columns, count);
  const int32_t rows = (count + layout.columns - 1) / layout.columns;
  const int32_t cellHeight = thumbHeight + ContactSheet::kLabelHeight;
  Picture sheet = Blank(ContactSheet::kGap + columns * (layout.thumbWidth + ContactSheet::kGap),
                        ContactSheet::kTitleHeight + rows * (cellHeight + ContactSheet::kGap), kGround);
  LabelFont& font = LabelFont::Get();
  font.Draw(sheet, title, kTitlePixels, ContactSheet::kGap, ContactSheet::kTitleHeight - 8,
            sheet.width - ContactSheet::kGap);
  for (int32_t i = 0; i < count; ++i) {
    // With 4 columns of width 360 and thumbnails 202 high, picture 5 sits in column 1 of row 1:
    // left 8 + 368 = 376, top 26 + 228 = 254.
    const int32_t left = ContactSheet::kGap + (i % layout.columns) * (layout.thumbWidth + ContactSheet::kGap);
    const int32_t top = ContactSheet::kTitleHeight + (i / layout.columns) * (cellHeight + ContactSheet::kGap);
    const std::optional<Picture>& picture = pictures[static_cast<size_t>(i)];
    if (picture) {
      // Must follow the same formula as the first pass, so that no thumbnail outgrows its cell.
      // Shorter ones start at the top, with the ground showing below.
      const int32_t height = std::clamp<int32_t>(
          static_cast<int32_t>(static_cast<int64_t>(layout.thumbWidth) * picture->height / picture->width), 1,
          thumbHeight);
      ScaleInto(*picture, sheet, left, top, layout.thumbWidth, height);
    } else {
      // A single pixel scaled up to the cell fills it with one colour.
      const Picture grey = Blank(1, 1, kUnreadColour);
      ScaleInto(grey, sheet, left, top, layout.thumbWidth, thumbHeight);
    }
    const std::string& name = names[static_cast<size_t>(i)];
    // Drops the .png; names from ScreenshotsIn are longer than 4 characters, so a label remains.
    const std::string label = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
    font.Draw(sheet, label, kLabelPixels, left + 2, top + thumbHeight + ContactSheet::kLabelHeight - 5,
              left + layout.thumbWidth);
  }
  return SavePicture(sheet, path);
}

}  // namespace

std::vector<std::string> ContactSheet::ScreenshotsIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The length test comes before front() and size() - 4, which need a name that long.
    if (!entry.is_regular_file(error) || name.size() <= 4 || name.front() == '.' ||
        name.compare(name.size() - 4, 4, ".png") != 0 || IsSheet(name))
      continue;
    names.push_back(name);
  }
  // Directory order is unspecified, so sorting fixes the order of the cells. It compares
  // characters, not numbers: 10.png comes before 2.png.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ContactSheet::Write(const std::string& folder, const SheetLayout& given) {
  SheetLayout layout = given;
  // WriteSheet divides by columns and the page count divides by perSheet, so neither may be zero
  // or negative.
  layout.columns = std::max(1, layout.columns);
  layout.thumbWidth = std::clamp(layout.thumbWidth, 16, 4096);
  layout.perSheet = std::max(1, layout.perSheet);
  // Done before the check for an empty list, so a folder that lost its screenshots, or now needs
  // fewer sheets, keeps no stale ones.
  RemoveOldSheets(folder);
  const std::vector<std::string> names = ScreenshotsIn(folder);
  std::vector<std::string> written;
  if (names.empty()) return written;
  // Rounds up: 45 names at 20 per sheet give 64 / 20 = 3, and the last sheet takes names 40 to 44.
  const size_t sheets =
      (names.size() + static_cast<size_t>(layout.perSheet) - 1) / static_cast<size_t>(layout.perSheet);
  // Empty when the folder is given with a trailing slash; the title then shows the folder as it
  // was passed.
  const std::string run = fs::path(folder).lexically_normal().filename().string();
  for (size_t s = 0; s < sheets; ++s) {
    const auto first = names.begin() + static_cast<ptrdiff_t>(s * static_cast<size_t>(layout.perSheet));
    const auto last = names.begin() + static_cast<ptrdiff_t>(std::min(
                                          names.size(), (s + 1) * static_cast<size_t>(layout.perSheet)));
    std::string title = (run.empty() ? folder : run) + "  (" + std::to_string(names.size()) + " screenshots";
    if (sheets > 1) title += ", sheet " + std::to_string(s + 1) + " of " + std::to_string(sheets);
    title += ")";
    const std::string path = folder + "/" + SheetName(s);
    if (WriteSheet(folder, std::vector<std::string>(first, last), title, layout, path)) {
      written.push_back(path);
    } else {
      std::fprintf(stderr, "ContactSheet: %s is not written: %s\n", path.c_str(), SDL_GetError());
    }
  }
  return written;
}

// Collects the folders before writing, so the walk does not run over files that Write adds and
// removes. Folders without screenshots add no paths but still lose their old sheets. A walk that
// fails midway leaves the folders found so far to be handled.
std::vector<std::string> ContactSheet::WriteTree(const std::string& root, const SheetLayout& layout) {
  std::vector<std::string> folders = {root};
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) folders.push_back(it->path().string());
  }
  // Sorts from the second entry on, so the root's sheets stay first.
  std::sort(folders.begin() + 1, folders.end());
  std::vector<std::string> written;
  for (const std::string& folder : folders) {
    const std::vector<std::string> sheets = Write(folder, layout);
    written.insert(written.end(), sheets.begin(), sheets.end());
  }
  return written;
}

}  // namespace qlx::contactsheet
