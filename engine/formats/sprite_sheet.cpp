/*
 * Converts between plist trees and the index of a sprite sheet, that is, its texture's name and
 * size and its frames. ParseSheetIndex checks the metadata first, since the format number found
 * there decides which keys ReadFrame looks up, then reads each frame and tests it against the
 * texture's bounds. Points and rectangles are stored as brace-delimited text, parsed by
 * ConsumePair and its two public wrappers and written by the Format helpers. Reading is all or
 * nothing: the first bad entry is logged and refuses the whole sheet. MakeSheetIndexPlist goes the
 * other way and writes format 2 only.
 */
#include "engine/formats/sprite_sheet.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/formats/format_log.h"
#include "engine/formats/text_number.h"

namespace zk::formats {
namespace {

// Reads "{a,b}" at the front of `text` and advances past it.
std::optional<Vec2> ConsumePair(std::string_view* text) {
  // Given " {3,4},{5,6}", the result is (3, 4) and ",{5,6}" is left in text. On failure text is
  // not changed, since it is assigned only after both numbers have parsed.
  std::string_view s = detail::TrimSpace(*text);
  if (s.empty() || s.front() != '{') return std::nullopt;
  const size_t comma = s.find(',');
  const size_t close = s.find('}');
  // A comma after the closing brace belongs to later text, so "{3},{4,5}" is refused here.
  if (comma == std::string_view::npos || close == std::string_view::npos || comma > close) {
    return std::nullopt;
  }
  auto a = detail::ParseReal(s.substr(1, comma - 1));
  auto b = detail::ParseReal(s.substr(comma + 1, close - comma - 1));
  if (!a || !b) return std::nullopt;
  *text = s.substr(close + 1);
  return Vec2(static_cast<float>(*a), static_cast<float>(*b));
}

// Gives the shortest text that reads back to the same float, so 12 is written as "12" and 0.5 as
// "0.5".
std::string FormatNumber(float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string FormatPair(float a, float b) {
  return "{" + FormatNumber(a) + "," + FormatNumber(b) + "}";
}

// Nests two pairs, as in "{{1,2},{3,4}}", the form ParseRectString accepts.
std::string FormatRect(const Rect& r) {
  return "{" + FormatPair(r.origin.x, r.origin.y) + "," + FormatPair(r.size.width, r.size.height) +
         "}";
}

PlistValue Str(std::string s) {
  return PlistValue(PlistValue::Storage(std::move(s)));
}

// Reads one frame; returns an error text on failure.
std::string ReadFrame(const PlistValue& entry, int format, SheetFrame* frame) {
  // On failure the frame may already be partly filled, for instance its rotated flag, so the
  // caller must drop it.
  if (!entry.IsDict()) return "frame '" + frame->name + "' is not a dictionary";
  // The two formats keep the same facts under different keys; the chosen names also appear in the
  // error texts.
  const char* rect_key = format == 2 ? "frame" : "textureRect";
  const char* offset_key = format == 2 ? "offset" : "spriteOffset";
  const char* rotated_key = format == 2 ? "rotated" : "textureRotated";
  const char* source_key = format == 2 ? "sourceSize" : "spriteSourceSize";
  // Null stands for a missing key and for a value of another type alike, which is why the messages
  // below name both.
  auto string_of = [&entry](const char* key) -> const std::string* {
    const PlistValue* v = entry.Find(key);
    return v ? v->AsString() : nullptr;
  };
  const std::string* rect_text = string_of(rect_key);
  const std::string* offset_text = string_of(offset_key);
  const std::string* source_text = string_of(source_key);
  const PlistValue* rotated = entry.Find(rotated_key);
  const std::string where = " of frame '" + frame->name + "'";
  if (!rect_text) return std::string("missing or non-string ") + rect_key + where;
  if (!offset_text) return std::string("missing or non-string ") + offset_key + where;
  if (!source_text) return std::string("missing or non-string ") + source_key + where;
  auto rect = ParseRectString(*rect_text);
  auto offset = ParsePointString(*offset_text);
  auto source = ParsePointString(*source_text);
  if (!rect || rect->size.width < 0 || rect->size.height < 0) {
    return std::string("bad ") + rect_key + where;
  }
  if (!offset) return std::string("bad ") + offset_key + where;
  if (!source || source->x < 0 || source->y < 0) return std::string("bad ") + source_key + where;
  if (rotated != nullptr) {
    // Stricter than AsBool: text such as "YES" or the number 1 is refused. With no such key, the
    // frame keeps its initial flag.
    if (!std::holds_alternative<bool>(rotated->Get())) {
      return std::string("non-boolean ") + rotated_key + where;
    }
    frame->rotated = std::get<bool>(rotated->Get());
  }
  // Format 3 states the size a second time, and it must equal the rectangle's size exactly.
  if (format == 3) {
    const std::string* size_text = string_of("spriteSize");
    auto size = size_text ? ParsePointString(*size_text) : std::nullopt;
    if (!size || size->x != rect->size.width || size->y != rect->size.height) {
      return "bad spriteSize" + where;
    }
  }
  frame->frame = *rect;
  frame->offset = *offset;
  frame->source_size = Size(source->x, source->y);
  // Until the optional key below says otherwise, the visible part is taken to be the whole source
  // picture.
  frame->source_color_rect = Rect(0, 0, source->x, source->y);
  const char* color_rect_key = format == 2 ? "sourceColorRect" : "spriteColorRect";
  // Tests presence apart from validity, so a malformed rectangle is an error and does not silently
  // leave the default in place.
  if (entry.Find(color_rect_key) != nullptr) {
    const std::string* color_rect_text = string_of(color_rect_key);
    auto color_rect = color_rect_text ? ParseRectString(*color_rect_text) : std::nullopt;
    if (!color_rect || color_rect->size.width < 0 || color_rect->size.height < 0) {
      return std::string("bad ") + color_rect_key + where;
    }
    frame->source_color_rect = *color_rect;
  }
  // The empty text means success.
  return {};
}

}  // namespace

std::optional<Vec2> ParsePointString(const std::string& text) {
  std::string_view rest = text;
  auto pair = ConsumePair(&rest);
  // Anything but space after the pair is refused, so "{1,2}x" is not a point.
  if (!pair || !detail::TrimSpace(rest).empty()) return std::nullopt;
  return pair;
}

std::optional<Rect> ParseRectString(const std::string& text) {
  std::string_view s = detail::TrimSpace(text);
  if (s.size() < 2 || s.front() != '{' || s.back() != '}') return std::nullopt;
  // Drops the outer braces: "{{1,2},{3,4}}" becomes "{1,2},{3,4}", which is then read as a pair, a
  // comma and a second pair.
  s = s.substr(1, s.size() - 2);
  auto origin = ConsumePair(&s);
  if (!origin) return std::nullopt;
  s = detail::TrimSpace(s);
  if (s.empty() || s.front() != ',') return std::nullopt;
  s.remove_prefix(1);
  auto size = ConsumePair(&s);
  if (!size || !detail::TrimSpace(s).empty()) return std::nullopt;
  return Rect(origin->x, origin->y, size->x, size->y);
}

std::optional<SheetIndex> ParseSheetIndex(const PlistValue& root, const std::string& name) {
  auto reject = [&name](const std::string& reason) {
    detail::LogRejected("Bad sprite sheet", name, reason);
    return std::nullopt;
  };
  const PlistValue* frames = root.Find("frames");
  const PlistValue* metadata = root.Find("metadata");
  if (frames == nullptr || !frames->IsDict()) return reject("missing or non-dictionary frames");
  if (metadata == nullptr || !metadata->IsDict()) {
    return reject("missing or non-dictionary metadata");
  }
  const PlistValue* format_value = metadata->Find("format");
  // Reads the stored integer directly, so text "2" or the real 2.0 is refused where AsNumber would
  // accept a real.
  const auto* format = format_value ? std::get_if<int64_t>(&format_value->Get()) : nullptr;
  if (format == nullptr || (*format != 2 && *format != 3)) {
    return reject("metadata format must be the integer 2 or 3");
  }

  SheetIndex index;
  for (const char* key : {"textureFileName", "realTextureFileName"}) {
    const PlistValue* v = metadata->Find(key);
    if (v == nullptr) continue;
    if (!v->IsString()) return reject(std::string("non-string ") + key);
    // The first non-empty name wins, so textureFileName goes before realTextureFileName. The type
    // check above still applies to both.
    if (index.texture_file.empty()) index.texture_file = *v->AsString();
  }
  const PlistValue* size_value = metadata->Find("size");
  // The size is optional, but one that is present must be valid.
  if (size_value != nullptr) {
    auto size = size_value->AsString() ? ParsePointString(*size_value->AsString()) : std::nullopt;
    if (!size || size->x < 0 || size->y < 0) return reject("bad metadata size");
    index.texture_size = Size(size->x, size->y);
  }

  // Frames enter the index in the dictionary's iteration order.
  for (const auto& [frame_name, entry] : *frames->AsDict()) {
    SheetFrame frame;
    frame.name = frame_name;
    const std::string error = ReadFrame(entry, static_cast<int>(*format), &frame);
    if (!error.empty()) return reject(error);
    // A frame stored turned occupies its height across and its width down.
    const float across = frame.rotated ? frame.frame.size.height : frame.frame.size.width;
    const float down = frame.rotated ? frame.frame.size.width : frame.frame.size.height;
    // The test applies only when the texture has a positive width. A turned 10 by 20 frame at x =
    // 100 spans 20 across and ends at 120, so a texture 110 wide refuses it, though the same frame
    // upright would fit.
    if (index.texture_size.width > 0 && (frame.frame.origin.x < 0 || frame.frame.origin.y < 0 ||
                                         frame.frame.origin.x + across > index.texture_size.width ||
                                         frame.frame.origin.y + down > index.texture_size.height)) {
      return reject("frame '" + frame_name + "' lies outside the texture");
    }
    index.frames.push_back(std::move(frame));
  }
  return index;
}

// Uses the format 2 keys that ReadFrame looks up, so ParseSheetIndex can read the result. The
// values are not checked here; a rectangle outside the texture is written as it stands and refused
// only on reading.
PlistValue MakeSheetIndexPlist(const SheetIndex& index) {
  PlistDict frames;
  for (const SheetFrame& f : index.frames) {
    PlistDict entry;
    entry["frame"] = Str(FormatRect(f.frame));
    entry["offset"] = Str(FormatPair(f.offset.x, f.offset.y));
    entry["rotated"] = PlistValue(PlistValue::Storage(f.rotated));
    entry["sourceColorRect"] = Str(FormatRect(f.source_color_rect));
    entry["sourceSize"] = Str(FormatPair(f.source_size.width, f.source_size.height));
    // Frames are keyed by name, so of two with the same name only the later one is kept.
    frames[f.name] = PlistValue(PlistValue::Storage(std::move(entry)));
  }
  PlistDict metadata;
  metadata["format"] = PlistValue(PlistValue::Storage(int64_t{2}));
  metadata["size"] = Str(FormatPair(index.texture_size.width, index.texture_size.height));
  metadata["textureFileName"] = Str(index.texture_file);
  // Both keys get the same name, so a reader that looks at just one of them still finds the
  // texture.
  metadata["realTextureFileName"] = Str(index.texture_file);
  PlistDict root;
  // Each finished dictionary is moved into its parent, which avoids copying the whole frame tree;
  // frames must not be used after this.
  root["frames"] = PlistValue(PlistValue::Storage(std::move(frames)));
  root["metadata"] = PlistValue(PlistValue::Storage(std::move(metadata)));
  return PlistValue(PlistValue::Storage(std::move(root)));
}

}  // namespace zk::formats
