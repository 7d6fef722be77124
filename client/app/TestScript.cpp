/*
 * Turns the text of a test script into a list of commands, or into a single error that names the
 * line at fault. Load gathers the bytes of a file and passes them to Parse, which goes line by
 * line: it checks size and encoding, splits the line into tokens, finds the command by its first
 * token in a table and lets that entry's parser fill a TestCommand from the rest. The entry
 * parsers share helpers for numbers, strings, targets, properties and keys. A refusal travels up
 * with a reason, to which Parse adds the line number, and the first one ends the parse, so a
 * script is taken whole or not at all.
 */
#include "client/app/TestScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>

#include "engine/core/text/TextConversion.h"
#include "engine/core/window/KeyCodes.h"
#include "platform/FileHandle.h"

namespace qlx {

namespace {

// Counted in bytes; the allowed characters are all ASCII, so bytes and characters agree.
constexpr size_t kMaxNameLength = 64;
// Ten minutes; the ceiling for sleep, timeout and the optional wait times.
constexpr int64_t kMaxMs = 600000;
// Bounds both "#item" in a target and "item[i]" in a property, so the casts to int32_t lose
// nothing.
constexpr int32_t kMaxItem = 100000;
// Applies to each axis in both directions, from -10000 to 10000.
constexpr int64_t kMaxOffset = 10000;

// One argument as written: a bare word or a quoted string (unescaped).
struct Token {
  std::string text;
  // Keeps "5" and "true" in quotes apart from the bare number and boolean, and lets an empty
  // string count as an argument.
  bool quoted = false;
};

// The '\r' is blank because Parse splits at '\n' only, so a line with a CRLF ending still carries
// it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into tokens; a bare token that starts with "#" begins a comment.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& reason) {
  size_t at = 0;
  while (at < line.size()) {
    if (IsBlank(line[at])) {
      ++at;
      continue;
    }
    // Reached only where a token would begin, so "list#3" keeps its "#" while the rest of "click
    // ok # go" is dropped. Tokens already found stay.
    if (line[at] == '#') return true;
    Token token;
    if (line[at] == '"') {
      token.quoted = true;
      ++at;
      bool closed = false;
      while (at < line.size()) {
        // The index is past the character once it is read, so after the closing quote it stands on
        // what follows, which the check after the loop needs.
        const char c = line[at++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          token.text += c;
          continue;
        }
        // A backslash at the very end of the line leaves the string open and is reported as
        // unterminated.
        if (at >= line.size()) break;
        const char e = line[at++];
        if (e == '"' || e == '\\') {
          token.text += e;
        } else if (e == 'n') {
          // The escape is the one way to put a line break into a string, since a real one ends the
          // script line.
          token.text += '\n';
        } else {
          reason = std::string("unknown escape \\") + e;
          return false;
        }
      }
      if (!closed) {
        reason = "unterminated string";
        return false;
      }
      // Arguments must be parted by blanks: "a"b is refused rather than read as two tokens.
      if (at < line.size() && !IsBlank(line[at])) {
        reason = "text after a closing quote";
        return false;
      }
    } else {
      while (at < line.size() && !IsBlank(line[at])) {
        if (line[at] == '"') {
          reason = "quote inside a word";
          return false;
        }
        token.text += line[at++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

// A NUL is valid UTF-8 by itself, so it needs the second test to be refused.
bool IsValidUtf8(std::string_view text) {
  // A round trip keeps valid UTF-8 as it is; invalid input turns into U+FFFD.
  return WideToUtf8(Utf8ToWide(text)) == text && text.find('\0') == std::string_view::npos;
}

// The whole text must be the number: "12x" stops short of the end, and an empty text or a value
// beyond 64 bits sets an error. A leading "-" is accepted, a leading "+" or a blank is not.
std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// "@cell:x,y" or "@minimap:x,y" with cells 0..32767.
bool ParseBattlePoint(std::string_view text, TestTarget& target) {
  // Gives no reason on failure, as ParseTarget words the message, and leaves the target untouched
  // then. For "@cell:12,7" the pair is "12,7", which gives x 12 and y 7; a third number fails
  // because "7,3" is not an integer.
  constexpr std::string_view kCell = "@cell:";
  constexpr std::string_view kMinimap = "@minimap:";
  TestBattlePoint point;
  std::string_view pair;
  if (text.rfind(kCell, 0) == 0) {
    point.kind = TestBattlePoint::Kind::Cell;
    pair = text.substr(kCell.size());
  } else if (text.rfind(kMinimap, 0) == 0) {
    point.kind = TestBattlePoint::Kind::Minimap;
    pair = text.substr(kMinimap.size());
  } else {
    return false;
  }
  const size_t comma = pair.find(',');
  if (comma == std::string_view::npos) return false;
  const std::optional<int64_t> x = ParseInteger(pair.substr(0, comma));
  const std::optional<int64_t> y = ParseInteger(pair.substr(comma + 1));
  // The range is tested on the 64-bit values, before the casts below narrow them.
  if (!x || !y || *x < 0 || *y < 0 || *x > 32767 || *y > 32767) return false;
  point.x = static_cast<int32_t>(*x);
  point.y = static_cast<int32_t>(*y);
  target.battlePoint = point;
  return true;
}

// The empty test is needed because all_of holds for an empty range.
bool CharsIn(std::string_view name, bool (*allowed)(char)) {
  return !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), allowed);
}

// Changes only a to z and depends on no locale; bytes of longer UTF-8 sequences pass through as
// they are.
std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The type a property has, and so the type of value a script must compare it with.
enum class PropertyKind { Bool, Int, String };

struct PropertyInfo {
  const char* name;
  // Whether the name must come with an index or id in brackets; the parsers refuse both a missing
  // and a surplus one.
  bool indexed;
  PropertyKind kind;
};

// The size must match the number of rows: with too few, the last entries would have a null name,
// and the search compares each name with a std::string.
constexpr std::array<PropertyInfo, 16> kProperties = {{
    {"exists", false, PropertyKind::Bool},
    {"shown", false, PropertyKind::Bool},
    {"visible", false, PropertyKind::Bool},
    {"enabled", false, PropertyKind::Bool},
    {"text", false, PropertyKind::String},
    {"caption", false, PropertyKind::String},
    {"hint", false, PropertyKind::String},
    {"tag", false, PropertyKind::Int},
    {"focus", false, PropertyKind::Bool},
    {"items", false, PropertyKind::Int},
    {"selected", false, PropertyKind::Int},
    {"value", false, PropertyKind::Int},
    {"item.text", true, PropertyKind::String},
    {"item.hint", true, PropertyKind::String},
    {"item.value", true, PropertyKind::Int},
    {"item.enabled", true, PropertyKind::Bool},
}};

// The battle's properties: "name[id].rest" is listed as "name.rest", "name[i]" as "name".
constexpr auto kBattleProperties = std::to_array<PropertyInfo>({
    {"running", false, PropertyKind::Bool},       {"units", false, PropertyKind::Int},
    {"unit.cell", true, PropertyKind::String},    {"unit.hp", true, PropertyKind::Int},
    {"unit.move", true, PropertyKind::Int},       {"unit.common", true, PropertyKind::Int},
    {"check_value", false, PropertyKind::Int},    {"map_crc", false, PropertyKind::Int},
    {"selected", false, PropertyKind::Int},       {"mode", false, PropertyKind::Int},
    {"proto", false, PropertyKind::Int},          {"hover", false, PropertyKind::String},
    {"turn", false, PropertyKind::Int},           {"route_valid", false, PropertyKind::Bool},
    {"cursor", false, PropertyKind::Int},         {"hint", false, PropertyKind::String},
    {"view_offset", false, PropertyKind::String}, {"queue", false, PropertyKind::Int},
    {"trap.cell", true, PropertyKind::String},    {"item.state", true, PropertyKind::Int},
    {"rest_ms", false, PropertyKind::Int},        {"turn_line", false, PropertyKind::String},
    {"player_line", true, PropertyKind::String},  {"messages", false, PropertyKind::Int},
    {"pets", false, PropertyKind::Int},           {"busy", false, PropertyKind::Bool},
    {"since_start_ms", false, PropertyKind::Int}, {"line_markup", true, PropertyKind::String},
});

// There is no strict comparison; for integers "more than 5" is written as ">= 6".
constexpr std::array<const char*, 6> kOps = {"==", "!=", "~", "!~", ">=", "<="};

// "item[i].x" → "item.x" with i; other names as they are.
bool ParseProperty(std::string_view text, TestCommand& command, PropertyKind& kind, std::string& reason) {
  std::string name(text);
  // The 5 below is the length of "item[". For "item[3].text" the number is 3 and the name is
  // rebuilt as "item" and ".text", the form the table lists.
  if (text.rfind("item[", 0) == 0) {
    const size_t close = text.find(']');
    const std::optional<int64_t> index =
        close == std::string_view::npos ? std::nullopt : ParseInteger(text.substr(5, close - 5));
    if (!index || *index < 0 || *index > kMaxItem) {
      reason = "bad item index in \"" + name + "\"";
      return false;
    }
    command.propertyIndex = static_cast<int32_t>(*index);
    name = "item" + std::string(text.substr(close + 1));
  }
  const auto found = std::find_if(kProperties.begin(), kProperties.end(),
                                  [&](const PropertyInfo& info) { return name == info.name; });
  // Both halves are needed: "item.text" is in the table but lacks its index, and "item[0]s" is
  // rebuilt to the listed "items", which takes none.
  if (found == kProperties.end() || found->indexed != command.propertyIndex.has_value()) {
    reason = "unknown property \"" + std::string(text) + "\"";
    return false;
  }
  command.property = name;
  kind = found->kind;
  return true;
}

// "unit[7701].cell" → "unit.cell" with 7701, "player_line[2]" → "player_line" with 2.
bool ParseBattleProperty(std::string_view text, TestCommand& command, PropertyKind& kind,
                         std::string& reason) {
  // For "unit[7701].cell" the brackets are at 4 and 9, so the 4 characters from 5 on are the id,
  // and the pieces around the brackets join to "unit.cell". Unlike an item index, the id keeps 64
  // bits and has no ceiling of its own.
  std::string name(text);
  const size_t open = text.find('[');
  if (open != std::string_view::npos) {
    const size_t close = text.find(']', open);
    const std::optional<int64_t> id = close == std::string_view::npos
                                          ? std::nullopt
                                          : ParseInteger(text.substr(open + 1, close - open - 1));
    if (!id || *id < 0) {
      reason = "bad id in \"" + std::string(text) + "\"";
      return false;
    }
    command.propertyId = *id;
    name = std::string(text.substr(0, open)) + std::string(text.substr(close + 1));
  }
  const auto found = std::find_if(kBattleProperties.begin(), kBattleProperties.end(),
                                  [&](const PropertyInfo& info) { return name == info.name; });
  // Refuses "unit.cell" without an id as well as "units[3]". Only the first pair of brackets is
  // removed, so a second pair stays in the name and matches nothing.
  if (found == kBattleProperties.end() || found->indexed != command.propertyId.has_value()) {
    reason = "unknown battle property \"" + std::string(text) + "\"";
    return false;
  }
  command.property = name;
  kind = found->kind;
  return true;
}

// The form alone decides the type: anything in quotes is a string, even "5" or "true". Whether
// that type suits the property is left to ParseComparison.
bool ParseValue(const Token& token, TestValue& value, std::string& reason) {
  if (token.quoted) {
    if (!IsValidUtf8(token.text)) {
      reason = "the string is not UTF-8";
      return false;
    }
    value.kind = TestValue::Kind::String;
    value.text = token.text;
    return true;
  }
  if (token.text == "true" || token.text == "false") {
    value.kind = TestValue::Kind::Bool;
    value.boolean = token.text == "true";
    return true;
  }
  if (const std::optional<int64_t> number = ParseInteger(token.text)) {
    value.kind = TestValue::Kind::Int;
    value.number = *number;
    return true;
  }
  reason = "bad value \"" + token.text + "\"";
  return false;
}

// Modifiers are taken off the front in any order and a repeated one changes nothing:
// "ctrl+shift+a" sets both flags and leaves "a". The size tests leave a lone "ctrl+" in place, to
// be looked up as a key name.
bool ParseKey(std::string_view text, TestKey& key, std::string& reason) {
  std::string_view rest = text;
  for (;;) {
    if (rest.rfind("ctrl+", 0) == 0 && rest.size() > 5) {
      key.ctrl = true;
      rest.remove_prefix(5);
    } else if (rest.rfind("shift+", 0) == 0 && rest.size() > 6) {
      key.shift = true;
      rest.remove_prefix(6);
    } else {
      break;
    }
  }
  key.code = KeyCodeFromName(rest);
  // A code of 0 means the name was not found. The second try lets a script use the short form in
  // either case, so "f5" is looked up as "KEY_F5"; a name that already has the prefix gets no
  // second try.
  if (key.code == 0 && rest.rfind("KEY_", 0) != 0) key.code = KeyCodeFromName("KEY_" + ToUpperAscii(rest));
  if (key.code == 0) {
    reason = "unknown key \"" + std::string(text) + "\"";
    return false;
  }
  return true;
}

// A number argument within [low, high].
bool NumberArg(const Token& token, int64_t low, int64_t high, int64_t& out, std::string& reason) {
  // A quoted number counts as no number at all. Both bounds are inclusive, and the output is
  // written only on success.
  const std::optional<int64_t> number = token.quoted ? std::nullopt : ParseInteger(token.text);
  if (!number || *number < low || *number > high) {
    reason =
        "bad number \"" + token.text + "\" (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    return false;
  }
  out = *number;
  return true;
}

// Even a single word without blanks must be in quotes.
bool TextArg(const Token& token, std::string& out, std::string& reason) {
  if (!token.quoted) {
    reason = "expected a quoted string";
    return false;
  }
  if (!IsValidUtf8(token.text)) {
    reason = "the string is not UTF-8";
    return false;
  }
  out = token.text;
  return true;
}

// A target; pointer commands may give it an offset.
bool TargetArg(const Token& token, TestTarget& out, std::string& reason, bool pointer = false,
               bool comparison = false) {
  // The two flags say what the command can use: pointer admits offsets and battle cells,
  // comparison admits "@battle". With neither, as for wheel, only a plain component target passes.
  if (token.quoted) {
    reason = "a target is not quoted";
    return false;
  }
  std::optional<TestTarget> target = TestScript::ParseTarget(token.text, reason);
  // ParseTarget has already set the reason.
  if (!target) return false;
  if (target->battle && !comparison) {
    reason = "@battle only goes with expect and wait";
    return false;
  }
  if (target->battlePoint && !pointer) {
    reason = "a battle cell only goes with click, rclick, dclick, hover and drag: \"" + token.text + "\"";
    return false;
  }
  if (target->offset && !pointer) {
    reason = "an offset only goes with click, rclick, dclick, hover and drag: \"" + token.text + "\"";
    return false;
  }
  out = std::move(*target);
  return true;
}

using Tokens = std::vector<Token>;
using ArgParser = std::function<bool(const Tokens&, TestCommand&, std::string&)>;

// Parse checks the argument count against minArgs and maxArgs before it calls the parser, so a
// parser may index its first minArgs arguments without a test. Anything beyond them it must test
// for itself.
struct CommandInfo {
  const char* name;
  TestCommand::Kind kind;
  size_t minArgs;
  size_t maxArgs;
  ArgParser parse;
};

// An artifact name is a bare word that names a file in the artifacts folder.
bool ArtifactArg(const Token& token, std::string& out, std::string& reason) {
  if (token.quoted || !TestScript::IsArtifactName(token.text)) {
    reason = "bad artifact name \"" + token.text + "\"";
    return false;
  }
  out = token.text;
  return true;
}

// A missing argument is a success and leaves the command's time at its default. The lowest time is
// 1, so a script cannot write a wait of 0.
bool OptionalMs(const Tokens& args, size_t index, TestCommand& command, std::string& reason) {
  if (args.size() <= index) return true;
  int64_t ms = 0;
  if (!NumberArg(args[index], 1, kMaxMs, ms, reason)) return false;
  command.ms = ms;
  return true;
}

// The arguments are target, property, operator and value. The target must be parsed first, because
// its battle flag picks the property table, and the type check comes last, because it needs both
// the property and the value.
bool ParseComparison(const Tokens& args, TestCommand& command, std::string& reason) {
  if (!TargetArg(args[0], command.target, reason, false, true)) return false;
  PropertyKind kind = PropertyKind::Bool;
  const bool known = command.target.battle ? ParseBattleProperty(args[1].text, command, kind, reason)
                                           : ParseProperty(args[1].text, command, kind, reason);
  if (!known) return false;
  command.op = args[2].text;
  if (std::find(kOps.begin(), kOps.end(), command.op) == kOps.end()) {
    reason = "unknown operator \"" + command.op + "\"";
    return false;
  }
  if (!ParseValue(args[3], command.value, reason)) return false;
  // This looks at the written value only; together with the type check at the end it also limits
  // the property to a string one.
  const bool contains = command.op == "~" || command.op == "!~";
  if (contains && command.value.kind != TestValue::Kind::String) {
    reason = "\"" + command.op + "\" needs a string";
    return false;
  }
  // Likewise for order: text >= 5 gets past this test, as 5 is an integer, and is refused below
  // because the property is a string.
  if ((command.op == ">=" || command.op == "<=") && command.value.kind != TestValue::Kind::Int) {
    reason = "\"" + command.op + "\" needs an integer";
    return false;
  }
  // Maps the property's type to the value's, which must then be equal, with no conversion: tag ==
  // "5" is refused because tag takes a number.
  const TestValue::Kind wanted = kind == PropertyKind::Bool  ? TestValue::Kind::Bool
                                 : kind == PropertyKind::Int ? TestValue::Kind::Int
                                                             : TestValue::Kind::String;
  if (command.value.kind != wanted) {
    reason = "\"" + args[1].text + "\" is compared with a " +
             (wanted == TestValue::Kind::Bool  ? "boolean"
              : wanted == TestValue::Kind::Int ? "number"
                                               : "string");
    return false;
  }
  return true;
}

// Built on the first call and kept, since entries holding a std::function cannot be constants like
// the tables above.
const std::vector<CommandInfo>& CommandTable() {
  using K = TestCommand::Kind;
  static const std::vector<CommandInfo> kTable = {
      {"wait_top", K::WaitTop, 1, 2,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         // Takes a bare screen name, not a target: a "/", "#" or "@" is not among the allowed
         // characters.
         if (a[0].quoted || !TestScript::IsComponentName(a[0].text)) {
           r = "bad screen name \"" + a[0].text + "\"";
           return false;
         }
         c.screen = a[0].text;
         return OptionalMs(a, 1, c, r);
       }},
      {"expect", K::Expect, 4, 4, ParseComparison},
      {"wait", K::Wait, 4, 5,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         // The first four arguments are those of expect; the time, if given, is the fifth.
         return ParseComparison(a, c, r) && OptionalMs(a, 4, c, r);
       }},
      {"click", K::Click, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return TargetArg(a[0], c.target, r, true); }},
      {"rclick", K::RightClick, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return TargetArg(a[0], c.target, r, true); }},
      {"dclick", K::DoubleClick, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return TargetArg(a[0], c.target, r, true); }},
      {"hover", K::Hover, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return TargetArg(a[0], c.target, r, true); }},
      {"drag", K::Drag, 2, 2,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         return TargetArg(a[0], c.target, r, true) && TargetArg(a[1], c.target2, r, true);
       }},
      {"wheel", K::Wheel, 2, 2,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         // The range lets 0 through, so a step of 0 is refused on its own below, with its own
         // reason.
         if (!TargetArg(a[0], c.target, r) || !NumberArg(a[1], -100, 100, c.number, r)) return false;
         if (c.number == 0) r = "a wheel step of 0";
         return c.number != 0;
       }},
      {"type", K::Type, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return TextArg(a[0], c.text, r); }},
      {"key", K::Key, 1, 32,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         // Each argument is one key with its modifiers, kept in the order written; one bad key
         // refuses the whole command.
         for (const Token& token : a) {
           TestKey key;
           if (token.quoted || !ParseKey(token.text, key, r)) {
             // ParseKey is not called for a quoted token, so the reason has to be set here.
             if (token.quoted) r = "a key is not quoted";
             return false;
           }
           c.keys.push_back(key);
         }
         return true;
       }},
      {"frames", K::Frames, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         return NumberArg(a[0], 1, 100000, c.number, r);
       }},
      {"sleep", K::Sleep, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         // Unlike the other times, a sleep may be 0.
         return NumberArg(a[0], 0, kMaxMs, c.number, r);
       }},
      {"screenshot", K::Screenshot, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return ArtifactArg(a[0], c.text, r); }},
      {"look", K::Look, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         // These two words are matched before artifact names, so look cannot write an artifact
         // called "on" or "off", though screenshot and dump can.
         if (!a[0].quoted && (a[0].text == "off" || a[0].text == "on")) {
           c.number = a[0].text == "off" ? TestCommand::kLookOff : TestCommand::kLookOn;
           return true;
         }
         c.number = TestCommand::kLookNow;
         return ArtifactArg(a[0], c.text, r);
       }},
      {"dump", K::Dump, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return ArtifactArg(a[0], c.text, r); }},
      {"wait_log", K::WaitLog, 1, 2,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         return TextArg(a[0], c.text, r) && OptionalMs(a, 1, c, r);
       }},
      {"expect_log", K::ExpectLog, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return TextArg(a[0], c.text, r); }},
      {"expect_no_log", K::ExpectNoLog, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return TextArg(a[0], c.text, r); }},
      {"timeout", K::Timeout, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         return NumberArg(a[0], 1, kMaxMs, c.number, r);
       }},
      {"note", K::Note, 1, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) { return TextArg(a[0], c.text, r); }},
      {"exit", K::Exit, 0, 1,
       [](const Tokens& a, TestCommand& c, std::string& r) {
         // Without an argument the number stays at its default.
         return a.empty() || NumberArg(a[0], 0, 255, c.number, r);
       }},
  };
  return kTable;
}

// The line as the transcript shows it: `type` by the length of its text only.
std::string ShownLine(const CommandInfo& info, std::string_view line, const TestCommand& command) {
  // Must return before the raw line is used, or the typed text would reach the transcript: type
  // "abc" is shown as type <3 characters>. The length is that of the wide string, not of the UTF-8
  // bytes.
  if (command.kind == TestCommand::Kind::Type) {
    return std::string(info.name) + " <" + std::to_string(Utf8ToWide(command.text).size()) + " characters>";
  }
  size_t begin = 0;
  size_t end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  // Only the outer blanks go; quotes, escapes and a trailing comment stay as written.
  return std::string(line.substr(begin, end - begin));
}

}  // namespace

// Lower case letters, digits, "_" and "-" only: without a dot or a slash the name can hold neither
// an extension nor a folder.
bool TestScript::IsArtifactName(std::string_view name) {
  return CharsIn(
      name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; });
}

// The dot test also refuses an empty name, as nothing is found in it. The separators "/", "#" and
// "@" are left out of the allowed set because ParseTarget splits on them.
bool TestScript::IsComponentName(std::string_view name) {
  // "." and ".." would read as folders.
  if (name.find_first_not_of('.') == std::string_view::npos) return false;
  return CharsIn(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '*';
  });
}

// Works from the back to the front: offset, item, battle cell, then the names between slashes.
// "shop/list#3@5,-2" gives the offset 5,-2, then item 3, then the screen "shop" with the path
// "list". The full text is kept for the messages, since the rest shrinks on the way.
std::optional<TestTarget> TestScript::ParseTarget(std::string_view text, std::string& reason) {
  TestTarget target;
  target.text = std::string(text);
  if (text == "@battle") {
    target.battle = true;
    return target;
  }
  std::string_view rest = text;
  // The offset comes last: "name#item@dx,dy"; an "@" that begins a segment names a battle cell.
  const size_t at = rest.rfind('@');
  // In "arena/@cell:3,4" the "@" follows a slash and is left for the battle cell step. In
  // "@cell:3,4@1,1" the last "@" follows a digit, so 1,1 is the offset of that cell.
  if (at != std::string_view::npos && at != 0 && rest[at - 1] != '/') {
    const std::string_view pair = rest.substr(at + 1);
    const size_t comma = pair.find(',');
    const std::optional<int64_t> dx =
        comma == std::string_view::npos ? std::nullopt : ParseInteger(pair.substr(0, comma));
    const std::optional<int64_t> dy =
        comma == std::string_view::npos ? std::nullopt : ParseInteger(pair.substr(comma + 1));
    // A missing comma leaves both values empty and ends here too.
    if (!dx || !dy || *dx < -kMaxOffset || *dx > kMaxOffset || *dy < -kMaxOffset || *dy > kMaxOffset) {
      reason = "bad offset in \"" + target.text + "\" (name#item@dx,dy, each within " +
               std::to_string(kMaxOffset) + " pixels)";
      return std::nullopt;
    }
    target.offset = TestOffset{static_cast<int32_t>(*dx), static_cast<int32_t>(*dy)};
    rest = rest.substr(0, at);
  }
  const size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    // All that follows the first "#" must be the number, so an item can stand only on the last
    // name: "list#3/ok" fails on "3/ok".
    const std::optional<int64_t> item = ParseInteger(rest.substr(hash + 1));
    if (!item || *item < 0 || *item > kMaxItem) {
      reason = "bad item index in \"" + target.text + "\"";
      return std::nullopt;
    }
    target.item = static_cast<int32_t>(*item);
    rest = rest.substr(0, hash);
  }
  std::vector<std::string> parts;
  // "…/@cell:x,y" or "…/@minimap:x,y" as the last segment.
  const size_t slashBefore = rest.rfind('/');
  const size_t segment = slashBefore == std::string_view::npos ? 0 : slashBefore + 1;
  // The size test covers a target that ends in a slash, where the segment starts past the last
  // character; the empty name is then refused below.
  if (segment < rest.size() && rest[segment] == '@') {
    // An item was cut off earlier, so "@cell:1,2#3" has to be refused by its flag.
    if (target.item || !ParseBattlePoint(rest.substr(segment), target)) {
      reason = "bad battle cell in \"" + target.text + "\" (@cell:x,y or @minimap:x,y)";
      return std::nullopt;
    }
    // Drops the slash along with the segment: for "arena/@cell:3,4" the segment starts at 6 and
    // the first 5 characters remain. A cell with no screen before it belongs to the top one.
    rest = rest.substr(0, segment == 0 ? 0 : segment - 1);
    if (rest.empty()) rest = "top";
  }
  // Empty pieces are kept on purpose, so that "a//b" or an empty target fails the name check
  // instead of being read as something shorter.
  size_t start = 0;
  for (;;) {
    const size_t slash = rest.find('/', start);
    parts.emplace_back(
        rest.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  for (const std::string& part : parts) {
    if (!IsComponentName(part)) {
      reason = "bad target \"" + target.text + "\"";
      return std::nullopt;
    }
  }
  // A battle cell belongs to a screen, never to a component.
  if (target.battlePoint && parts.size() != 1) {
    reason = "a battle cell follows its screen alone: \"" + target.text + "\"";
    return std::nullopt;
  }
  // A bare name stands for a component of the top screen (a battle cell: of that screen).
  if (parts.size() == 1 && !target.battlePoint) parts.insert(parts.begin(), "top");
  // Counted after "top" may have been added: one screen and up to 16 names below it.
  if (parts.size() > 17) {
    reason = "bad target \"" + target.text + "\"";
    return std::nullopt;
  }
  // At this point the path is empty only for a battle cell, because a lone name has been given its
  // screen above.
  target.screen = parts.front();
  target.path.assign(parts.begin() + 1, parts.end());
  return target;
}

std::optional<TestScript> TestScript::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "line 0: the script is longer than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  TestScript script;
  int32_t number = 0;
  size_t start = 0;
  // The "<=" gives an empty text one blank line and a text ending in a line break a last empty
  // one. On the last line find returns npos, so end becomes the size and one of the two breaks
  // below leaves the loop.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    ++number;
    start = end + 1;
    const auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(number) + ": " + reason;
      return std::nullopt;
    };
    if (line.size() > kMaxLineBytes)
      return fail("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
    // Checked for each line rather than for the whole text, so that the error can name the line.
    if (!IsValidUtf8(line)) return fail("the line is not UTF-8");
    std::vector<Token> tokens;
    std::string reason;
    if (!Tokenize(line, tokens, reason)) return fail(reason);
    if (tokens.empty()) {
      // Blank and comment lines count in the numbering but add no command. The end test is
      // repeated here because continue skips the one at the bottom.
      if (end == text.size()) break;
      continue;
    }
    if (tokens[0].quoted) return fail("a command is not quoted");
    const auto& table = CommandTable();
    const auto info = std::find_if(table.begin(), table.end(),
                                   [&](const CommandInfo& entry) { return tokens[0].text == entry.name; });
    if (info == table.end()) return fail("unknown command \"" + tokens[0].text + "\"");
    const Tokens args(tokens.begin() + 1, tokens.end());
    // Must come before the entry's parser runs, which reads its required arguments without
    // checking that they exist.
    if (args.size() < info->minArgs || args.size() > info->maxArgs) {
      return fail(std::string(info->name) + " takes " + std::to_string(info->minArgs) +
                  (info->maxArgs != info->minArgs ? " to " + std::to_string(info->maxArgs) : std::string()) +
                  " arguments");
    }
    TestCommand command;
    command.kind = info->kind;
    command.line = number;
    if (!info->parse(args, command, reason)) return fail(reason);
    // Needs the parsed command, since the shown form of type is made from its text.
    command.shown = ShownLine(*info, line, command);
    script.commands_.push_back(std::move(command));
    if (end == text.size()) break;
  }
  return script;
}

std::optional<TestScript> TestScript::Load(const std::string& path, std::string& error) {
  std::string bytes;
  platform::FileHandle file;
  if (!file.Open(path, platform::FileOpenMode::ReadExisting)) {
    error = "line 0: cannot read \"" + path + "\"";
    return std::nullopt;
  }
  char buffer[8192];
  // A read may return less than the buffer holds; only 0 ends the file and a negative count is a
  // failure. The text held goes past kMaxBytes by at most one buffer of 8192 bytes.
  for (;;) {
    const int64_t read = file.Read(buffer, sizeof(buffer));
    if (read < 0) {
      error = "line 0: cannot read \"" + path + "\"";
      return std::nullopt;
    }
    if (read == 0) break;
    bytes.append(buffer, static_cast<size_t>(read));
    if (bytes.size() > kMaxBytes) break;  // Parse refuses it
  }
  return Parse(bytes, error);
}

}  // namespace qlx
