#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// Window pixels from the centre of a target's hit area.
struct TestOffset {
  int32_t dx = 0;
  int32_t dy = 0;
  bool operator==(const TestOffset&) const = default;
};

// A cell of the battle map named by a target's last segment: "@cell:x,y" (the cell's place on the map) or
// "@minimap:x,y" (its place on the battle screen's mini map).
struct TestBattlePoint {
  enum class Kind { Cell, Minimap };
  Kind kind = Kind::Cell;
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TestBattlePoint&) const = default;
};

// A component named by a script: a screen (a registered name or "top"), the names found one below the
// other, depth first, an optional item of a grid, list or tab strip and, for the pointer commands, an
// optional offset ("name#item@dx,dy").
struct TestTarget {
  std::string screen;
  std::vector<std::string> path;
  std::optional<int32_t> item;
  std::optional<TestOffset> offset;
  // A battle cell in place of a component (pointer commands only).
  std::optional<TestBattlePoint> battlePoint;
  // "@battle": the running battle, for expect and wait; no screen or path.
  bool battle = false;
  std::string text;  // as written
};

// A value a property is compared with.
struct TestValue {
  enum class Kind { Bool, Int, String };
  Kind kind = Kind::Bool;
  bool boolean = false;
  int64_t number = 0;
  std::string text;  // UTF-8
};

// One key press of `key`: the engine key code and the modifiers held around it.
struct TestKey {
  int32_t code = 0;
  bool ctrl = false;
  bool shift = false;
};

struct TestCommand {
  enum class Kind {
    WaitTop,
    Expect,
    Wait,
    Click,
    RightClick,
    DoubleClick,
    Hover,
    Drag,
    Wheel,
    Type,
    Key,
    Frames,
    Sleep,
    Screenshot,
    Look,
    Dump,
    WaitLog,
    ExpectLog,
    ExpectNoLog,
    Timeout,
    Note,
    Exit,
  };

  // What a look command does: turn the look of screenshots off or on, or look now.
  static constexpr int64_t kLookOff = 0;
  static constexpr int64_t kLookOn = 1;
  static constexpr int64_t kLookNow = 2;

  Kind kind = Kind::Note;
  int32_t line = 0;
  // The command as the transcript shows it; `type` shows only the length of its text.
  std::string shown;
  std::string screen;  // wait_top
  TestTarget target;
  TestTarget target2;    // drag's end
  std::string property;  // expect and wait: the name without the index
  std::optional<int32_t> propertyIndex;
  // A battle property's id or index ("unit[7701].cell", "player_line[0]").
  std::optional<int64_t> propertyId;
  std::string op;
  TestValue value;
  std::string text;  // type, logs, note, screenshot, look and dump names
  std::vector<TestKey> keys;
  std::optional<int64_t> ms;  // wait_top, wait, wait_log
  int64_t number = 0;         // frames, sleep, timeout, wheel, exit; look: kLookOff, kLookOn or kLookNow
};

// A test script: UTF-8 lines, "#" comments, blank-separated arguments, "…" strings with \", \\ and \n.
class TestScript {
 public:
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr size_t kMaxLineBytes = 4096;

  // The commands, or none with the first error as "line N: <reason>".
  static std::optional<TestScript> Parse(std::string_view text, std::string& error);
  // Reads the file first; an unreadable file is an error too.
  static std::optional<TestScript> Load(const std::string& path, std::string& error);

  const std::vector<TestCommand>& Commands() const { return commands_; }

  // Names of screenshots and dumps: [a-z0-9_-]{1,64}.
  static bool IsArtifactName(std::string_view name);
  // Names of screens and components in targets: [A-Za-z0-9_.*-]{1,64}, not only dots.
  static bool IsComponentName(std::string_view name);
  // A target as written; none, with the reason, when it does not read.
  static std::optional<TestTarget> ParseTarget(std::string_view text, std::string& reason);

 private:
  std::vector<TestCommand> commands_;
};

}  // namespace qlx
