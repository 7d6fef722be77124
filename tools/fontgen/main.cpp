// fontgen: writes a bitmap font (an atlas PNG and its font file) from a TrueType face, or the synthetic
// block font.
//   fontgen --face FILE --size PX --ranges LIST --out STEM --texture PATH
//   fontgen --block --ranges LIST --out STEM --texture PATH
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fontgen/FontAtlas.h"
#include "tools/fontgen/GlyphSources.h"

namespace {

// Exit code 2 stands for a command line that cannot be used; main answers 1 when the work itself
// fails.
int Usage() {
  std::fprintf(stderr,
               "usage: fontgen (--face FILE --size PX | --block) --ranges 0020-007E,... --out STEM "
               "--texture /font/NAME.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qlx::fontgen;
  std::string face, rangesText, stem, texture;
  int32_t size = 0;
  bool block = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Without a following value, an option such as a closing "--size" matches none of the value
    // branches and ends in the usage text.
    const bool hasValue = i + 1 < argc;
    if (arg == "--block") {
      block = true;
    } else if (arg == "--face" && hasValue) {
      face = argv[++i];
    } else if (arg == "--size" && hasValue) {
      // Text without a leading number gives 0, which the range check below turns away unless
      // --block is set.
      size = std::atoi(argv[++i]);
    } else if (arg == "--ranges" && hasValue) {
      rangesText = argv[++i];
    } else if (arg == "--out" && hasValue) {
      stem = argv[++i];
    } else if (arg == "--texture" && hasValue) {
      texture = argv[++i];
    } else {
      return Usage();
    }
  }
  Ranges ranges;
  if (stem.empty() || texture.empty() || !ParseRanges(rangesText, ranges)) return Usage();
  // A face needs a file and a size from 4 to 256. With --block both are ignored, even when given.
  if (!block && (face.empty() || size < 4 || size > 256)) return Usage();

  std::vector<GlyphCell> cells;
  int32_t lineHeight = 0;
  std::string error;
  if (block) {
    cells = BlockCells(ranges, lineHeight);
  } else if (!FaceCells(face, size, ranges, cells, lineHeight, error)) {
    std::fprintf(stderr, "fontgen: %s\n", error.c_str());
    return 1;
  }
  const FontAtlas atlas(std::move(cells));
  // The PNG goes first, so a failure in the second step leaves the PNG behind without its font
  // file.
  if (!atlas.WritePng(stem + ".png", error)) {
    std::fprintf(stderr, "fontgen: %s.png: %s\n", stem.c_str(), error.c_str());
    return 1;
  }
  // The texture path is handed on as given; it is not derived from the stem, so the caller keeps
  // the two in step.
  if (!atlas.WriteXml(stem + ".xml", lineHeight, texture)) {
    std::fprintf(stderr, "fontgen: cannot write %s.xml\n", stem.c_str());
    return 1;
  }
  std::printf("fontgen: %s.xml, %s.png (%dx%d), height %d\n", stem.c_str(), stem.c_str(), atlas.GetWidth(),
              atlas.GetHeight(), lineHeight);
  return 0;
}
