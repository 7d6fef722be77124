#include "client/app/LookColumns.h"

#include <map>

#include "client/app/LookView.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

void LookColumns::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  // By component: the lines that passed a tab stop, where they show.
  std::map<int32_t, LookBox> passed;
  for (size_t line = 0; line < parts.Lines().size(); ++line) {
    const LookParts::Line& entry = parts.Lines()[line];
    const SceneNode* node = NodeCast<SceneNode>(entry.node);
    // A row of a list or grid keeps its columns; a caption's stop (an emblem on a shield) has none.
    if (entry.component < 0 || node == nullptr || !node->IsTabStopPassed() ||
        !view.IsShown(entry.component) || !parts.InWidget(entry.component))
      continue;
    const LookBox shown = LookBox::Intersect(view.LineBox(static_cast<int32_t>(line)), view.Window());
    if (shown.IsEmpty()) continue;
    LookBox& box = passed[entry.component];
    box = LookBox::Unite(box, shown);
  }
  for (const auto& [c, box] : passed)
    findings.push_back(view.Finding(c, "overflow", "column", "text " + box.Text()));
}

}  // namespace qlx
