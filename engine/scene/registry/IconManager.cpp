/*
 * Keeps icons from any number of files in one map and turns text tokens into ready nodes. Load
 * parses each icon element and passes it to AddIcon, which filters and stores it. CreateIconNode
 * splits a token, finds the icon, lets it build a coloured copy and then applies the width.
 */
#include "engine/scene/registry/IconManager.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/NodeReader.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/Icon.h"

namespace qlx {

IconManager::IconManager() { LogLine(LogLevel::Info) << "IconManager::IconManager"; }

IconManager::~IconManager() {
  icons_.clear();
  LogLine(LogLevel::Info) << "IconManager::~IconManager";
}

bool IconManager::Load(const std::string& file) {
  if (!NodeReaderRegistry::HasReader()) {
    LogLine(LogLevel::Warning) << "IconManager::Load: no resource repository yet: " << file;
    return false;
  }
  IntrusivePtr<XMLElement> root = NodeReaderRegistry::Get().GetXML(file, true);
  if (!root) {
    LogLine(LogLevel::Error) << "Unable to load icons from file: " << file;
    return false;
  }
  // Nothing is cleared beforehand, so files add up, and the total logged below covers all of them.
  for (const auto& child : root->GetChildren()) {
    if (child.name == "icon") AddIcon(MakeIntrusive<Icon>(child.element));
  }
  LogLine(LogLevel::Info) << "Loaded icons: " << file << ". Total: " << static_cast<int64_t>(icons_.size());
  return true;
}

void IconManager::AddIcon(const IntrusivePtr<Icon>& icon) {
  if (!icon || !icon->IsValid()) return;
  // Lower-casing here and in FindIcon must match: "Coin" and "COIN" share one entry, and the later
  // one wins.
  icons_[ToLower(icon->GetName())] = icon;
}

IntrusivePtr<Icon> IconManager::FindIcon(const std::string& token) const {
  if (token.empty()) return nullptr;
  // Without a bar, find gives npos and substr keeps the whole token. A token such as "|32" gives
  // an empty name, which finds nothing because nameless icons are never stored.
  auto found = icons_.find(ToLower(token.substr(0, token.find('|'))));
  return found == icons_.end() ? nullptr : found->second;
}

IntrusivePtr<SceneNode> IconManager::CreateIconNode(const std::string& token, uint32_t color,
                                                    int32_t shadowType, uint32_t shadowColor,
                                                    bool enabled) const {
  const size_t bar = token.find('|');
  const std::string name = token.substr(0, bar);
  // "coin|32" splits into "coin" and "32"; both "coin" and "coin|" leave this empty, and the icon
  // then keeps its own width.
  const std::string width = bar == std::string::npos ? std::string() : token.substr(bar + 1);
  IntrusivePtr<Icon> icon = FindIcon(name);
  if (!icon) {
    LogLine(LogLevel::Warning) << "Invalid Icon ID:" << token;
    return nullptr;
  }
  IntrusivePtr<SceneNode> node;
  if (!icon->BuildNode(node, color, shadowType, shadowColor, enabled)) return nullptr;
  if (!width.empty()) {
    // The properties are copied, changed and set back on the new node, so the stored icon keeps
    // its width for later tokens.
    VisualProperties looks = *node->GetVisualProperties();
    looks.boundwidth = static_cast<float>(ToDouble(width));
    node->SetVisualProperties(looks);
  }
  return node;
}

}  // namespace qlx
