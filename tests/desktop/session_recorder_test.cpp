/*
 * Drives a SessionRecorder with finger, key and window events and checks that the script text it
 * writes, once parsed and replayed, gives the same inputs before the same frames. Within a frame
 * the order is: report events, take the actions to deliver, step the frame, then collect lines;
 * Finish adds what is still pending at the end. The remaining tests pin the exact text of a short
 * session, the header, and the conversion between window pixels and design coordinates.
 */
#include "desktop/session_recorder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "desktop/script.h"

namespace zk::desktop {
namespace {

using Action = SessionRecorder::Action;
using AKind = Action::Kind;
using SKind = ScriptCommand::Kind;

// An input the window delivered, with the frame it was delivered before.
struct Delivered {
  // The number of frames already stepped. The live side takes it from the loop counter, the
  // replayed side from the sum of the script's frame counts, so equal values mean equal timing.
  long frame;
  AKind kind;
  Vec2 window;
};

// Positions are compared as exact floats, so a replayed point that lands even a fraction of a
// pixel away fails the test.
bool operator==(const Delivered& a, const Delivered& b) {
  return a.frame == b.frame && a.kind == b.kind && a.window.x == b.window.x &&
         a.window.y == b.window.y;
}

std::ostream& operator<<(std::ostream& out, const Delivered& d) {
  return out << "frame " << d.frame << " kind " << static_cast<int>(d.kind) << " (" << d.window.x
             << ", " << d.window.y << ")";
}

// The runner's mapping of a script's design point to window pixels.
Vec2 ToWindow(double x, double y, Size window) {
  // A design point of (384, 512) in a 576x768 window gives (288, 384). Because results are
  // compared exactly, even the order of multiplying and dividing matters.
  return {static_cast<float>(x) * window.width / 768.0f,
          static_cast<float>(y) * window.height / 1024.0f};
}

// Plays a parsed script the way the runner does and lists what it delivers.
std::vector<Delivered> Replay(const Script& script, Size window, long* frames) {
  // Input commands leave the clock alone and a frame count moves it on, so inputs between two
  // counts share a frame. A down, a count of 3 and a move give frames 0 and 3. Counts after the
  // last input still reach the total returned through frames.
  std::vector<Delivered> out;
  long frame = 0;
  for (const ScriptCommand& c : script.commands) {
    switch (c.kind) {
      case SKind::kFrames:
        frame += static_cast<long>(c.numbers[0]);
        break;
      case SKind::kDown:
        out.push_back({frame, AKind::kDown, ToWindow(c.numbers[0], c.numbers[1], window)});
        break;
      case SKind::kMove:
        out.push_back({frame, AKind::kMove, ToWindow(c.numbers[0], c.numbers[1], window)});
        break;
      case SKind::kUp:
        out.push_back({frame, AKind::kUp, ToWindow(c.numbers[0], c.numbers[1], window)});
        break;
      case SKind::kKeyBack:
        out.push_back({frame, AKind::kKeyBack, {}});
        break;
      case SKind::kBackground:
        out.push_back({frame, AKind::kBackground, {}});
        break;
      case SKind::kForeground:
        out.push_back({frame, AKind::kForeground, {}});
        break;
      default:
        ADD_FAILURE() << "a recording holds no command of kind " << static_cast<int>(c.kind);
    }
  }
  *frames = frame;
  return out;
}

// Taking the actions also empties the recorder's queue, so this has to run before the frame is
// stepped, or inputs would be listed under a later frame.
std::vector<Delivered> Take(SessionRecorder& r, long frame) {
  std::vector<Delivered> out;
  for (const Action& a : r.TakeActions()) out.push_back({frame, a.kind, a.window});
  return out;
}

// A seeded session of mouse, key and window events over many frames: what the
// live window delivered is exactly what the script replays, frame by frame.
TEST(SessionRecorderTest, ScriptReplaysExactlyWhatTheWindowDelivered) {
  for (const Size window : {Size(576, 768), Size(1080, 1920), Size(384, 512), Size(1536, 2048)}) {
    SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
    std::mt19937 random(static_cast<unsigned>(window.width));
    SessionRecorder recorder(window, 99);
    std::string text = recorder.Header();
    std::vector<Delivered> live;
    const long kFrames = 600;
    for (long frame = 0; frame < kFrames; ++frame) {
      // Zero to three events; the frames that get none make the recorder merge idle frames into
      // one count.
      const int events = static_cast<int>(random() % 4);
      for (int i = 0; i < events; ++i) {
        const Vec2 p{static_cast<float>(random() % static_cast<unsigned>(window.width)),
                     static_cast<float>(random() % static_cast<unsigned>(window.height))};
        switch (random() % 12) {
          case 0:
            recorder.Down(p);
            break;
          case 1:
            recorder.Up(p);
            break;
          case 2:
            recorder.KeyBack();
            break;
          case 3:
            recorder.Background();
            recorder.Foreground();
            break;
          default:
            recorder.Move(p);
        }
      }
      // The live list holds what TakeActions handed over, not the raw points drawn above, since
      // moves may be merged or dropped on the way.
      for (const Delivered& d : Take(recorder, frame)) live.push_back(d);
      recorder.FrameStepped();
      text += recorder.TakeLines();
    }
    text += recorder.Finish();

    ScriptError error;
    const auto script = ParseScript(text, &error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    long frames = 0;
    EXPECT_EQ(Replay(*script, window, &frames), live);
    EXPECT_EQ(frames, kFrames);
    // Compact: no two frame counts in a row, at most one move between frames.
    for (size_t i = 1; i < script->commands.size(); ++i) {
      const SKind a = script->commands[i - 1].kind, b = script->commands[i].kind;
      EXPECT_FALSE(a == SKind::kFrames && b == SKind::kFrames) << "line " << i;
      EXPECT_FALSE(a == SKind::kMove && b == SKind::kMove) << "line " << i;
    }
    // Guards against a recorder that passes the checks above by dropping moves.
    EXPECT_GT(std::count_if(script->commands.begin(), script->commands.end(),
                            [](const ScriptCommand& c) { return c.kind == SKind::kMove; }),
              20);
  }
}

TEST(SessionRecorderTest, WritesTheFingersLastPlacePerFrameAndMergesIdleFrames) {
  // A window of exactly the design size, so the pixels here appear unchanged in the script.
  SessionRecorder r({768, 1024}, 1);
  r.Move({5, 5});  // no finger down: nothing
  r.Down({100, 200});
  r.Move({110, 210});
  r.Move({120, 220});
  // The down plus one move to (120, 220); the move to (110, 210) was replaced before the actions
  // were taken.
  EXPECT_EQ(r.TakeActions().size(), 2u);
  r.FrameStepped();
  r.Move({130, 230});
  r.Move({120, 220});  // back where it was delivered: no move
  r.TakeActions();
  r.FrameStepped();
  // The third step since the move to (120, 220) was delivered; nothing was delivered in between,
  // so a single line says frames 3.
  r.FrameStepped();
  r.Move({140, 240});
  r.Up({150, 250});  // the move is delivered before the finger lifts
  const auto actions = r.TakeActions();
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].kind, AKind::kMove);
  EXPECT_EQ(actions[1].kind, AKind::kUp);
  r.FrameStepped();
  r.Up({1, 1});  // no finger down: nothing
  r.KeyBack();
  r.TakeActions();
  r.FrameStepped();
  r.FrameStepped();
  r.FrameStepped();
  EXPECT_EQ(r.TakeLines() + r.Finish(),
            "down 100 200\n"
            "move 120 220\n"
            "frames 3\n"
            "move 140 240\n"
            "up 150 250\n"
            "frames 1\n"
            "key back\n"
            "frames 3\n");
  // The pending count was already written, so finishing twice adds nothing.
  EXPECT_EQ(r.Finish(), "");
}

TEST(SessionRecorderTest, HeaderNamesSeedAndSizeInCommentLines) {
  // The seed is 2^64 - 1, the largest unsigned 64-bit value; printing it through a signed type
  // would give -1.
  const SessionRecorder r({1080, 1920}, 18446744073709551615ull);
  const std::string header = r.Header();
  EXPECT_NE(header.find("# seed 18446744073709551615\n"), std::string::npos) << header;
  EXPECT_NE(header.find("# size 1080x1920\n"), std::string::npos) << header;
  EXPECT_NE(header.find("--seed 18446744073709551615 --size 1080x1920"), std::string::npos);
  ScriptError error;
  // Parsing to no commands shows that the header can stand before recorded lines without changing
  // the replay.
  const auto script = ParseScript(header, &error);
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->commands.empty());
}

// Every pixel comes back (exactly where the window is a power-of-two multiple
// of the design), written as short as it can be.
TEST(SessionRecorderTest, DesignCoordinatesMapBackToTheSamePixel) {
  const struct {
    float extent, design;
    bool exact;
  } kAxes[] = {{384, 768, true},   {1536, 768, true}, {768, 768, true},   {2048, 1024, true},
               {512, 1024, true},  {576, 768, false}, {1080, 768, false}, {1920, 1024, false},
               {777, 1024, false}, {8192, 768, false}};
  for (const auto& axis : kAxes) {
    size_t longest = 0;
    for (float px = 0; px <= axis.extent; px += 1) {
      const std::string text = SessionRecorder::DesignCoordinate(px, axis.extent, axis.design);
      // Both directions must use the same extent and design: 301 of 1536 becomes 150.5, which
      // reads back as 150.5 * 1536 / 768 = 301.
      const float back = SessionRecorder::ReadBack(text, axis.extent, axis.design);
      if (axis.exact) {
        ASSERT_EQ(back, px) << text << " in " << axis.extent << " of " << axis.design;
      } else {
        ASSERT_NEAR(back, px, 1e-3) << text << " in " << axis.extent << " of " << axis.design;
      }
      longest = std::max(longest, text.size());
    }
    EXPECT_LE(longest, 11u) << axis.extent;
  }
  EXPECT_EQ(SessionRecorder::DesignCoordinate(300, 768, 768), "300");
  EXPECT_EQ(SessionRecorder::DesignCoordinate(301, 1536, 768), "150.5");
  // 144 * 768 / 576 is exactly 192, so no decimals may appear even though this scale is not a
  // power of two.
  EXPECT_EQ(SessionRecorder::DesignCoordinate(144, 576, 768), "192");
}

}  // namespace
}  // namespace zk::desktop
