/*
 * Turns script text into a list of commands, line by line, and stops at the first line that cannot
 * be parsed. ParseScript cuts each line at '#' and at a trailing carriage return, then hands it to
 * a LineParser. The LineParser splits the line into blank-separated word views and fills one
 * ScriptCommand according to the verb in the first word. The views point into the script text and
 * last only while the line is parsed, so each command copies the names and texts it keeps.
 */
#include "session/script.h"

#include <map>

#include "platform/ui/convert.h"
#include "platform/ui/format.h"
#include "session/key_names.h"

namespace session {

namespace {

// The largest repeat count a script may ask for: long runs, but none that never ends.
constexpr long long kMaxCount = 100'000'000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits on spaces and tabs only. Runs of blanks give no empty words, and each word is a view into
// line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Button names are matched with case, in lower case only.
std::optional<ui::MouseButton> ParseButton(std::string_view word) {
  if (word == "left") return ui::MouseButton::Left;
  if (word == "right") return ui::MouseButton::Right;
  if (word == "middle") return ui::MouseButton::Middle;
  return std::nullopt;
}

ui::ShiftState ButtonFlag(ui::MouseButton button) {
  switch (button) {
    case ui::MouseButton::Left: return ui::ssLeft;
    case ui::MouseButton::Right: return ui::ssRight;
    case ui::MouseButton::Middle: return ui::ssMiddle;
  }
  // Reached only for a value outside the three enumerators.
  return 0;
}

class LineParser {
 public:
  LineParser(int line, std::string_view text) : line_(line), text_(text), words_(Words(text)) {}

  bool Blank() const { return words_.empty(); }

  // Needs a line that is not Blank, since the verb is words_[0]; ParseScript checks that first.
  // Verbs are matched with case. Returns the command, or nullopt with error set to a message that
  // has no line number.
  std::optional<ScriptCommand> Parse(std::string& error) {
    using K = ScriptCommand::Kind;
    static const std::map<std::string_view, K> kVerbs = {
        {"idle", K::Idle},   {"clock", K::Clock}, {"key", K::Key},       {"shortcut", K::Shortcut},
        {"menu", K::Menu},   {"cursor", K::Cursor}, {"down", K::Down},   {"move", K::Move},
        {"up", K::Up},       {"wheel", K::Wheel}, {"timer", K::Timer},   {"edit", K::Edit},
        {"cell", K::Cell},   {"click", K::Click}, {"shot", K::Shot},     {"state", K::State},
        {"open", K::Open},
    };
    const auto verb = kVerbs.find(words_[0]);
    if (verb == kVerbs.end()) return Fail(error, "unknown command '" + std::string(words_[0]) + "'");
    ScriptCommand c;
    c.What = verb->second;
    c.Line = line_;
    switch (c.What) {
      case K::Idle:
      case K::Timer:
      case K::Clock: {
        // Expects exactly one word after the verb. The 0 to kMaxCount range keeps each count
        // within int, which the runner's casts rely on.
        if (words_.size() != 2) return Fail(error, "expects one number");
        const auto n = ui::TryStrToInt(words_[1]);
        if (!n || *n < 0 || *n > kMaxCount) return Fail(error, "expects a number from 0 to 100000000");
        c.Count = *n;
        return c;
      }
      case K::Key: {
        if (words_.size() != 2) return Fail(error, "expects a key name");
        const auto key = ParseKeyName(words_[1]);
        if (!key) return Fail(error, "unknown key '" + std::string(words_[1]) + "'");
        c.Key = *key;
        return c;
      }
      case K::Shortcut: {
        if (words_.size() != 2) return Fail(error, "expects a shortcut");
        const auto shortcut = ParseShortCut(words_[1]);
        if (!shortcut) return Fail(error, "unknown shortcut '" + std::string(words_[1]) + "'");
        c.Shortcut = *shortcut;
        return c;
      }
      case K::Edit:
        if (words_.size() < 2) return Fail(error, "expects a field name and its text");
        c.Name = std::string(words_[1]);
        // The text may be empty, so "edit Name" sets Name and leaves Text empty.
        c.Text = RestAfter(2);
        return c;
      case K::Cell:
        // Word 1 is the grid, and words 2 and 3 are the column and row. Point runs only after four
        // words are known to exist.
        if (words_.size() < 4 || !Point(2, c)) return Fail(error, "expects GRID COLUMN ROW and the text");
        c.Name = std::string(words_[1]);
        c.Text = RestAfter(4);
        return c;
      case K::Open:
        if (words_.size() < 2) return Fail(error, "expects a folder");
        // The folder is the whole rest of the line, so unlike the single-word names below it may
        // contain blanks.
        c.Name = RestAfter(1);
        return c;
      case K::Menu:
      case K::Click:
      case K::Shot:
      case K::State:
        if (words_.size() != 2) return Fail(error, "expects one name");
        c.Name = std::string(words_[1]);
        return c;
      case K::Cursor:
        if (words_.size() != 3 || !Point(1, c)) return Fail(error, "expects X Y");
        return c;
      case K::Down:
      case K::Up: {
        // Down and up take the button first and allow only "shift" after X Y. Held buttons are
        // accepted only by move.
        const auto button = words_.size() >= 2 ? ParseButton(words_[1]) : std::nullopt;
        if (!button || words_.size() < 4 || !Point(2, c)) return Fail(error, "expects BUTTON X Y");
        c.Button = *button;
        if (!Modifiers(4, c, /*buttons=*/false)) return Fail(error, "unexpected words after X Y");
        return c;
      }
      case K::Move:
        if (words_.size() < 3 || !Point(1, c)) return Fail(error, "expects X Y");
        if (!Modifiers(3, c, /*buttons=*/true)) return Fail(error, "expects buttons or shift after X Y");
        return c;
      case K::Wheel:
        if (words_.size() != 2 || (words_[1] != "up" && words_[1] != "down")) return Fail(error, "expects up or down");
        c.WheelUp = words_[1] == "up";
        return c;
    }
    return Fail(error, "unknown command");
  }

 private:
  std::optional<ScriptCommand> Fail(std::string& error, std::string message) {
    error = std::move(message);
    return std::nullopt;
  }

  // The line from its word n on, without the blanks around it; empty when it has no word n.
  std::string RestAfter(size_t n) const {
    if (words_.size() <= n) return {};
    // The words are views into text_, so the pointer difference gives the offset of word n, and
    // the rest keeps inner blanks as written. "cell G 1 2  a  b " gives "a  b".
    std::string_view rest = text_.substr(static_cast<size_t>(words_[n].data() - text_.data()));
    while (IsBlank(rest.back())) rest.remove_suffix(1);  // the last word ends before any blank
    return std::string(rest);
  }

  bool Point(size_t at, ScriptCommand& c) {
    // There is no range check here. Negative or out-of-grid values pass through and are checked by
    // the runner.
    const auto x = ui::TryStrToInt(words_[at]);
    const auto y = ui::TryStrToInt(words_[at + 1]);
    if (!x || !y) return false;
    c.X = *x;
    c.Y = *y;
    return true;
  }

  // "shift", and for moves the buttons held.
  bool Modifiers(size_t from, ScriptCommand& c, bool buttons) {
    // Each word must be a known modifier. Repeats only set the same flag again, and having no
    // words at all is accepted.
    for (size_t i = from; i < words_.size(); ++i) {
      if (words_[i] == "shift") {
        c.Shift |= ui::ssShift;
      } else if (const auto button = buttons ? ParseButton(words_[i]) : std::nullopt) {
        c.Shift |= ButtonFlag(*button);
      } else {
        return false;
      }
    }
    return true;
  }

  int line_;
  std::string_view text_;
  std::vector<std::string_view> words_;
};

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  int number = 0;
  size_t start = 0;
  // Using <= lets the last line be parsed when the text does not end in a newline. A final newline
  // adds one empty line, which is skipped as blank, and empty text yields no commands and no
  // error.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Every line is counted, blank and comment lines too, so the numbers match the file.
    ++number;
    // The comment is cut off before the carriage return is checked. As a result, a '#' cannot
    // appear in edit or cell text.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    LineParser parser(number, line);
    if (parser.Blank()) continue;
    std::string error;
    if (auto command = parser.Parse(error)) {
      script.Commands.push_back(std::move(*command));
    } else {
      // Commands parsed before the failing line stay in script.Commands.
      script.Error = ScriptError{number, ui::Format("line %d: %s", number, error.c_str())};
      return script;
    }
  }
  return script;
}

}  // namespace session
