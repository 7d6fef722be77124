/*
 * Checks the contact sheets that ContactSheet builds from folders of PNG screenshots: which files
 * count, where thumbnails and names land, how pictures shrink, and when sheets are split or
 * deleted. The tests write small flat-coloured PNGs into a temporary folder, run Write or
 * WriteTree, then load the resulting sheet and compare single pixels with the expected colours.
 * PNG is lossless, so these comparisons are exact. The pixel positions follow from the sheet's
 * fixed title height, gaps and name rows, so a change to that layout moves nearly all of them.
 */
#include "tools/contactsheet/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qlx::contactsheet {
namespace {

namespace fs = std::filesystem;

using Rgb = std::array<uint8_t, 3>;

constexpr Rgb kRed = {200, 30, 30};
constexpr Rgb kGreen = {30, 180, 60};
constexpr Rgb kBlue = {40, 60, 210};
// The sheet's background and the fill of a cell whose picture does not read; both must equal what
// ContactSheet draws.
constexpr Rgb kGround = {32, 32, 36};
constexpr Rgb kUnread = {110, 110, 110};

struct Pixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Rgb> rgb;
  // No bounds check: tests compare the sheet's size first or stay within the layout they expect.
  Rgb At(int32_t x, int32_t y) const { return rgb[static_cast<size_t>(y * width + x)]; }
  // Pixels of the box [left, right) × [top, bottom) lighter than the names' ink threshold.
  int32_t Ink(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    int32_t ink = 0;
    // Red and blue must both exceed 150, which none of the flat colours above manages: kRed fails
    // on blue, kBlue on red. Thumbnails and background therefore never count as ink.
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x) ink += At(x, y)[0] > 150 && At(x, y)[2] > 150 ? 1 : 0;
    return ink;
  }
};

// Loads a picture as plain RGB whatever its stored pixel format; empty when the file does not
// load.
std::optional<Pixels> Read(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return std::nullopt;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  Pixels pixels;
  pixels.width = surface->w;
  pixels.height = surface->h;
  for (int32_t y = 0; y < surface->h; ++y) {
    // Rows are stepped by the pitch, since a surface may pad them beyond width × 3 bytes.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int32_t x = 0; x < surface->w; ++x)
      pixels.rgb.push_back({row[x * 3], row[x * 3 + 1], row[x * 3 + 2]});
  }
  SDL_FreeSurface(surface);
  return pixels;
}

// The asserts leave only this helper: the calling test records the failure and goes on.
void WriteFlat(const std::string& path, int32_t width, int32_t height, const Rgb& colour) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, colour[0], colour[1], colour[2]));
  ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
  SDL_FreeSurface(surface);
}

// Only the test that looks for drawn names depends on this font file; the others check pictures
// and background.
bool HasFace() { return fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

// Three 80 × 60 screenshots (red "alpha", green "beta", blue "gamma") and what is no screenshot: a text
// file and an old sheet of an earlier run.
class ContactSheetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number and the test's name keep tests that run at the same time out of each
    // other's folders.
    folder_ = (fs::temp_directory_path() / ("contactsheet-" + std::to_string(std::random_device()()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteFlat(folder_ + "/alpha.png", 80, 60, kRed);
    WriteFlat(folder_ + "/beta.png", 80, 60, kGreen);
    WriteFlat(folder_ + "/gamma.png", 80, 60, kBlue);
    std::ofstream(folder_ + "/notes.txt") << "no picture";
    WriteFlat(folder_ + "/sheet-3.png", 4, 4, kGround);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string folder_;
};

TEST_F(ContactSheetFolder, ScreenshotsAreThePngsButTheSheetsInNameOrder) {
  // Together with the sheet-3.png from SetUp this covers both the plain and the numbered sheet
  // name.
  WriteFlat(folder_ + "/sheet.png", 4, 4, kGround);
  EXPECT_EQ(ContactSheet::ScreenshotsIn(folder_),
            (std::vector<std::string>{"alpha.png", "beta.png", "gamma.png"}));
}

// Two columns of 40-pixel thumbnails: 104 × 138 (a 26-pixel title, two rows of 30 + 18 pixels, gaps of 8).
TEST_F(ContactSheetFolder, CellsInRowsWithTheirPictures) {
  // The options are columns, thumbnail width and the most screenshots on a sheet. Width: 8 + 40 +
  // 8 + 40 + 8 = 104. Height: 26 + 2 × (30 + 18 + 8) = 138, so the second row starts at 26 + 56 =
  // 82.
  const std::vector<std::string> written = ContactSheet::Write(folder_, {2, 40, 20});
  ASSERT_EQ(written, (std::vector<std::string>{folder_ + "/sheet.png"}));
  EXPECT_FALSE(fs::exists(folder_ + "/sheet-3.png")) << "the earlier run's sheets go";
  const std::optional<Pixels> sheet = Read(written[0]);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width, 104);
  EXPECT_EQ(sheet->height, 138);
  struct Cell {
    int32_t left, top;
    Rgb colour;
  };
  for (const Cell& cell : {Cell{8, 26, kRed}, Cell{56, 26, kGreen}, Cell{8, 82, kBlue}}) {
    SCOPED_TRACE(cell.left * 1000 + cell.top);
    // The four corners and the middle of a 40 × 30 thumbnail; the background checks after them
    // show that it is no wider.
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{39, 0}, std::pair{0, 29}, std::pair{39, 29}, std::pair{20, 15}})
      EXPECT_EQ(sheet->At(cell.left + x, cell.top + y), cell.colour);
    EXPECT_EQ(sheet->At(cell.left - 1, cell.top + 15), kGround);
    EXPECT_EQ(sheet->At(cell.left + 40, cell.top + 15), kGround);
  }
  // The middle of the unused cell at (56, 82): 56 + 20 and 82 + 15.
  EXPECT_EQ(sheet->At(76, 97), kGround) << "the fourth cell is empty";
}

TEST_F(ContactSheetFolder, EachThumbnailNamedBelowIt) {
  if (!HasFace()) GTEST_SKIP() << "fonts-dejavu-core missing";
  const std::vector<std::string> written = ContactSheet::Write(folder_, {2, 40, 20});
  ASSERT_EQ(written.size(), 1u);
  const std::optional<Pixels> sheet = Read(written[0]);
  ASSERT_TRUE(sheet);
  // The ink counts are lower bounds, so the exact shapes of the letters do not matter.
  EXPECT_GT(sheet->Ink(0, 0, 104, 26), 20) << "the title";
  // Each name in the 18 rows under its thumbnail.
  EXPECT_GT(sheet->Ink(8, 56, 48, 74), 10) << "alpha";
  EXPECT_GT(sheet->Ink(56, 56, 96, 74), 10) << "beta";
  EXPECT_GT(sheet->Ink(8, 112, 48, 130), 10) << "gamma";
  EXPECT_EQ(sheet->Ink(56, 112, 96, 130), 0) << "no fourth name";
  // The gap between the columns, from below the title down to the sheet's end.
  EXPECT_EQ(sheet->Ink(48, 26, 56, 138), 0) << "no name runs into the next column";
}

TEST_F(ContactSheetFolder, ManyScreenshotsGoOnFurtherSheets) {
  // Two screenshots a sheet put alpha and beta on the first and leave gamma for the second. That
  // sheet is only as large as its single cell needs: 8 + 40 + 8 = 56 wide and 26 + 30 + 18 + 8 =
  // 82 high.
  const std::vector<std::string> written = ContactSheet::Write(folder_, {2, 40, 2});
  ASSERT_EQ(written, (std::vector<std::string>{folder_ + "/sheet.png", folder_ + "/sheet-2.png"}));
  const std::optional<Pixels> second = Read(written[1]);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->width, 56);
  EXPECT_EQ(second->height, 82);
  EXPECT_EQ(second->At(28, 41), kBlue);
  // Written again with one sheet, the second goes.
  EXPECT_EQ(ContactSheet::Write(folder_, {2, 40, 20}).size(), 1u);
  EXPECT_FALSE(fs::exists(folder_ + "/sheet-2.png"));
}

TEST_F(ContactSheetFolder, AScreenshotThatDoesNotReadIsAGreyCell) {
  std::ofstream(folder_ + "/broken.png") << "not a picture";
  const std::vector<std::string> written = ContactSheet::Write(folder_, {2, 40, 20});
  ASSERT_EQ(written.size(), 1u);
  const std::optional<Pixels> sheet = Read(written[0]);
  ASSERT_TRUE(sheet);
  // The unreadable file keeps its place, at (8, 82), and gamma moves on to the fourth cell instead
  // of closing the gap.
  EXPECT_EQ(sheet->At(28, 97), kUnread) << "broken, third in name order";
  EXPECT_EQ(sheet->At(76, 97), kBlue) << "gamma after it";
}

TEST_F(ContactSheetFolder, ScreenshotsShrinkByTheMeanOfWhatEachPixelCovers) {
  // 80 × 60 pixels at 20 wide: each thumbnail pixel is the mean of a 4 × 4 block. The left half black, the
  // right half white.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 80, 60, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_Rect right = {40, 0, 40, 60};
  SDL_FillRect(surface, &right, SDL_MapRGB(surface->format, 250, 250, 250));
  // A one-pixel line along the black half's top: a quarter of its blocks.
  SDL_Rect line = {0, 0, 40, 1};
  // The top row of blocks in the black half now has 4 pixels of 200 and 12 of 0, a mean of 800 /
  // 16 = 50. Picking one pixel per block would give 200 or 0 instead.
  SDL_FillRect(surface, &line, SDL_MapRGB(surface->format, 200, 200, 200));
  ASSERT_EQ(IMG_SavePNG(surface, (folder_ + "/alpha.png").c_str()), 0);
  SDL_FreeSurface(surface);
  const std::vector<std::string> written = ContactSheet::Write(folder_, {3, 20, 20});
  ASSERT_EQ(written.size(), 1u);
  const std::optional<Pixels> sheet = Read(written[0]);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->At(8, 26), (Rgb{50, 50, 50})) << "200 over a quarter of the block";
  // The second thumbnail row covers source rows 4 to 7, below the line, so nothing of it may leak
  // in.
  EXPECT_EQ(sheet->At(8, 27), (Rgb{0, 0, 0}));
  // Column 19, row 4 covers source columns 76 to 79, wholly in the light half.
  EXPECT_EQ(sheet->At(8 + 19, 30), (Rgb{250, 250, 250}));
}

TEST(ContactSheet, TreeWritesASheetInEachFolderWithScreenshots) {
  const fs::path root =
      fs::temp_directory_path() / ("contactsheet-tree-" + std::to_string(std::random_device()()));
  fs::remove_all(root);
  fs::create_directories(root / "Run.A");
  fs::create_directories(root / "Run.B" / "1024x600");
  // Run.C holds just an empty folder and Run.B has pictures only one level down, so neither gets a
  // sheet of its own.
  fs::create_directories(root / "Run.C" / "home");
  WriteFlat((root / "Run.A" / "lobby.png").string(), 40, 30, kRed);
  WriteFlat((root / "Run.B" / "1024x600" / "mainmenu.png").string(), 40, 24, kGreen);
  const std::vector<std::string> written = ContactSheet::WriteTree(root.string(), {4, 20, 20});
  EXPECT_EQ(written, (std::vector<std::string>{(root / "Run.A" / "sheet.png").string(),
                                               (root / "Run.B" / "1024x600" / "sheet.png").string()}));
  fs::remove_all(root);
}

}  // namespace
}  // namespace qlx::contactsheet
