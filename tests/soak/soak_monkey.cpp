/*
 * Plays random input into the headless driver until an invariant breaks or the frame budget is
 * spent. Each turn of the loop in Run reads the places of the running scene, has the planner
 * choose a step, records it, plays it through Perform and harvests the log. Perform steps time
 * only through Frame, which runs the checker and keeps the first violation in broken_; that value
 * ends the loop and becomes the Failure with its replay script. CoverageReport turns the gathered
 * counts into text, and PlayScript feeds such a script back through the same driver.
 */
#include "tests/soak/soak_monkey.h"

#include <cctype>
#include <sstream>

#include "desktop/script.h"
#include "desktop/script_input.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/driver/headless_driver.h"

namespace soak {
namespace {

// Each run of digits becomes one '#', so "tap 120 45" and "tap 7 300" both fold to "tap # #" and
// count as one line. A '#' already in front of a number absorbs it: "#12" gives "#".
std::string FoldDigits(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (out.empty() || out.back() != '#') out += '#';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// The end marker follows the script without a newline of its own; ReplayScript ends its text with
// one.
std::string Failure::Describe() const {
  std::ostringstream out;
  out << "monkey failure: seed " << seed << ", step " << step << ", frame " << frame << "\n"
      << "invariant: " << violation.invariant << ": " << violation.detail << "\n"
      << "replay with: zelkiana --headless --seed " << seed << " --script FILE\n"
      << "---- FILE ----\n"
      << script << "---- end ----\n";
  return out.str();
}

Monkey::Monkey(zk::HeadlessDriver& driver, Options options)
    : driver_(driver), options_(std::move(options)) {}

void Monkey::Frame() {
  driver_.Step();
  // Frames stepped while the director is not animating are left out of the budget, though the
  // checker still runs after them.
  if (zk::Director::Get().IsAnimating()) ++frames_;
  // The first violation is kept. The rest of the step still plays, but unchecked, so a later
  // breakage cannot hide the one that came first.
  if (!broken_) broken_ = checker_.AfterFrame();
}

void Monkey::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

// Mirrors the headless driver's Tap and Drag frame by frame, so that the
// checker sees every frame and the runner's script replays the same input.
void Monkey::Perform(const Step& s) {
  switch (s.kind) {
    case Step::Kind::kTap:
    case Step::Kind::kDoubleTap:
      // Each tap takes two frames, one after the touch goes down and one after it lifts; a double
      // tap therefore takes four before after_frames.
      for (int i = 0; i < (s.kind == Step::Kind::kTap ? 1 : 2); ++i) {
        driver_.TouchDown(s.from);
        Frame();
        driver_.TouchUp(s.from);
        Frame();
      }
      break;
    case Step::Kind::kDrag:
      driver_.TouchDown(s.from);
      Frame();
      for (int i = 1; i <= s.hold_frames; ++i) {
        // With 4 hold frames t runs 0.25, 0.5, 0.75, 1, so the last move is already at s.to before
        // the touch lifts. With 0 the loop is skipped and nothing is divided by zero.
        const float t = static_cast<float>(i) / static_cast<float>(s.hold_frames);
        driver_.TouchMove(s.from + (s.to - s.from) * t);
        Frame();
      }
      driver_.TouchUp(s.to);
      Frame();
      break;
    case Step::Kind::kLongPress:
      driver_.TouchDown(s.from);
      Frames(s.hold_frames);
      driver_.TouchUp(s.from);
      Frame();
      break;
    case Step::Kind::kBack:
      // The key steps no frame here; the after_frames below are the first in which the checker can
      // see its effect.
      driver_.KeyPress(zk::KeyCode::kBack);
      break;
    case Step::Kind::kBackground:
      driver_.EnterBackground();
      Frames(s.hold_frames);
      driver_.EnterForeground();
      break;
    case Step::Kind::kWait:
      Frames(s.hold_frames);
      break;
  }
  Frames(s.after_frames);
}

// Clearing after each step keeps a record from being folded again at the next harvest.
void Monkey::HarvestLog() {
  for (const auto& record : driver_.Log())
    result_.coverage.log_lines.insert(FoldDigits(record.line));
  driver_.ClearLog();
}

// Good for one call per Monkey: the result is moved out at the end, while broken_, frames_ and the
// checker keep their values.
MonkeyResult Monkey::Run() {
  StepPlanner planner(options_.seed);
  const zk::Size window = zk::Director::Get().GetWinSize();
  // The screen the run starts on is the checker's first settled screen.
  broken_ = checker_.AfterFrame();
  // The budget is tested between steps, so the last step plays to its end and the run can exceed
  // it by that step's frames.
  while (!broken_ && frames_ < options_.frames) {
    const size_t number = result_.steps.size() + 1;
    // The hook runs before the scene is read, so whatever it changes is visible to FindPlaces and
    // to the check before the input.
    if (options_.before_step) options_.before_step(number);
    const zk::Scene* scene = zk::Director::Get().GetRunningScene();
    const std::vector<Place> places = FindPlaces(scene, window);
    Step step = planner.Next(places, window);
    const std::string screen = ScreenName();
    // Recorded before it is played, so a step that breaks an invariant is part of the replay
    // script.
    result_.steps.push_back(step);
    Coverage& c = result_.coverage;
    ++c.steps_per_screen[screen.empty() ? "(transition)" : screen];
    ++c.step_kinds[StepKindName(step.kind)];
    if (step.aimed) {
      ++c.aimed_steps;
      c.tags_tapped.insert(step.tag);
      for (const Place& p : places) {
        // Places can overlap and share a tag, so the type of each one with this tag under the
        // point is counted.
        if (p.tag == step.tag && p.rect.Contains(step.from)) c.types_tapped.insert(p.type);
      }
    }
    // A violation already present before the input belongs to this step too.
    if (!broken_) broken_ = checker_.AfterFrame();
    if (!broken_) Perform(step);
    HarvestLog();
  }
  result_.coverage.screen_changes = checker_.Changes();
  result_.coverage.unlisted_texture_bytes = checker_.UnlistedBytes();
  result_.frames = frames_;
  if (broken_) {
    Failure f;
    f.seed = options_.seed;
    // The step count is also the 1-based number of the last step; it is 0 when the check before
    // the loop already failed.
    f.step = result_.steps.size();
    f.frame = zk::Director::Get().GetFrameCount();
    f.violation = *broken_;
    f.script = ReplayScript(result_.steps, options_.seed);
    result_.failure = std::move(f);
  }
  return std::move(result_);
}

std::string CoverageReport(const Coverage& c, const std::vector<std::string>& audio_calls,
                           const std::vector<std::string>& host_calls) {
  std::ostringstream out;
  out << "screens reached and steps on each:\n";
  for (const auto& [screen, n] : c.steps_per_screen) out << "  " << screen << ": " << n << "\n";
  out << "screen changes:\n";
  for (const auto& [change, n] : c.screen_changes) out << "  " << change << ": " << n << "\n";
  out << "steps by kind:\n";
  for (const auto& [kind, n] : c.step_kinds) out << "  " << kind << ": " << n << "\n";
  // The sets drop repeated calls and sort them, so the report depends on which calls were made,
  // not on their order or number.
  const std::set<std::string> audio(audio_calls.begin(), audio_calls.end());
  const std::set<std::string> host(host_calls.begin(), host_calls.end());
  out << "handlers reached: " << c.log_lines.size() << " distinct log lines, " << audio.size()
      << " distinct audio calls, " << host.size() << " distinct host calls\n";
  for (const std::string& a : audio) out << "  audio " << a << "\n";
  for (const std::string& h : host) out << "  host " << h << "\n";
  out << c.aimed_steps << " steps aimed at places; " << c.tags_tapped.size() << " tags tapped:";
  for (int tag : c.tags_tapped) out << " " << tag;
  out << "\nnode types tapped:";
  for (const std::string& t : c.types_tapped) out << " " << t;
  out << "\nmost texture bytes alive outside the cache and the running scene after a change: "
      << c.unlisted_texture_bytes << "\n";
  return out.str();
}

// On failure the message is written through error, which must not be null; on success it is left
// untouched.
bool PlayScript(zk::HeadlessDriver& driver, const std::string& text, std::string* error) {
  zk::desktop::ScriptError parse_error;
  const auto script = zk::desktop::ParseScript(text, &parse_error);
  if (!script) {
    *error = "line " + std::to_string(parse_error.line) + ": " + parse_error.message;
    return false;
  }
  for (const auto& cmd : script->commands) {
    if (zk::desktop::PlayInputCommand(driver, cmd)) continue;
    if (cmd.kind != zk::desktop::ScriptCommand::Kind::kUntilScreen)
      continue;  // shot, dump: nothing to draw into headless
    const double timeout = cmd.numbers.empty() ? 30 : cmd.numbers[0];
    // The screen name must equal the command's text exactly; during a transition it is empty and
    // so matches no named screen.
    if (!driver.StepUntil([&] { return ScreenName() == cmd.text; }, timeout)) {
      *error = "line " + std::to_string(cmd.line) + ": " + cmd.text + " not reached";
      return false;
    }
  }
  return true;
}

}  // namespace soak
