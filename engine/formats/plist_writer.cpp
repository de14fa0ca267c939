/*
 * Turns a tree of plist values into XML property-list text. WritePlist adds the prolog and the
 * root element, and Write recurses through arrays and dictionaries, appending to one shared
 * string, so the text comes out in visiting order. Each Write call begins with its own indentation
 * and ends with a newline, which lets containers place items one after another without separators.
 */
#include <charconv>
#include <string>
#include <type_traits>

#include "engine/formats/plist.h"

namespace zk::formats {
namespace {

// Works in one pass over the input, so the ampersand of an inserted entity is not escaped again.
// Quotes stay as they are because the text only goes between tags, not into attributes.
void AppendEscaped(std::string* out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        *out += "&amp;";
        break;
      case '<':
        *out += "&lt;";
        break;
      case '>':
        *out += "&gt;";
        break;
      default:
        *out += c;
    }
  }
}

// Each group of three bytes becomes four characters, with '=' for the missing bytes. The single
// byte 0x4D gives n = 0x4D0000, whose top two groups are 19 and 16, so the text is "TQ==". Empty
// data appends nothing.
void AppendBase64(std::string* out, const std::vector<uint8_t>& data) {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < data.size(); i += 3) {
    const uint32_t n = uint32_t{data[i]} << 16 |
                       (i + 1 < data.size() ? uint32_t{data[i + 1]} << 8 : 0) |
                       (i + 2 < data.size() ? uint32_t{data[i + 2]} : 0);
    *out += kAlphabet[(n >> 18) & 63];
    *out += kAlphabet[(n >> 12) & 63];
    *out += i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=';
    *out += i + 2 < data.size() ? kAlphabet[n & 63] : '=';
  }
}

template <typename T>
void AppendNumber(std::string* out, T value) {
  // Room enough for any int64_t or shortest-form double; to_chars also ignores the locale, so the
  // decimal point stays a dot.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out->append(buffer, ec == std::errc() ? end : buffer);
}

void Write(const PlistValue& value, int depth, std::string* out) {
  // Kept for the whole call because containers need it again for their keys and closing tags.
  const std::string indent(static_cast<size_t>(depth), '\t');
  *out += indent;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The type is settled at compile time for each alternative. One added to the variant
        // without its own branch would land in the last one, which is written for dictionaries.
        if constexpr (std::is_same_v<T, std::monostate>) {
          *out += "<string></string>";  // an unset value has no element of its own
        } else if constexpr (std::is_same_v<T, bool>) {
          *out += v ? "<true/>" : "<false/>";
        } else if constexpr (std::is_same_v<T, int64_t>) {
          *out += "<integer>";
          AppendNumber(out, v);
          *out += "</integer>";
        } else if constexpr (std::is_same_v<T, double>) {
          *out += "<real>";
          AppendNumber(out, v);  // shortest text that reads back to the same double
          *out += "</real>";
        } else if constexpr (std::is_same_v<T, std::string>) {
          *out += "<string>";
          AppendEscaped(out, v);
          *out += "</string>";
        } else if constexpr (std::is_same_v<T, PlistValue::Data>) {
          *out += "<data>";
          AppendBase64(out, v);
          *out += "</data>";
        } else if constexpr (std::is_same_v<T, PlistArray>) {
          *out += "<array>\n";
          for (const PlistValue& item : v) Write(item, depth + 1, out);
          *out += indent + "</array>";
        } else {
          *out += "<dict>\n";
          for (const auto& [key, item] : v) {
            *out += indent + "\t<key>";
            AppendEscaped(out, key);
            *out += "</key>\n";
            Write(item, depth + 1, out);
          }
          *out += indent + "</dict>";
        }
      },
      value.Get());
  *out += '\n';
}

}  // namespace

std::string WritePlist(const PlistValue& root) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  Write(root, 0, &out);
  out += "</plist>\n";
  return out;
}

}  // namespace zk::formats
