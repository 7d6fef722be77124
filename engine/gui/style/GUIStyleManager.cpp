/*
 * Loads the style repository, an XML file that may include others, and answers lookups by name.
 * Load empties the previous contents and hands the root to a key table whose readers either fill
 * this manager or pass the element to shared registries for fonts, icons, colours, panels and node
 * aliases. Includes come back through ParseElement, with the set of files being parsed as the
 * guard against cycles. Styles share one list and are told apart by name and kind.
 */
#include "engine/gui/style/GUIStyleManager.h"

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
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
  // The manager being filled, and whether files are fetched again.
  struct Reading {
    // The key table is static and shared, so its readers hold no state; the manager to fill and
    // the reload flag reach them through this record.
    GUIStyleManager& m;
    bool reload;
  };
  using V = const XMLKeyValue&;

  static const XMLKeyTable<Reading>& Keys() {
    static const XMLKeyTable<Reading> keys = {
        {"include", [](Reading& r, V v) { r.m.Include(v.element, r.reload); }},
        {"font",
         [](Reading&, V v) {
           Font::Load(ToInt(v.element->GetAttribute("type")), v.element->GetAttribute("file"));
         }},
        {"soundalias", [](Reading& r, V v) { r.m.AddSoundAlias(v.element); }},
        {"parameters",
         [](Reading& r, V v) {
           // Each attribute is one parameter, and a name given again replaces the earlier value.
           for (const auto& [name, value] : v.element->GetAttributes())
             r.m.parameters_[std::string(name)] = value;
         }},
        {"nodealias",
         [](Reading&, V v) {
           NodeAliasTable::Instance().Set(v.element->GetAttribute("name"), StyleNode(v.element));
         }},
        {"iconset", [](Reading&, V v) { IconManager::Instance().Load(std::string(v.element->GetText())); }},
        {"colorset", [](Reading&, V v) { ColorManager::Instance().Load(std::string(v.element->GetText())); }},
        {"panel",
         [](Reading&, V v) {
           auto panel = MakeIntrusive<GUIPanel>(v.element);
           // The panel reader has logged an empty element; a panel without a name is not registered.
           if (!panel->GetName().empty()) SceneRepository::Instance().RegisterPanel(panel);
         }},
        {"nodecompound",
         [](Reading&, V v) {
           SceneRepository::Instance().RegisterCompound(MakeIntrusive<NodeCompound>(v.element));
         }},
        {"cursor",
         [](Reading& r, V v) {
           // Cursor elements are skipped while no mouse is set, so SetGameMouse has to come before
           // Load for them to take effect.
           if (r.m.gameMouse_) r.m.gameMouse_->RegisterCursor(v.element);
         }},
        {"cursor_mod",
         [](Reading& r, V v) {
           if (r.m.gameMouse_) r.m.gameMouse_->RegisterCursorMod(v.element);
         }},
        {"tabsheets",
         [](Reading& r, V v) { r.m.AddStyle(MakeIntrusive<GUITabStyle>(v.element), "tabsheets"); }},
        {"scrollbar",
         [](Reading& r, V v) { r.m.AddStyle(MakeIntrusive<GUIScrollbarStyle>(v.element), "scrollbar"); }},
        {"progressbar",
         [](Reading& r, V v) { r.m.AddStyle(MakeIntrusive<GUIProgressbarStyle>(v.element), "progressbar"); }},
    };
    return keys;
  }
};

GUIStyleManager::GUIStyleManager() { LogLine(LogLevel::Info) << "GUIStyleManager::GUIStyleManager"; }

GUIStyleManager::~GUIStyleManager() { LogLine(LogLevel::Info) << "GUIStyleManager::~GUIStyleManager"; }

bool GUIStyleManager::Load(const std::string& file, bool reload) {
  // The file is fetched before anything is cleared, so a failed load returns false with the
  // previous styles, parameters and aliases still in place.
  IntrusivePtr<XMLElement> root = SceneRepository::Instance().GetXML(file, reload);
  if (!root) return false;
  repositoryPath_ = file;
  SceneRepository::Instance().ClearPanelsAndCompounds();
  styles_.clear();
  parameters_.clear();
  NodeAliasTable::Instance().Clear();
  soundAliases_.clear();
  parsing_.clear();
  // The root file counts as being parsed, so an include that leads back to it is refused.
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
  StyleElementKeys::Reading reading{*this, reload};
  StyleElementKeys::Keys().Read(reading, *root);
}

void GUIStyleManager::Include(const IntrusivePtr<XMLElement>& element, bool reload) {
  const std::string path(element->GetText());
  const std::string key = NormalizeResourcePath(path);
  // The set holds the chain of files now open, root included, so its size is the nesting depth. If
  // A includes B and B includes A, the second A is found here and skipped. A chain that grows too
  // deep ends with the same warning.
  if (parsing_.count(key) != 0 || static_cast<int32_t>(parsing_.size()) >= kMaxIncludeDepth) {
    LogLine(LogLevel::Warning) << "GUIStyleManager::ParseElement: cyclic include: " << path;
    return;
  }
  IntrusivePtr<XMLElement> root = SceneRepository::Instance().GetXML(path, reload);
  // An include that cannot be fetched is passed over, and the including file is read on.
  if (!root) return;
  parsing_.insert(key);
  ParseElement(root, reload);
  // The key leaves the set once its file is done, so a file may be included twice side by side,
  // just not inside itself.
  parsing_.erase(key);
}

void GUIStyleManager::AddStyle(const IntrusivePtr<GUISomeStyle>& style, const std::string& element) {
  // Lookups go by name, so a style without one could not be told from other unnamed styles of its
  // kind.
  if (style->GetName().empty()) {
    LogLine(LogLevel::Warning) << "GUIStyleManager::ParseElement: " << element << " style without a name";
    return;
  }
  // Duplicates are kept, and FindStyle returns the first match, so the earlier of two styles with
  // the same name and kind wins.
  styles_.push_back(style);
}

void GUIStyleManager::AddSoundAlias(const IntrusivePtr<XMLElement>& element) {
  const std::string name = element->GetAttribute("name");
  const std::string file = element->GetAttribute("file");
  if (name.empty() || file.empty()) {
    LogLine(LogLevel::Warning) << "GUIStyleManager::ParseElement: sound alias without name or file: " << name;
    return;
  }
  // Here the later entry wins, unlike with styles.
  soundAliases_[name] = file;
}

void GUIStyleManager::SetGameMouse(const IntrusivePtr<GameMouse>& mouse) { gameMouse_ = mouse; }

bool GUIStyleManager::PlaySound(const std::string& name) {
  if (name.empty()) return false;
  // A dot marks the name as a sound resource: "click.wav" goes to the port as it is, while "click"
  // is looked up among the aliases.
  const std::string sound = name.find('.') != std::string::npos ? name : GetSoundAlias(name);
  if (sound.empty()) {
    LogLine(LogLevel::Warning) << "GUIStyleManager::PlaySound"
                               << ": invalid alias name: " << name;
    return false;
  }
  // The answer is the port's, so false can also mean that a known sound did not play.
  return GUISoundRegistry::Get().Play(sound);
}

IntrusivePtr<GUISomeStyle> GUIStyleManager::FindStyle(const std::string& name, int32_t kind) const {
  for (const IntrusivePtr<GUISomeStyle>& style : styles_) {
    // Names need to be unique only within a kind: a scroll bar and a progress bar may both be
    // called "main".
    if (style->GetKind() == kind && style->GetName() == name) return style;
  }
  return nullptr;
}

IntrusivePtr<GUIScrollbarStyle> GUIStyleManager::GetScrollbarStyle(const std::string& name) const {
  // The unchecked cast relies on the kind number, so a class that reports kScrollbar must be a
  // GUIScrollbarStyle. The two getters below depend on the same rule for their kinds.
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
  // An unknown alias gives an empty string, which PlaySound reports as an invalid name.
  return found == soundAliases_.end() ? std::string() : found->second;
}

std::string GUIStyleManager::GetParameter(const std::string& name) const {
  const auto found = parameters_.find(name);
  // An unknown parameter and one set to empty text look the same to the caller.
  return found == parameters_.end() ? std::string() : found->second;
}

IntrusivePtr<SceneNode> GUIStyleManager::CreateAliasNode(const std::string& name, int64_t start) const {
  // The aliases live in a table shared by the whole program, which Load clears and fills again, so
  // the result depends on the latest load.
  return NodeAliasTable::Instance().CreateAliasNode(name, start);
}

}  // namespace qlx
