/*
 * Fills a bind from an XML element through a key table that is built on first use and shared by
 * later binds, then tests cells against the rectangle it describes. The handlers write straight
 * into the bind. Its far corner starts negative and follows the near one until it has a value of
 * its own, so x and y alone describe a single cell.
 */
#include "game/battle/ScriptBind.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

int16_t BindCoordinate(const std::string& text) { return static_cast<int16_t>(ToInt(text)); }

const XMLKeyTable<ScriptBind>& BindKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<ScriptBind> keys = [] {
    XMLKeyTable<ScriptBind> table = {
        {"name", [](ScriptBind& b, V v) { b.name = v.text; }},
        {"x",
         [](ScriptBind& b, V v) {
           b.cell.x = BindCoordinate(v.text);
           // Makes the key order irrelevant: x=3 then x2=7 sets cell2.x to 3 and then to 7, while
           // x2=7 then x=3 leaves the 7 alone.
           if (b.cell2.x < 0) b.cell2.x = b.cell.x;
         }},
        {"y",
         [](ScriptBind& b, V v) {
           b.cell.y = BindCoordinate(v.text);
           if (b.cell2.y < 0) b.cell2.y = b.cell.y;
         }},
        {"x2", [](ScriptBind& b, V v) { b.cell2.x = BindCoordinate(v.text); }},
        {"y2", [](ScriptBind& b, V v) { b.cell2.y = BindCoordinate(v.text); }},
    };
    table.SetUnknownChild(
        [](ScriptBind&, V v) { LogLine(LogLevel::Warning) << "Invalid ScriptBind Tag: " << v.name; });
    return table;
  }();
  return keys;
}

}  // namespace

ScriptBind::ScriptBind(const XMLElement& element) { BindKeys().Read(*this, element); }

ScriptBind::~ScriptBind() = default;

bool ScriptBind::ContainsCell(CellPoint point) const {
  // The corners are not sorted, so x=5 with x2=3 matches no cell.
  return cell.x <= point.x && point.x <= cell2.x && cell.y <= point.y && point.y <= cell2.y;
}

}  // namespace qlx
