#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {

// The sample prototypes load headless: their node textures go to a renderer over a recording GL table.
// Maps drawn as text over the sample prototypes, one character per item at its anchor:
// '#' wall-1x1, 'D' door, 'C' container-chest, 'B' barrel, 'n' no_gen, 'b' bush, '.' free.
class BattleMapFixture : public NodeFileFixture {
 public:
  // The warnings and errors logged so far.
  std::vector<std::string> Problems() const {
    std::vector<std::string> found;
    for (const auto& line : log->lines) {
      if (line.level >= 2) found.push_back(line.text);
    }
    return found;
  }

  // A prototype from a "mapobject" element written inline.
  static IntrusivePtr<MapObjectProto> ProtoFromXml(std::string_view xml) {
    const IntrusivePtr<XMLElement> element = Parse(xml);
    return element != nullptr ? MakeIntrusive<MapObjectProto>(*element) : nullptr;
  }

  static IntrusivePtr<MapObjectProto> Proto(const std::string& name) {
    return MapDataRepository::Instance().FindObjectProto(name);
  }

  static std::string NameOf(char c) {
    switch (c) {
      case '#':
        return "wall-1x1";
      case 'D':
        return "door";
      case 'C':
        return "container-chest";
      case 'B':
        return "barrel";
      case 'n':
        return "no_gen";
      case 'b':
        return "bush";
      default:
        return "";
    }
  }

  // The map of the drawing, items added without fade in reading order (rows top-down).
  static IntrusivePtr<Map> MapOf(std::initializer_list<std::string> rows) {
    const std::vector<std::string> lines(rows);
    const auto height = static_cast<int16_t>(lines.size());
    const auto width = static_cast<int16_t>(lines.empty() ? 0 : lines[0].size());
    auto map = MakeIntrusive<Map>(width, height);
    map->GetGround().Fill(0);
    for (int16_t y = 0; y < height; ++y) {
      for (int16_t x = 0; x < width; ++x) {
        const std::string name = NameOf(lines[y][x]);
        if (!name.empty()) map->AddItem(MakeIntrusive<MapItem>(CellPoint(x, y), Proto(name)), 0);
      }
    }
    return map;
  }

  // The rows of a matrix as text: each value as one character ('0' + v, '-' for -1).
  static std::vector<std::string> Text(const Matrix<int>& matrix) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < matrix.GetHeight(); ++y) {
      std::string row;
      for (int32_t x = 0; x < matrix.GetWidth(); ++x) {
        const int v = matrix.At(x, y);
        row += v == -1 ? '-' : v >= 0 && v <= 9 ? static_cast<char>('0' + v) : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The obstacle types of the map as text.
  static std::vector<std::string> Obstacles(Map& map) {
    std::vector<std::string> rows;
    for (int16_t y = 0; y < map.GetHeight(); ++y) {
      std::string row;
      for (int16_t x = 0; x < map.GetWidth(); ++x) {
        const int v = map.GetObstacleAt(CellPoint(x, y));
        row += v == -1 ? '-' : static_cast<char>('0' + v);
      }
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace qlx::test
