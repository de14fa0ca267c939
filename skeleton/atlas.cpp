/*
 * Turns atlas text into pages and regions, line by line. A line without a colon is a name: it
 * opens a page at the start of the text or after a blank line, and a region otherwise. A line with
 * a colon sets a property of whatever was opened last. A region is gathered in one pending record
 * and joins the atlas only when another name, a blank line or the end of the text closes it; its
 * size is checked and its defaults are filled in at that point. The first error ends the parse
 * with one log line and no atlas.
 */
#include "skeleton/atlas.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/log.h"

namespace zk::skel {

namespace {

// Returns a view into the same text. Dropping the carriage return lets files with CRLF line ends
// parse alike, and a line of blanks becomes empty and so counts as a separator.
std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Comma-separated values after "key:".
std::vector<std::string_view> SplitValues(std::string_view s) {
  std::vector<std::string_view> out;
  // Yields at least one value, even for empty text, which is why the property methods can read
  // v[0] without a test. "a,,b" gives three values, the middle one empty.
  while (true) {
    const size_t comma = s.find(',');
    out.push_back(Trim(s.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return out;
}

bool ParseInt(std::string_view s, int& out) {
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must fill the whole text: "12px" stops early and fails, as does an empty value.
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool ParseInts(const std::vector<std::string_view>& values, int* out, size_t count) {
  // Surplus values are ignored. On failure `out` may be partly filled, so callers must not use it.
  if (values.size() < count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!ParseInt(values[i], out[i])) return false;
  }
  return true;
}

class AtlasParser {
 public:
  explicit AtlasParser(const std::string& file) : file_(file) {}

  std::optional<Atlas> Run(std::string_view text) {
    bool expect_page = true;
    while (!text.empty()) {
      const size_t nl = text.find('\n');
      const std::string_view line = Trim(text.substr(0, nl));
      // The last line may lack a newline. Without this case npos + 1 would wrap to 0 and the same
      // line would be read forever.
      text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
      ++line_no_;
      if (line.empty()) {
        if (!FinishRegion()) return std::nullopt;
        expect_page = true;
        continue;
      }
      const size_t colon = line.find(':');
      if (colon == std::string_view::npos) {
        if (!FinishRegion()) return std::nullopt;
        if (expect_page) {
          atlas_.pages.push_back({});
          atlas_.pages.back().name = std::string(line);
          in_page_header_ = true;
          expect_page = false;
        } else {
          in_page_header_ = false;
          has_region_ = true;
          // Starts from the defaults, so nothing carries over from the region before. The page
          // index cannot be -1, because the first name in the text always opens a page.
          region_ = {};
          region_.name = std::string(line);
          region_.page = static_cast<int>(atlas_.pages.size()) - 1;
          has_bounds_ = has_orig_ = false;
        }
        continue;
      }
      if (atlas_.pages.empty()) return Fail("property before any page");
      const std::string_view key = Trim(line.substr(0, colon));
      const std::vector<std::string_view> values = SplitValues(line.substr(colon + 1));
      // A property that follows a blank line which closed a region belongs to nothing;
      // RegionProperty finds no open region and the parse fails.
      const bool ok = in_page_header_ ? PageProperty(key, values) : RegionProperty(key, values);
      if (!ok) return Fail("bad value for \"" + std::string(key) + "\"");
    }
    if (!FinishRegion()) return std::nullopt;
    if (atlas_.pages.empty()) return Fail("no page");
    // Moves the result out, so a parser serves for one Run.
    return std::move(atlas_);
  }

 private:
  // Returns nullopt so that Run can hand the failure straight on; FinishRegion ignores the result
  // and returns false.
  std::nullopt_t Fail(const std::string& why) {
    if (!failed_) {
      Logf(LogLevel::kError, "skeleton", "atlas %s: line %d: %s", file_.c_str(), line_no_,
           why.c_str());
    }
    failed_ = true;
    return std::nullopt;
  }

  bool PageProperty(std::string_view key, const std::vector<std::string_view>& v) {
    AtlasPage& page = atlas_.pages.back();
    if (key == "size") {
      int wh[2];
      if (!ParseInts(v, wh, 2) || wh[0] < 0 || wh[1] < 0) return false;
      page.width = wh[0];
      page.height = wh[1];
    } else if (key == "format") {
      page.format = std::string(v[0]);
    } else if (key == "filter") {
      if (v.size() < 2) return false;
      page.min_filter = std::string(v[0]);
      page.mag_filter = std::string(v[1]);
    } else if (key == "repeat") {
      // Looks for the letters, so "xy" repeats both ways and "none" neither.
      page.repeat_x = v[0].find('x') != std::string_view::npos;
      page.repeat_y = v[0].find('y') != std::string_view::npos;
    } else if (key == "pma") {
      page.premultiplied = v[0] == "true";
    }
    return true;  // other page properties (scale, ...) do not change drawing
  }

  bool RegionProperty(std::string_view key, const std::vector<std::string_view>& v) {
    if (!has_region_) return false;
    int n[4];
    if (key == "xy") {
      if (!ParseInts(v, n, 2)) return false;
      region_.x = n[0];
      region_.y = n[1];
    } else if (key == "size") {
      if (!ParseInts(v, n, 2)) return false;
      region_.width = n[0];
      region_.height = n[1];
      has_bounds_ = true;
    } else if (key == "bounds") {
      if (!ParseInts(v, n, 4)) return false;
      region_.x = n[0];
      region_.y = n[1];
      region_.width = n[2];
      region_.height = n[3];
      has_bounds_ = true;
    } else if (key == "orig") {
      if (!ParseInts(v, n, 2)) return false;
      region_.orig_width = n[0];
      region_.orig_height = n[1];
      has_orig_ = true;
    } else if (key == "offset") {
      if (!ParseInts(v, n, 2)) return false;
      region_.offset_x = n[0];
      region_.offset_y = n[1];
    } else if (key == "offsets") {
      if (!ParseInts(v, n, 4)) return false;
      region_.offset_x = n[0];
      region_.offset_y = n[1];
      // The last two of the four values are the original size: "2, 3, 60, 40" is an offset of 2
      // and 3 inside a 60 by 40 image.
      region_.orig_width = n[2];
      region_.orig_height = n[3];
      has_orig_ = true;
    } else if (key == "rotate") {
      if (v[0] == "true") {
        region_.degrees = 90;
      } else if (v[0] == "false") {
        region_.degrees = 0;
      } else if (!ParseInt(v[0], region_.degrees)) {
        // Any whole number passes here; FinishRegion settles which angles are kept.
        return false;
      }
    } else if (key == "index") {
      if (!ParseInt(v[0], region_.index)) return false;
    }
    return true;  // split, pad and custom values are not used for drawing
  }

  bool FinishRegion() {
    if (!has_region_) return true;
    // Cleared before the checks, so a region is closed once however many of Run's calls follow.
    has_region_ = false;
    if (!has_bounds_ || region_.width < 0 || region_.height < 0) {
      Fail("region \"" + region_.name + "\" has no size");
      return false;
    }
    if (!has_orig_) {
      // Without an original size nothing counts as stripped, and the packed size is the full size.
      region_.orig_width = region_.width;
      region_.orig_height = region_.height;
    }
    if (region_.degrees != 0 && region_.degrees != 90) {
      Logf(LogLevel::kWarning, "skeleton", "atlas %s: region \"%s\": rotation %d drawn as 0",
           file_.c_str(), region_.name.c_str(), region_.degrees);
      region_.degrees = 0;
    }
    atlas_.regions.push_back(std::move(region_));
    return true;
  }

  // A reference, so the name must outlive the parser.
  const std::string& file_;
  Atlas atlas_;
  AtlasRegion region_;
  bool has_region_ = false, has_bounds_ = false, has_orig_ = false;
  bool in_page_header_ = false;
  bool failed_ = false;
  int line_no_ = 0;
};

}  // namespace

const AtlasRegion* Atlas::FindRegion(std::string_view name) const {
  for (const AtlasRegion& r : regions) {
    // The pointer leads into `regions` and holds only while that vector is unchanged.
    if (r.name == name) return &r;
  }
  return nullptr;
}

std::optional<Atlas> ParseAtlas(std::string_view text, const std::string& file_name) {
  return AtlasParser(file_name).Run(text);
}

}  // namespace zk::skel
