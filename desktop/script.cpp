/*
 * Turns script text into a list of typed commands, giving up on the whole text at the first bad
 * line. Each line has its comment cut off and is split at white space, and its first word then
 * picks the table row that says which arguments must follow. Counts and ranges are checked here,
 * so whoever plays a command can index its required numbers without checking again.
 */
#include "desktop/script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace zk::desktop {
namespace {

using Kind = ScriptCommand::Kind;

struct Shape {
  const char* word;
  Kind kind;
  int numbers;  // how many numbers follow
  bool text;    // a name follows (before any numbers)
  // Numbers that may be left out: after "until-screen NAME" the command's numbers stay empty, and
  // the player has to supply the default.
  int optional_numbers = 0;
};

constexpr Shape kShapes[] = {
    {"wait", Kind::kWait, 1, false},
    {"frames", Kind::kFrames, 1, false},
    {"until-screen", Kind::kUntilScreen, 0, true, 1},
    {"tap", Kind::kTap, 2, false},
    {"down", Kind::kDown, 2, false},
    {"move", Kind::kMove, 2, false},
    {"up", Kind::kUp, 2, false},
    {"drag", Kind::kDrag, 5, false},
    {"background", Kind::kBackground, 0, false},
    {"foreground", Kind::kForeground, 0, false},
    {"shot", Kind::kShot, 0, true},
    {"dump", Kind::kDump, 0, true},
};

// The whole word must be one finite number: "3s" stops before the end and "1e999" overflows to
// infinity, so both fail and leave *out untouched.
bool ParseNumber(const std::string& word, double* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool Fail(ScriptError* error, int line, std::string message) {
  if (error) *error = {line, std::move(message)};
  return false;
}

bool ParseLine(const std::string& raw, int line, Script& script, ScriptError* error) {
  std::string text = raw.substr(0, raw.find('#'));
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return true;

  // Handled ahead of the table, whose rows can describe names and numbers but not a fixed word as
  // argument.
  if (words[0] == "key") {
    if (words.size() != 2 || words[1] != "back") return Fail(error, line, "expected: key back");
    script.commands.push_back({Kind::kKeyBack, line, {}, {}});
    return true;
  }
  for (const Shape& shape : kShapes) {
    if (words[0] != shape.word) continue;
    ScriptCommand cmd{shape.kind, line, {}, {}};
    size_t next = 1;
    if (shape.text) {
      if (words.size() < 2) return Fail(error, line, std::string(shape.word) + ": missing name");
      cmd.text = words[next++];
    }
    const size_t given = words.size() - next;
    const size_t min = static_cast<size_t>(shape.numbers);
    const size_t max = min + static_cast<size_t>(shape.optional_numbers);
    if (given < min || given > max) {
      return Fail(error, line, std::string(shape.word) + ": wrong number of arguments");
    }
    for (; next < words.size(); ++next) {
      double v = 0;
      if (!ParseNumber(words[next], &v)) {
        return Fail(error, line, std::string(shape.word) + ": not a number: " + words[next]);
      }
      if (v < 0 && (shape.kind == Kind::kWait || shape.kind == Kind::kFrames ||
                    shape.kind == Kind::kUntilScreen || shape.kind == Kind::kDrag)) {
        // Drag coordinates may be negative; only its last number is a time. In "drag -5 0 10 0 1"
        // the time is words[5], so the -5 in words[1] passes.
        if (shape.kind != Kind::kDrag || next == words.size() - 1) {
          return Fail(error, line, std::string(shape.word) + ": negative time");
        }
      }
      const bool is_time = shape.kind == Kind::kWait || shape.kind == Kind::kUntilScreen ||
                           (shape.kind == Kind::kDrag && next == words.size() - 1);
      if (is_time && v > kMaxScriptSeconds) {
        return Fail(error, line,
                    std::string(shape.word) + ": more than " +
                        std::to_string(static_cast<long>(kMaxScriptSeconds)) + " seconds");
      }
      // The limit, 5184000, also keeps the count within the int it is cast to when played.
      if (shape.kind == Kind::kFrames && v > kMaxScriptFrames) {
        return Fail(error, line,
                    "frames: more than " + std::to_string(static_cast<long>(kMaxScriptFrames)));
      }
      cmd.numbers.push_back(v);
    }
    if (shape.kind == Kind::kFrames && cmd.numbers[0] != std::floor(cmd.numbers[0])) {
      return Fail(error, line, "frames: not a whole number");
    }
    script.commands.push_back(std::move(cmd));
    return true;
  }
  return Fail(error, line, "unknown command: " + words[0]);
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, ScriptError* error) {
  Script script;
  std::istringstream in(text);
  int line = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Blank and comment lines count too, so an error names the line as an editor shows it.
    ++line;
    if (!ParseLine(raw, line, script, error)) return std::nullopt;
  }
  return script;
}

}  // namespace zk::desktop
