/*
 * Parses XML with pugixml and converts the element tree into PlistValue objects. ParsePlist checks
 * that the document is one <plist> holding one value, then Convert walks down from it, calling
 * itself through ConvertDict and ConvertArray for nested containers. The first problem stops the
 * walk, and its text travels up in Reader::error to be logged once.
 */
#include <pugixml.hpp>

#include <cstring>
#include <string>

#include "engine/formats/format_log.h"
#include "engine/formats/particle_config.h"
#include "engine/formats/plist.h"
#include "engine/formats/text_number.h"

namespace zk::formats {
namespace {

// Deeper nesting than any real property list; stops hostile input from
// exhausting the stack during conversion.
constexpr int kMaxDepth = 128;

// A conversion that returns false or an empty optional has set `error`, and one that fails leaves
// *out untouched.
struct Reader {
  std::string error;

  // Text of a leaf element; refuses element children.
  std::optional<std::string> LeafText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        // Text can arrive in several pieces, so they are joined: a<![CDATA[<b>]]>c yields "a<b>c".
        text += child.value();
      } else if (child.type() == pugi::node_element) {
        error = std::string("element inside <") + node.name() + ">";
        return std::nullopt;
      }
    }
    return text;
  }

  // True for nodes that may sit between values: comments, processing
  // instructions and whitespace-only text.
  static bool Ignorable(const pugi::xml_node& node) {
    if (node.type() == pugi::node_element) return false;
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      return detail::TrimSpace(node.value()).empty();
    }
    return true;
  }

  bool Convert(const pugi::xml_node& node, int depth, PlistValue* out) {
    // The top value has depth 0 and each container adds one, so depth 128 is accepted and 129 is
    // refused.
    if (depth > kMaxDepth) {
      error = "nesting too deep";
      return false;
    }
    const std::string_view tag = node.name();
    if (tag == "dict") return ConvertDict(node, depth, out);
    if (tag == "array") return ConvertArray(node, depth, out);
    if (tag == "true" || tag == "false") {
      if (node.first_child() && !Ignorable(node.first_child())) {
        error = std::string("content inside <") + node.name() + ">";
        return false;
      }
      *out = PlistValue(PlistValue::Storage(tag == "true"));
      return true;
    }
    // The remaining tags are all leaves. An unknown tag with a child element therefore fails here,
    // before the unknown-element message is reached.
    auto text = LeafText(node);
    if (!text) return false;
    // Dates are kept as plain strings, with no check of their form.
    if (tag == "string" || tag == "date") {
      *out = PlistValue(PlistValue::Storage(std::move(*text)));
      return true;
    }
    if (tag == "integer") {
      auto value = detail::ParseInteger(*text);
      if (!value) {
        // Only the first 40 characters are quoted, which keeps the log line short when the content
        // is long.
        error = "bad integer '" + text->substr(0, 40) + "'";
        return false;
      }
      *out = PlistValue(PlistValue::Storage(*value));
      return true;
    }
    if (tag == "real") {
      auto value = detail::ParseReal(*text);
      if (!value) {
        error = "bad real '" + text->substr(0, 40) + "'";
        return false;
      }
      *out = PlistValue(PlistValue::Storage(*value));
      return true;
    }
    if (tag == "data") {
      auto bytes = DecodeBase64(*text);
      if (!bytes) {
        error = "bad base64 data";
        return false;
      }
      *out = PlistValue(PlistValue::Storage(std::move(*bytes)));
      return true;
    }
    error = "unknown element <" + std::string(tag.substr(0, 40)) + ">";
    return false;
  }

  bool ConvertDict(const pugi::xml_node& node, int depth, PlistValue* out) {
    PlistDict dict;
    // Tracks the alternation of keys and values: unset means a <key> must come next, set means its
    // value must. An empty <key> still counts as set.
    std::optional<std::string> key;
    for (pugi::xml_node child : node.children()) {
      if (Ignorable(child)) continue;
      if (child.type() != pugi::node_element) {
        error = "text inside <dict>";
        return false;
      }
      if (!key) {
        if (std::strcmp(child.name(), "key") != 0) {
          error = "value without a key in <dict>";
          return false;
        }
        key = LeafText(child);
        if (!key) return false;
        continue;
      }
      if (std::strcmp(child.name(), "key") == 0) {
        error = "key '" + key->substr(0, 40) + "' without a value";
        return false;
      }
      PlistValue value;
      if (!Convert(child, depth + 1, &value)) return false;
      // emplace does not replace an existing entry, so a repeated key shows up as false and
      // refuses the file. The key may already have been moved from, so it cannot be quoted in the
      // message.
      if (!dict.emplace(std::move(*key), std::move(value)).second) {
        error = "duplicate key";
        return false;
      }
      // Moving the string out leaves the optional engaged. Without the reset, the next <key> would
      // be reported as following a key without a value.
      key.reset();
    }
    // Catches a key that is the last element of the dictionary, which the loop cannot see.
    if (key) {
      error = "key '" + key->substr(0, 40) + "' without a value";
      return false;
    }
    *out = PlistValue(PlistValue::Storage(std::move(dict)));
    return true;
  }

  bool ConvertArray(const pugi::xml_node& node, int depth, PlistValue* out) {
    PlistArray array;
    for (pugi::xml_node child : node.children()) {
      if (Ignorable(child)) continue;
      if (child.type() != pugi::node_element) {
        error = "text inside <array>";
        return false;
      }
      // The element is converted in place. The pointer stays valid because nested calls fill their
      // own containers and this array grows only after Convert returns.
      array.emplace_back();
      if (!Convert(child, depth + 1, &array.back())) return false;
    }
    *out = PlistValue(PlistValue::Storage(std::move(array)));
    return true;
  }
};

}  // namespace

std::optional<PlistValue> ParsePlist(std::span<const uint8_t> bytes, const std::string& name) {
  pugi::xml_document doc;
  // Whitespace-only text is kept when it is an element's only child, so
  // "<string> </string>" keeps its space.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(),
                      pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!parsed) {
    detail::LogRejected("Bad plist", name,
                        std::string("XML error at offset ") + std::to_string(parsed.offset) + ": " +
                            parsed.description());
    return std::nullopt;
  }
  Reader reader;
  pugi::xml_node root = doc.document_element();
  pugi::xml_node value_node;
  int top_elements = 0;
  // document_element() returns just the first top-level element, so they are counted to refuse a
  // second one beside <plist>.
  for (pugi::xml_node child : doc.children()) top_elements += child.type() == pugi::node_element;
  if (top_elements != 1 || std::strcmp(root.name(), "plist") != 0) {
    reader.error = "the document must be one <plist> element";
  } else {
    for (pugi::xml_node child : root.children()) {
      if (Reader::Ignorable(child)) continue;
      // value_node is already set when a second value turns up.
      if (child.type() != pugi::node_element || value_node) {
        reader.error = "<plist> must hold exactly one value";
        break;
      }
      value_node = child;
    }
    if (reader.error.empty() && !value_node) reader.error = "<plist> holds no value";
  }
  PlistValue value;
  // The order matters: Convert runs only when no error was found above, and in that case
  // value_node is set.
  if (!reader.error.empty() || !reader.Convert(value_node, 0, &value)) {
    detail::LogRejected("Bad plist", name, reader.error);
    return std::nullopt;
  }
  return value;
}

}  // namespace zk::formats
