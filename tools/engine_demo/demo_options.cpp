/*
 * Turns the command line into DemoOptions in one pass from left to right, stopping at the first
 * bad argument with a message in *error. An option that takes a value consumes the next argument
 * as well, and a repeated option overwrites the earlier value.
 */
#include "tools/engine_demo/demo_options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace zk::demo {
namespace {

// The error text for --frames spells this limit out, so change both together.
constexpr int kMaxFrames = 1000000;

}  // namespace

std::optional<DemoOptions> ParseDemoOptions(int argc, const char* const* argv, std::string* error) {
  DemoOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--headless") {
      // Parsing goes on after --help too, so a bad argument behind it still fails.
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--screenshot") {
      if (!has_value || argv[i + 1][0] == '\0') {
        *error = "--screenshot needs a file name";
        return std::nullopt;
      }
      options.screenshot = argv[++i];
    } else if (arg == "--frames") {
      if (!has_value) {
        *error = "--frames needs a number";
        return std::nullopt;
      }
      const std::string_view text = argv[++i];
      int frames = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
      // from_chars stops at the first character that does not fit, so "12x" parses as 12 and only
      // the end check rejects it. Empty and overflowing text set ec, while "-5" parses and needs
      // the range check.
      if (ec != std::errc() || end != text.data() + text.size() || frames < 0 ||
          frames > kMaxFrames) {
        *error =
            "--frames needs a whole number from 0 to 1000000, not \"" + std::string(text) + "\"";
        return std::nullopt;
      }
      options.frames = frames;
    } else {
      *error = "unknown option \"" + std::string(arg) + "\"";
      return std::nullopt;
    }
  }
  return options;
}

const char* DemoUsage() {
  return "usage: zk_engine_demo [--headless] [--screenshot FILE] [--frames N]\n"
         "  --headless        draw on an off-screen EGL surface instead of a window\n"
         "  --screenshot FILE write the last frame as PNG\n"
         "  --frames N        step N frames at 1/60 s, write the screenshot and exit\n"
         "                    (headless runs 60 frames unless told)\n"
         "In a window the mouse is the finger and Escape quits.\n";
}

}  // namespace zk::demo
