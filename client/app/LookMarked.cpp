/*
 * Turns the placeholder pictures of a frame into findings. Detail gives the reason for one
 * texture, asking the list by name before it takes a print of the file. Find works on the entries
 * the frame already holds: it counts the pixels each owner has and sums them by subject and path,
 * so nodes sharing both give one finding.
 */
#include "client/app/LookMarked.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "client/app/LookFrame.h"
#include "client/app/LookPlaceholders.h"
#include "client/app/LookPrint.h"
#include "client/app/LookView.h"
#include "engine/scene/render/QlxTexture.h"

namespace qlx {

namespace {

// Takes the highest four bits first, from shift 20 down to 0, so 0xff8000 gives "#ff8000".
std::string ColourText(uint32_t rgb) {
  static const char* const kHex = "0123456789abcdef";
  std::string text = "#";
  for (int32_t shift = 20; shift >= 0; shift -= 4) text += kHex[(rgb >> shift) & 0xF];
  return text;
}

}  // namespace

std::string LookMarked::Detail(const LookPlaceholders& list, const QlxTexture& texture) {
  const std::string& name = texture.GetName();
  if (name.empty() || list.IsEmpty()) return {};
  if (std::string listed = list.Find(name); !listed.empty()) return listed;
  if (!texture.IsFromFile()) return {};
  const std::optional<LookPrint> print = LookPrint::OfFile(name);
  if (!print) return {};
  // Asked before the flat colour, so a copy of a listed picture is told by its listed path.
  if (const std::string copied = list.FindPrint(print->width, print->height, print->crc); !copied.empty())
    return copied + " as " + LookPlaceholders::Normal(name);
  if (print->flat && list.IsTestColour(*print->flat))
    return "flat " + ColourText(*print->flat) + " " + LookPlaceholders::Normal(name);
  return {};
}

void LookMarked::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookFrame& frame = view.Frame();
  const LookParts& parts = view.Parts();
  std::map<std::pair<std::string, std::string>, int64_t> shown;
  for (const LookFrame::MissingPicture& marked : frame.markedPictures) {
    // The owner indexes both arrays below, so it must lie within each.
    if (marked.owner >= frame.boxes.size() || marked.owner >= parts.Owners().size()) continue;
    const int32_t c = parts.Owners()[marked.owner].component;
    if (c >= 0 && !view.IsShown(c)) continue;
    const LookBox box = LookBox::Intersect(frame.boxes[marked.owner], view.Window());
    int64_t owned = 0;
    for (int32_t y = box.y1; y < box.y2; ++y) {
      for (int32_t x = box.x1; x < box.x2; ++x)
        owned += frame.owners[view.Pixel(x, y)] == marked.owner ? 1 : 0;
    }
    // A pixel has one owner, so a picture wholly drawn over counts 0 and is not reported.
    if (owned == 0) continue;
    const std::string subject =
        c >= 0 ? parts.Components()[static_cast<size_t>(c)].subject : "scene@" + std::to_string(marked.layer);
    shown[{subject, marked.path}] += owned;
  }
  for (const auto& [what, pixels] : shown)
    findings.push_back(LookFinding{what.first, "placeholder", what.second, std::to_string(pixels) + " px"});
}

}  // namespace qlx
