#include "engine/gui/style/GUIStyleManager.h"

#include <string_view>

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/style/GUIProgressbarStyle.h"
#include "engine/gui/style/GUIScrollbarStyle.h"
#include "engine/gui/style/GUISoundPort.h"
#include "engine/gui/style/GUITabStyle.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/NodeAliasTable.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"

namespace qlx {

// The repository's elements, each with what it does.
struct StyleElementKeys {
  using Read = void (*)(GUIStyleManager&, const IntrusivePtr<XMLElement>&, bool reload);

  struct Key {
    std::string_view name;
    Read read;
  };

  static constexpr Key kKeys[] = {
      {"include",
       [](GUIStyleManager& m, const IntrusivePtr<XMLElement>& e, bool reload) { m.Include(e, reload); }},
      {"font", [](GUIStyleManager&, const IntrusivePtr<XMLElement>& e,
                  bool) { Font::Load(ToInt(e->GetAttribute("type")), e->GetAttribute("file")); }},
      {"soundalias", [](GUIStyleManager& m, const IntrusivePtr<XMLElement>& e, bool) { m.AddSoundAlias(e); }},
      {"parameters",
       [](GUIStyleManager& m, const IntrusivePtr<XMLElement>& e, bool) {
         for (const auto& [name, value] : e->GetAttributes()) m.parameters_[name] = value;
       }},
      {"nodealias", [](GUIStyleManager&, const IntrusivePtr<XMLElement>& e,
                       bool) { NodeAliasTable::Instance().Set(e->GetAttribute("name"), StyleNode(e)); }},
      {"iconset", [](GUIStyleManager&, const IntrusivePtr<XMLElement>& e,
                     bool) { IconManager::Instance().Load(e->GetText()); }},
      {"colorset", [](GUIStyleManager&, const IntrusivePtr<XMLElement>& e,
                      bool) { ColorManager::Instance().Load(e->GetText()); }},
      {"panel",
       [](GUIStyleManager&, const IntrusivePtr<XMLElement>& e, bool) {
         auto panel = MakeIntrusive<GUIPanel>(e);
         // The panel reader has logged an empty element; a panel without a name is not registered.
         if (!panel->GetName().empty()) SceneRepository::Instance().RegisterPanel(panel);
       }},
      {"nodecompound",
       [](GUIStyleManager&, const IntrusivePtr<XMLElement>& e, bool) {
         SceneRepository::Instance().RegisterCompound(MakeIntrusive<NodeCompound>(e));
       }},
      {"cursor",
       [](GUIStyleManager& m, const IntrusivePtr<XMLElement>& e, bool) {
         if (m.gameMouse_) m.gameMouse_->RegisterCursor(e);
       }},
      {"cursor_mod",
       [](GUIStyleManager& m, const IntrusivePtr<XMLElement>& e, bool) {
         if (m.gameMouse_) m.gameMouse_->RegisterCursorMod(e);
       }},
      {"tabsheets", [](GUIStyleManager& m, const IntrusivePtr<XMLElement>& e,
                       bool) { m.AddStyle(MakeIntrusive<GUITabStyle>(e), "tabsheets"); }},
      {"scrollbar", [](GUIStyleManager& m, const IntrusivePtr<XMLElement>& e,
                       bool) { m.AddStyle(MakeIntrusive<GUIScrollbarStyle>(e), "scrollbar"); }},
      {"progressbar", [](GUIStyleManager& m, const IntrusivePtr<XMLElement>& e,
                         bool) { m.AddStyle(MakeIntrusive<GUIProgressbarStyle>(e), "progressbar"); }},
  };
};

GUIStyleManager::GUIStyleManager() { LogLine(LogLevel::Info) << "GUIStyleManager::GUIStyleManager"; }

GUIStyleManager::~GUIStyleManager() { LogLine(LogLevel::Info) << "GUIStyleManager::~GUIStyleManager"; }

bool GUIStyleManager::Load(const std::string& file, bool reload) {
  IntrusivePtr<XMLElement> root = SceneRepository::Instance().GetXML(file, reload);
  if (!root) return false;
  repositoryPath_ = file;
  SceneRepository::Instance().ClearPanelsAndCompounds();
  styles_.clear();
  parameters_.clear();
  NodeAliasTable::Instance().Clear();
  soundAliases_.clear();
  parsing_.clear();
  parsing_.insert(NormalizeResourcePath(file));
  ParseElement(root, reload);
  parsing_.clear();
  LogLine(LogLevel::Info) << "* Parameters loaded: " << parameters_.size();
  LogLine(LogLevel::Info) << "* Node aliases loaded: " << NodeAliasTable::Instance().Size();
  LogLine(LogLevel::Info) << "* Sound aliases loaded: " << soundAliases_.size();
  LogLine(LogLevel::Info) << "* GUI styles loaded: " << styles_.size();
  LogLine(LogLevel::Info) << "* GUIPanel styles loaded: " << SceneRepository::Instance().GetPanelCount();
  return true;
}

void GUIStyleManager::ParseElement(const IntrusivePtr<XMLElement>& root, bool reload) {
  if (!root) return;
  for (const auto& child : root->GetChildren()) {
    for (const StyleElementKeys::Key& key : StyleElementKeys::kKeys) {
      if (key.name == child.name) key.read(*this, child.element, reload);
    }
  }
}

void GUIStyleManager::Include(const IntrusivePtr<XMLElement>& element, bool reload) {
  const std::string path = element->GetText();
  const std::string key = NormalizeResourcePath(path);
  if (parsing_.count(key) != 0 || static_cast<int32_t>(parsing_.size()) >= kMaxIncludeDepth) {
    LogLine(LogLevel::Warning) << "GUIStyleManager::ParseElement: cyclic include: " << path;
    return;
  }
  IntrusivePtr<XMLElement> root = SceneRepository::Instance().GetXML(path, reload);
  if (!root) return;
  parsing_.insert(key);
  ParseElement(root, reload);
  parsing_.erase(key);
}

void GUIStyleManager::AddStyle(const IntrusivePtr<GUISomeStyle>& style, const std::string& element) {
  if (style->GetName().empty()) {
    LogLine(LogLevel::Warning) << "GUIStyleManager::ParseElement: " << element << " style without a name";
    return;
  }
  styles_.push_back(style);
}

void GUIStyleManager::AddSoundAlias(const IntrusivePtr<XMLElement>& element) {
  const std::string name = element->GetAttribute("name");
  const std::string file = element->GetAttribute("file");
  if (name.empty() || file.empty()) {
    LogLine(LogLevel::Warning) << "GUIStyleManager::ParseElement: sound alias without name or file: " << name;
    return;
  }
  soundAliases_[name] = file;
}

void GUIStyleManager::SetGameMouse(const IntrusivePtr<GameMouse>& mouse) { gameMouse_ = mouse; }

bool GUIStyleManager::PlaySound(const std::string& name) {
  if (name.empty()) return false;
  const std::string sound = name.find('.') != std::string::npos ? name : GetSoundAlias(name);
  if (sound.empty()) {
    LogLine(LogLevel::Warning) << "GUIStyleManager::PlaySound"
                               << ": invalid alias name: " << name;
    return false;
  }
  return GUISoundRegistry::Get().Play(sound);
}

IntrusivePtr<GUISomeStyle> GUIStyleManager::FindStyle(const std::string& name, int32_t kind) const {
  for (const IntrusivePtr<GUISomeStyle>& style : styles_) {
    if (style->GetKind() == kind && style->GetName() == name) return style;
  }
  return nullptr;
}

IntrusivePtr<GUIScrollbarStyle> GUIStyleManager::GetScrollbarStyle(const std::string& name) const {
  return StaticPointerCast<GUIScrollbarStyle>(FindStyle(name, GUISomeStyle::kScrollbar));
}

IntrusivePtr<GUIProgressbarStyle> GUIStyleManager::GetProgressbarStyle(const std::string& name) const {
  return StaticPointerCast<GUIProgressbarStyle>(FindStyle(name, GUISomeStyle::kProgressbar));
}

IntrusivePtr<GUITabStyle> GUIStyleManager::GetTabStyle(const std::string& name) const {
  return StaticPointerCast<GUITabStyle>(FindStyle(name, GUISomeStyle::kTabSheets));
}

std::string GUIStyleManager::GetSoundAlias(const std::string& alias) const {
  if (alias.empty()) return {};
  const auto found = soundAliases_.find(alias);
  return found == soundAliases_.end() ? std::string() : found->second;
}

std::string GUIStyleManager::GetParameter(const std::string& name) const {
  const auto found = parameters_.find(name);
  return found == parameters_.end() ? std::string() : found->second;
}

IntrusivePtr<SceneNode> GUIStyleManager::CreateAliasNode(const std::string& name, int64_t start) const {
  return NodeAliasTable::Instance().CreateAliasNode(name, start);
}

}  // namespace qlx
