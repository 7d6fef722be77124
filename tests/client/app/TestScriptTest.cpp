/*
 * Checks how TestScript::Parse turns script text into TestCommand values, and which message it
 * gives for text it refuses. Most tests are tables: a line goes through ParseOne, and the fields
 * of the resulting command are compared with the row. The refusal tests call Parse or Load
 * directly, since they need the error string, which starts with the number of the faulty line, or
 * with 0 when the script as a whole is refused.
 */
#include "client/app/TestScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/window/KeyCodes.h"

namespace qlx::test::test_script_test {
namespace {

using K = TestCommand::Kind;

// Parses a text that must hold exactly one command. A failure is recorded with the line and the
// parser's message, and a default command is returned, so the caller can go on to its other rows
// without reading the front of an empty list.
TestCommand ParseOne(const std::string& line) {
  std::string error;
  const std::optional<TestScript> script = TestScript::Parse(line, error);
  EXPECT_TRUE(script) << line << " -> " << error;
  if (!script || script->Commands().size() != 1) return TestCommand();
  return script->Commands().front();
}

TEST(TestScript, ReadsEachCommandWithItsArguments) {
  struct Case {
    std::string line;
    K kind;
    std::string screen;
    std::vector<std::string> path;
    std::optional<int32_t> item;
    std::string text;
    // Holds the plain number of a command, whatever it means there: a frame count, a wheel step,
    // an exit code, or the 2000 of "timeout 2000".
    int64_t number;
    // A wait limit at the end of the line. It is optional so that a line without a limit differs
    // from one that gives a number.
    std::optional<int64_t> ms;
  };
  // A target without a screen part gets the screen "top". With slashes, the first part is the
  // screen and the rest is the path: LoginScreen/page3/nicklist#12 gives LoginScreen, then page3
  // and nicklist, and item 12. A # inside a word marks an item, while one after a space starts a
  // comment, as in the last row.
  const std::vector<Case> cases = {
      {"wait_top LoginScreen", K::WaitTop, "", {}, {}, "", 0, {}},
      {"wait_top MainMenuScreen 3000", K::WaitTop, "", {}, {}, "", 0, 3000},
      {"click loginbutton", K::Click, "top", {"loginbutton"}, {}, "", 0, {}},
      {"click top/nicklist#0", K::Click, "top", {"nicklist"}, 0, "", 0, {}},
      {"rclick LoginScreen/page3/nicklist#12",
       K::RightClick,
       "LoginScreen",
       {"page3", "nicklist"},
       12,
       "",
       0,
       {}},
      {"dclick a", K::DoubleClick, "top", {"a"}, {}, "", 0, {}},
      {"hover *TransitionScreen/x", K::Hover, "*TransitionScreen", {"x"}, {}, "", 0, {}},
      {"wheel chat -3", K::Wheel, "top", {"chat"}, {}, "", -3, {}},
      {R"(type "tester01")", K::Type, "", {}, {}, "tester01", 0, {}},
      {R"(type "say \"hi\"\\\n")", K::Type, "", {}, {}, "say \"hi\"\\\n", 0, {}},
      {"frames 5", K::Frames, "", {}, {}, "", 5, {}},
      {"sleep 0", K::Sleep, "", {}, {}, "", 0, {}},
      {"screenshot main_menu-2", K::Screenshot, "", {}, {}, "main_menu-2", 0, {}},
      {"dump login", K::Dump, "", {}, {}, "login", 0, {}},
      {R"(wait_log "* Entered to GameServer" 5000)",
       K::WaitLog,
       "",
       {},
       {},
       "* Entered to GameServer",
       0,
       5000},
      {R"(expect_log "Packages loaded: 1")", K::ExpectLog, "", {}, {}, "Packages loaded: 1", 0, {}},
      {R"(expect_no_log "Pa55")", K::ExpectNoLog, "", {}, {}, "Pa55", 0, {}},
      {"timeout 2000", K::Timeout, "", {}, {}, "", 2000, {}},
      {R"(note "logging in")", K::Note, "", {}, {}, "logging in", 0, {}},
      {"exit", K::Exit, "", {}, {}, "", 0, {}},
      {"exit 7  # the code", K::Exit, "", {}, {}, "", 7, {}},
  };
  for (const Case& c : cases) {
    const TestCommand command = ParseOne(c.line);
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.line, 1) << c.line;
    // The screen of wait_top is stored in the command itself and not in its target, which is why
    // those rows leave the screen column empty.
    if (c.kind == K::WaitTop) {
      // The name starts at 9, after "wait_top ", and runs to the next space. In "wait_top
      // MainMenuScreen 3000" that space is at 23, which gives 14 characters. Without a second
      // space find answers npos, and the huge length makes substr take the rest of the line.
      EXPECT_EQ(command.screen, c.line.substr(9, c.line.find(' ', 9) - 9)) << c.line;
    }
    EXPECT_EQ(command.target.screen, c.screen) << c.line;
    EXPECT_EQ(command.target.path, c.path) << c.line;
    EXPECT_EQ(command.target.item, c.item) << c.line;
    EXPECT_EQ(command.text, c.text) << c.line;
    EXPECT_EQ(command.number, c.number) << c.line;
    EXPECT_EQ(command.ms, c.ms) << c.line;
  }
}

TEST(TestScript, ReadsTabItemsAndPointerOffsetsOfTargets) {
  struct Case {
    std::string line;
    std::string screen;
    std::vector<std::string> path;
    std::optional<int32_t> item;
    std::optional<TestOffset> offset;
    // Belongs to the second target, which is filled by drag; in the other rows it must stay empty.
    std::optional<TestOffset> endOffset;
  };
  // The item comes before the offset, so view#2@3,-7 is item 2 moved by 3,-7. An offset of 0,0 is
  // present and differs from having none, and 10000 is still accepted in both directions.
  const std::vector<Case> cases = {
      {"click tabs#1", "top", {"tabs"}, 1, {}, {}},
      {"expect LobbyScreen/chat/tabs#3 shown == true", "LobbyScreen", {"chat", "tabs"}, 3, {}, {}},
      {"click view@-40,25", "top", {"view"}, {}, TestOffset{-40, 25}, {}},
      {"rclick view#2@3,-7", "top", {"view"}, 2, TestOffset{3, -7}, {}},
      {"dclick top/view@0,0", "top", {"view"}, {}, TestOffset{0, 0}, {}},
      {"hover S/a/b@-10000,10000", "S", {"a", "b"}, {}, TestOffset{-10000, 10000}, {}},
      {"drag grid#4@5,5 grid@-5,-5", "top", {"grid"}, 4, TestOffset{5, 5}, TestOffset{-5, -5}},
  };
  for (const Case& c : cases) {
    const TestCommand command = ParseOne(c.line);
    EXPECT_EQ(command.target.screen, c.screen) << c.line;
    EXPECT_EQ(command.target.path, c.path) << c.line;
    EXPECT_EQ(command.target.item, c.item) << c.line;
    EXPECT_EQ(command.target.offset, c.offset) << c.line;
    EXPECT_EQ(command.target2.offset, c.endOffset) << c.line;
  }
}

TEST(TestScript, ReadsComparisonsWithTheirPropertyOperatorAndValue) {
  struct Case {
    std::string line;
    K kind;
    std::string property;
    // Taken out of the brackets: item[3].value becomes the property "item.value" with index 3. A
    // property without brackets has no index.
    std::optional<int32_t> index;
    std::string op;
    TestValue::Kind value;
    // The text, number and boolean columns are compared in every row, so those that the value's
    // kind does not use must keep their defaults of "", 0 and false.
    std::string text;
    int64_t number;
    bool boolean;
  };
  // The kind of the value follows from how it is written: quotes give a string, digits an integer,
  // and true or false a boolean. The trailing 500 in the wait row is a limit and must not end up
  // in the value.
  const std::vector<Case> cases = {
      {"expect loginbutton enabled == false",
       K::Expect,
       "enabled",
       {},
       "==",
       TestValue::Kind::Bool,
       "",
       0,
       false},
      {"expect nicklist items == 2", K::Expect, "items", {}, "==", TestValue::Kind::Int, "", 2, false},
      {R"(expect nicklist item[0].text == "Alpha1")", K::Expect, "item.text", 0,
       "==", TestValue::Kind::String, "Alpha1", 0, false},
      {R"(wait welcometext text ~ "Alpha1")",
       K::Wait,
       "text",
       {},
       "~",
       TestValue::Kind::String,
       "Alpha1",
       0,
       false},
      {R"(expect x hint !~ "secret")",
       K::Expect,
       "hint",
       {},
       "!~",
       TestValue::Kind::String,
       "secret",
       0,
       false},
      {"expect bar value >= -1", K::Expect, "value", {}, ">=", TestValue::Kind::Int, "", -1, false},
      {"wait grid item[3].value <= 9 500", K::Wait, "item.value", 3, "<=", TestValue::Kind::Int, "", 9,
       false},
      {"expect menublock shown != true", K::Expect, "shown", {}, "!=", TestValue::Kind::Bool, "", 0, true},
      {"expect grid item[0].enabled == false", K::Expect, "item.enabled", 0, "==", TestValue::Kind::Bool, "",
       0, false},
  };
  for (const Case& c : cases) {
    const TestCommand command = ParseOne(c.line);
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.property, c.property) << c.line;
    EXPECT_EQ(command.propertyIndex, c.index) << c.line;
    EXPECT_EQ(command.op, c.op) << c.line;
    EXPECT_EQ(command.value.kind, c.value) << c.line;
    EXPECT_EQ(command.value.text, c.text) << c.line;
    EXPECT_EQ(command.value.number, c.number) << c.line;
    EXPECT_EQ(command.value.boolean, c.boolean) << c.line;
  }
}

TEST(TestScript, ReadsKeyCombinationsByEngineNameOrShortName) {
  // Every argument is one key press, with its modifiers joined by +. The engine name KEY_A and a
  // short name such as tab are both accepted.
  const TestCommand command = ParseOne("key ctrl+KEY_A shift+tab return ctrl+shift+KEY_END");
  ASSERT_EQ(command.keys.size(), 4u);
  EXPECT_EQ(command.keys[0].code, kKeyA);
  EXPECT_TRUE(command.keys[0].ctrl);
  EXPECT_FALSE(command.keys[0].shift);
  EXPECT_EQ(command.keys[1].code, kKeyTab);
  EXPECT_TRUE(command.keys[1].shift);
  EXPECT_EQ(command.keys[2].code, kKeyReturn);
  // The keys before and after this one have modifiers, so the check shows that they do not carry
  // over from one argument to the next.
  EXPECT_FALSE(command.keys[2].ctrl || command.keys[2].shift);
  EXPECT_EQ(command.keys[3].code, kKeyEnd);
  EXPECT_TRUE(command.keys[3].ctrl && command.keys[3].shift);
}

TEST(TestScript, NumbersLinesPastCommentsAndBlankLinesAndShowsTypedTextByLengthOnly) {
  std::string error;
  const std::optional<TestScript> script = TestScript::Parse(
      "# log in\n\n  wait_top LoginScreen   \r\n\ttype \"Pa55-fixture\"\nclick loginbutton # go\nexit 0",
      error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->Commands().size(), 4u);
  EXPECT_EQ(script->Commands()[0].line, 3);
  // The shown text has lost the spaces around the command and the carriage return.
  EXPECT_EQ(script->Commands()[0].shown, "wait_top LoginScreen");
  EXPECT_EQ(script->Commands()[1].line, 4);
  // The typed string has 12 characters, and just that length may appear, so a password typed by a
  // script stays out of the shown text.
  EXPECT_EQ(script->Commands()[1].shown, "type <12 characters>");
  EXPECT_EQ(script->Commands()[2].line, 5);
  // A trailing comment has no effect on the command but stays in the shown text.
  EXPECT_EQ(script->Commands()[2].shown, "click loginbutton # go");
  EXPECT_EQ(script->Commands()[3].line, 6);
}

TEST(TestScript, ReadsBattleCellsOfTheMapAndTheMiniMap) {
  using P = TestBattlePoint;
  struct Case {
    std::string line;
    std::string screen;
    TestBattlePoint point;
    std::optional<TestOffset> offset;
  };
  // A second @ after the cell starts a pixel offset, so @cell:7,4@0,-10 is cell 7,4 moved by
  // 0,-10. The highest coordinate accepted is 32767; the refusal table below holds 32768.
  const std::vector<Case> cases = {
      {"click GameScreen/@cell:7,4", "GameScreen", {P::Kind::Cell, 7, 4}, {}},
      {"hover @cell:0,0", "top", {P::Kind::Cell, 0, 0}, {}},
      {"rclick GameScreen/@cell:7,4@0,-10", "GameScreen", {P::Kind::Cell, 7, 4}, TestOffset{0, -10}},
      {"dclick top/@minimap:32767,0", "top", {P::Kind::Minimap, 32767, 0}, {}},
  };
  for (const Case& c : cases) {
    const TestCommand command = ParseOne(c.line);
    EXPECT_EQ(command.target.screen, c.screen) << c.line;
    // A battle point takes the place of the component path, so the path stays empty.
    EXPECT_TRUE(command.target.path.empty()) << c.line;
    EXPECT_EQ(command.target.battlePoint, std::optional<TestBattlePoint>(c.point)) << c.line;
    EXPECT_EQ(command.target.offset, c.offset) << c.line;
    // The battle flag stands for the @battle target of expect and wait, not for a cell on the map.
    EXPECT_FALSE(command.target.battle) << c.line;
  }
  // Each end of a drag is parsed into its own target with its own battle point.
  const TestCommand drag = ParseOne("drag GameScreen/@minimap:10,10 GameScreen/@minimap:11,10");
  EXPECT_EQ(drag.kind, K::Drag);
  EXPECT_EQ(drag.target.battlePoint, std::optional<TestBattlePoint>(P{P::Kind::Minimap, 10, 10}));
  EXPECT_EQ(drag.target2.battlePoint, std::optional<TestBattlePoint>(P{P::Kind::Minimap, 11, 10}));
  // An offset on a component is still an offset.
  const TestCommand click = ParseOne("click view@3,4");
  EXPECT_FALSE(click.target.battlePoint);
  EXPECT_EQ(click.target.offset, std::optional<TestOffset>(TestOffset{3, 4}));
}

TEST(TestScript, ReadsBattlePropertiesWithTheirIds) {
  struct Case {
    std::string line;
    std::string property;
    // Needs 64 bits: the id 9000000000 in the table does not fit into an int32_t.
    std::optional<int64_t> id;
    TestValue::Kind value;
  };
  // The kind column follows the property, since each battle property is compared with one kind of
  // value: cells such as "17,16" are strings, for example. The line_markup row also shows that a #
  // inside quotes does not start a comment, because the string would otherwise be unterminated and
  // the line refused.
  const std::vector<Case> cases = {
      {"wait @battle running == true", "running", {}, TestValue::Kind::Bool},
      {"expect @battle units == 2", "units", {}, TestValue::Kind::Int},
      {"expect @battle unit[7701].cell == \"17,16\"", "unit.cell", 7701, TestValue::Kind::String},
      {"expect @battle unit[8801].hp >= 1", "unit.hp", 8801, TestValue::Kind::Int},
      {"expect @battle unit[9000000000].move == 3", "unit.move", 9000000000, TestValue::Kind::Int},
      {"expect @battle unit[7701].common == 5", "unit.common", 7701, TestValue::Kind::Int},
      {"expect @battle check_value == 1", "check_value", {}, TestValue::Kind::Int},
      {"expect @battle map_crc == 1", "map_crc", {}, TestValue::Kind::Int},
      {"expect @battle selected == 7701", "selected", {}, TestValue::Kind::Int},
      {"expect @battle mode == 0", "mode", {}, TestValue::Kind::Int},
      {"expect @battle proto == 0", "proto", {}, TestValue::Kind::Int},
      {"expect @battle hover == \"1,2\"", "hover", {}, TestValue::Kind::String},
      {"expect @battle turn == 77", "turn", {}, TestValue::Kind::Int},
      {"expect @battle route_valid == false", "route_valid", {}, TestValue::Kind::Bool},
      {"expect @battle cursor == 3", "cursor", {}, TestValue::Kind::Int},
      {"expect @battle hint ~ \"x\"", "hint", {}, TestValue::Kind::String},
      {"wait @battle view_offset != \"0,0\" 5000", "view_offset", {}, TestValue::Kind::String},
      {"expect @battle queue == 0", "queue", {}, TestValue::Kind::Int},
      {"expect @battle trap[12].cell == \"3,4\"", "trap.cell", 12, TestValue::Kind::String},
      {"expect @battle item[0].state == 1", "item.state", 0, TestValue::Kind::Int},
      {"expect @battle rest_ms <= 1200000", "rest_ms", {}, TestValue::Kind::Int},
      {"expect @battle turn_line ~ \"Alpha1\"", "turn_line", {}, TestValue::Kind::String},
      {"expect @battle player_line[1] ~ \"Enemy9\"", "player_line", 1, TestValue::Kind::String},
      {"expect @battle line_markup[0] ~ \"#{friendunit}\"", "line_markup", 0, TestValue::Kind::String},
      {"expect @battle messages == 3", "messages", {}, TestValue::Kind::Int},
  };
  for (const Case& c : cases) {
    const TestCommand command = ParseOne(c.line);
    EXPECT_TRUE(command.target.battle) << c.line;
    EXPECT_EQ(command.property, c.property) << c.line;
    EXPECT_EQ(command.propertyId, c.id) << c.line;
    // For @battle the number in brackets goes into propertyId, even for item[0].state, while the
    // same form on a component fills propertyIndex.
    EXPECT_FALSE(command.propertyIndex) << c.line;
    EXPECT_EQ(command.value.kind, c.value) << c.line;
  }
}

// Compares whole messages, so a change to any wording in the parser, including the hints in
// parentheses, has to be made in this table as well.
TEST(TestScript, RefusesBadLinesNamingTheLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Several rows sit just outside a limit: 65 characters for an artifact name, an offset of 10001,
  // a cell of 32768, 600001 for sleep and 256 for exit. Others have valid parts in the wrong
  // place, such as view@3,-7#2 with the item after the offset. The last row shows that length is
  // checked before the command name, as 5000 x characters would otherwise be an unknown command.
  const std::vector<Case> cases = {
      {"frames 1\nfly away", R"(line 2: unknown command "fly")"},
      {"screenshot ../escape", R"(line 1: bad artifact name "../escape")"},
      {"screenshot /tmp/x", R"(line 1: bad artifact name "/tmp/x")"},
      {"dump Login", R"(line 1: bad artifact name "Login")"},
      {"dump " + std::string(65, 'a'), "line 1: bad artifact name \"" + std::string(65, 'a') + "\""},
      {"dump \"name\"", R"(line 1: bad artifact name "name")"},
      {"click a//b", R"(line 1: bad target "a//b")"},
      {"click top/../x", R"(line 1: bad target "top/../x")"},
      {"click a#x", R"(line 1: bad item index in "a#x")"},
      {"click a#-1", R"(line 1: bad item index in "a#-1")"},
      {"click \"a\"", "line 1: a target is not quoted"},
      {"click view@3,-7#2",
       R"(line 1: bad offset in "view@3,-7#2" (name#item@dx,dy, each within 10000 pixels))"},
      {"click @10", R"(line 1: bad battle cell in "@10" (@cell:x,y or @minimap:x,y))"},
      {"click view@10", R"(line 1: bad offset in "view@10" (name#item@dx,dy, each within 10000 pixels))"},
      {"click view@+3,4", R"(line 1: bad offset in "view@+3,4" (name#item@dx,dy, each within 10000 pixels))"},
      {"click view@10001,0",
       R"(line 1: bad offset in "view@10001,0" (name#item@dx,dy, each within 10000 pixels))"},
      {"click @1,2", R"(line 1: bad battle cell in "@1,2" (@cell:x,y or @minimap:x,y))"},
      {"click @battle", "line 1: @battle only goes with expect and wait"},
      {"wheel @battle 2", "line 1: @battle only goes with expect and wait"},
      {"expect GameScreen/@cell:1,2 shown == true",
       R"(line 1: a battle cell only goes with click, rclick, dclick, hover and drag: "GameScreen/@cell:1,2")"},
      {"click GameScreen/@cell:1",
       R"(line 1: bad battle cell in "GameScreen/@cell:1" (@cell:x,y or @minimap:x,y))"},
      {"click GameScreen/@cell:-1,2",
       R"(line 1: bad battle cell in "GameScreen/@cell:-1,2" (@cell:x,y or @minimap:x,y))"},
      {"click GameScreen/@cell:32768,0",
       R"(line 1: bad battle cell in "GameScreen/@cell:32768,0" (@cell:x,y or @minimap:x,y))"},
      {"click GameScreen/@tile:1,2",
       R"(line 1: bad battle cell in "GameScreen/@tile:1,2" (@cell:x,y or @minimap:x,y))"},
      {"click GameScreen/@cell:1,2#3",
       R"(line 1: bad battle cell in "GameScreen/@cell:1,2#3" (@cell:x,y or @minimap:x,y))"},
      {"click GameScreen/a/@cell:1,2",
       R"(line 1: a battle cell follows its screen alone: "GameScreen/a/@cell:1,2")"},
      {"expect @battle colour == 1", R"(line 1: unknown battle property "colour")"},
      {"expect @battle unit.cell == \"1,1\"", R"(line 1: unknown battle property "unit.cell")"},
      {"expect @battle units[1] == 2", R"(line 1: unknown battle property "units[1]")"},
      {"expect @battle unit[x].cell == \"1\"", R"(line 1: bad id in "unit[x].cell")"},
      {"expect @battle unit[-3].hp == 1", R"(line 1: bad id in "unit[-3].hp")"},
      {"expect @battle running == 1", R"(line 1: "running" is compared with a boolean)"},
      {"expect @battle hover == 3", R"(line 1: "hover" is compared with a string)"},
      {"expect a running == true", R"(line 1: unknown property "running")"},
      {"expect view@1,2 shown == true",
       R"(line 1: an offset only goes with click, rclick, dclick, hover and drag: "view@1,2")"},
      {"wheel view@1,2 3",
       R"(line 1: an offset only goes with click, rclick, dclick, hover and drag: "view@1,2")"},
      {"wait_top Login/Screen", R"(line 1: bad screen name "Login/Screen")"},
      {"expect a colour == 1", R"(line 1: unknown property "colour")"},
      {"expect a item[x].text == \"1\"", R"(line 1: bad item index in "item[x].text")"},
      {"expect a text = \"1\"", R"(line 1: unknown operator "=")"},
      {"expect a text ~ 5", R"(line 1: "~" needs a string)"},
      {"expect a items >= \"5\"", R"(line 1: ">=" needs an integer)"},
      {"expect a enabled == 1", R"(line 1: "enabled" is compared with a boolean)"},
      {"expect a text == yes", R"(line 1: bad value "yes")"},
      {"type \"open", "line 1: unterminated string"},
      {"type \"a\\tb\"", "line 1: unknown escape \\t"},
      {"type tester01", "line 1: expected a quoted string"},
      {"type \"a\"b", "line 1: text after a closing quote"},
      {"key ctrl+nokey", R"(line 1: unknown key "ctrl+nokey")"},
      {"frames 0", R"(line 1: bad number "0" (1 to 100000))"},
      {"sleep 600001", R"(line 1: bad number "600001" (0 to 600000))"},
      {"exit 256", R"(line 1: bad number "256" (0 to 255))"},
      {"wheel chat 0", "line 1: a wheel step of 0"},
      {"drag a", "line 1: drag takes 2 arguments"},
      {"exit 1 2", "line 1: exit takes 0 to 1 arguments"},
      {"note \"\xC3\"", "line 1: the line is not UTF-8"},
      {"frames 1\n" + std::string(5000, 'x'), "line 2: the line is longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by an earlier row cannot satisfy this one.
    std::string error;
    // One bad line refuses the whole script: "frames 1" before "fly away" is valid, yet no script
    // is returned.
    EXPECT_FALSE(TestScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(TestScript, RefusesAnUnreadableFileAndAnOversizedScript) {
  std::string error;
  EXPECT_FALSE(TestScript::Load("tests/client/app/no-such-script.txt", error));
  // No line was read, so the message carries the number 0.
  EXPECT_EQ(error, R"(line 0: cannot read "tests/client/app/no-such-script.txt")");
  // One byte over the limit. The text is nothing but newlines, so no line in it comes near the
  // 4096-byte limit for a single line and the total size is what gets refused.
  EXPECT_FALSE(TestScript::Parse(std::string(TestScript::kMaxBytes + 1, '\n'), error));
  EXPECT_EQ(error, "line 0: the script is longer than 1048576 bytes");
}

}  // namespace
}  // namespace qlx::test::test_script_test
