#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/gui/signal/has_slots.h"

namespace qlx {

class GameMouse;
class GUIProgressbarStyle;
class GUIScrollbarStyle;
class GUISomeStyle;
class GUITabStyle;
class SceneNode;
class XMLElement;

// The GUI style repository: widget styles, parameters and sound aliases of the repository file, which
// also fills the fonts, colour and icon sets, panels, compounds, node aliases and cursors of their owners.
class GUIStyleManager : public sigslot::has_slots {
 public:
  // Includes nested deeper are refused as a cycle is.
  static constexpr int32_t kMaxIncludeDepth = 16;

  static GUIStyleManager& Instance() { return Singleton<GUIStyleManager>::Instance(); }

  GUIStyleManager();
  ~GUIStyleManager();
  GUIStyleManager(const GUIStyleManager&) = delete;
  GUIStyleManager& operator=(const GUIStyleManager&) = delete;

  // Reads the repository file; false (and nothing changed) when it cannot be fetched. A load empties the
  // tables and the scene repository's panels and compounds first. reload bypasses the document cache.
  bool Load(const std::string& file, bool reload);
  // Handles the children of one repository document's root in document order.
  void ParseElement(const IntrusivePtr<XMLElement>& root, bool reload);
  // Plays a sound file (a name with a ".") or a sound alias; false for "" and unknown aliases.
  bool PlaySound(const std::string& name);

  // The first style in load order of that name and kind, else null.
  IntrusivePtr<GUISomeStyle> FindStyle(const std::string& name, int32_t kind) const;
  IntrusivePtr<GUIScrollbarStyle> GetScrollbarStyle(const std::string& name) const;
  IntrusivePtr<GUIProgressbarStyle> GetProgressbarStyle(const std::string& name) const;
  IntrusivePtr<GUITabStyle> GetTabStyle(const std::string& name) const;
  // The sound of an alias; "" for "" and unknown aliases.
  std::string GetSoundAlias(const std::string& alias) const;
  // A parameter's value; "" when unknown.
  std::string GetParameter(const std::string& name) const;
  // A copy of a node alias shifted to start; null for an unknown name.
  IntrusivePtr<SceneNode> CreateAliasNode(const std::string& name, int64_t start) const;

  // The game mouse that "cursor" and "cursor_mod" elements register with; without one they are skipped.
  void SetGameMouse(const IntrusivePtr<GameMouse>& mouse);

  const std::string& GetRepositoryPath() const { return repositoryPath_; }
  const std::vector<IntrusivePtr<GUISomeStyle>>& GetStyles() const { return styles_; }
  const std::map<std::string, std::string>& GetParameters() const { return parameters_; }
  const std::map<std::string, std::string>& GetSoundAliases() const { return soundAliases_; }

 private:
  void Include(const IntrusivePtr<XMLElement>& element, bool reload);
  void AddStyle(const IntrusivePtr<GUISomeStyle>& style, const std::string& element);
  void AddSoundAlias(const IntrusivePtr<XMLElement>& element);

  friend struct StyleElementKeys;

  std::string repositoryPath_;
  std::vector<IntrusivePtr<GUISomeStyle>> styles_;
  std::map<std::string, std::string> parameters_;
  std::map<std::string, std::string> soundAliases_;
  IntrusivePtr<GameMouse> gameMouse_;
  // The normalised paths of the documents being parsed, against include cycles.
  std::set<std::string> parsing_;
};

}  // namespace qlx
