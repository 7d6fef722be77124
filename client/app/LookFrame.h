#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/app/LookBox.h"

namespace qlx {

// One frame as the look reads it, every buffer window-sized with its top row first.
struct LookFrame {
  using Box = LookBox;
  // A drawn node and its picture: one that did not load, and the lists below.
  struct MissingPicture {
    uint32_t owner = 0;
    int32_t layer = 0;
    std::string path;  // the texture's name as given
  };
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* pixels = nullptr;   // RGBA as shown
  const uint32_t* owners = nullptr;  // the owner of each pixel, 0 for none
  std::vector<Box> boxes;            // by owner: where its quads may draw (clipped, not to the window)
  // By owner: the bounds of its quads before their clips, and the union of those clips (empty: none).
  std::vector<Box> wholes;
  std::vector<Box> clips;
  // Where the pointer and its hint draw, and where a passing light adds to what lies below: left out of
  // the owners (what lies below them owns those pixels) and of the colours the contrast reads.
  std::vector<Box> pointer;
  std::vector<MissingPicture> missingPictures;
  // The drawn nodes whose picture is a sample picture with marks for tests, named as a missing one is, with
  // what marks it as the path ("/texture/gui/tab.png", "/texture/sample/corner.png as /texture/gui/x.png").
  std::vector<MissingPicture> markedPictures;
  // The drawn nodes whose picture is a plain one (one flat colour the node tints), named as a missing one is,
  // with the path as the list of sample pictures gives it.
  std::vector<MissingPicture> plainPictures;
  // A drawn picture whose shape the look judges: a texture that loaded, no font's and no plain picture's, on
  // a node not flagged to stretch, neither rotated nor skewed; the size of its texture region in texels.
  struct ShapedPicture : MissingPicture {
    float width = 0.0f;
    float height = 0.0f;
  };
  std::vector<ShapedPicture> shapedPictures;
  // The keys the localiser found in neither language since the last look, each once.
  std::vector<std::string> missedKeys;
  // The keys whose empty text left a localised text blank since the last look, each once.
  std::vector<std::string> blankedKeys;
};

}  // namespace qlx
