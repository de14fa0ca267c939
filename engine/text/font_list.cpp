/*
 * Looks a font name up in an XML list of families and aliases and gives back the path of one font
 * file. ResolveFromFontList tries family names first, then aliases, then a default family, and
 * PickFont scores the chosen family's files by weight and style. The nodes are handles into the
 * local document, so whatever leaves the function is copied into strings.
 */
#include "engine/text/font_list.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <string_view>

#include "engine/core/log.h"

namespace zk {
namespace {

constexpr int kRegularWeight = 400;

bool SameName(const char* a, const std::string& b) {
  return strcasecmp(a, b.c_str()) == 0;
}

std::string Trimmed(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(begin, end - begin + 1));
}

// The file of a <font>: its first text (newer lists put <axis> elements after it).
std::string FontFile(const pugi::xml_node& font) {
  for (pugi::xml_node child : font.children()) {
    if (child.type() == pugi::node_pcdata) return Trimmed(child.value());
  }
  return {};
}

// The family's font closest to the weight, an upright one before an italic.
std::string PickFont(const pugi::xml_node& family, int weight) {
  std::string best;
  long best_score = 0;
  for (pugi::xml_node font : family.children("font")) {
    const std::string file = FontFile(font);
    // The caller joins the name to font_dir, so only a bare file name counts and a path is
    // skipped.
    if (file.empty() || file.find('/') != std::string::npos) continue;
    const int w = font.attribute("weight").as_int(kRegularWeight);
    const bool italic = SameName(font.attribute("style").as_string("normal"), "italic");
    // For weight 700, an upright 400 scores 300 and an italic 700 scores 10000, so the upright one
    // wins.
    const long score = std::labs(static_cast<long>(w) - weight) + (italic ? 10000 : 0);
    // Strictly smaller, so of two equal scores the earlier font in the list stays.
    if (best.empty() || score < best_score) {
      best = file;
      best_score = score;
    }
  }
  return best;
}

pugi::xml_node FindFamily(const pugi::xml_node& set, const std::string& name) {
  if (name.empty()) return {};  // never the families without a name (script fallbacks)
  for (pugi::xml_node family : set.children("family")) {
    if (SameName(family.attribute("name").as_string(), name)) return family;
  }
  return {};
}

bool Readable(const std::string& path) {
  return access(path.c_str(), R_OK) == 0;
}

}  // namespace

ResolvedFont ResolveFromFontList(const std::string& name, const FontListPaths& paths) {
  ResolvedFont font;
  font.fallback = true;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_file(paths.list_path.c_str());
  const pugi::xml_node set = doc.child("familyset");
  // pugixml can keep the part it parsed before an error, so the parse result is checked as well as
  // the root.
  if (!parsed || !set) {
    LogError("Label: cannot read the font list %s (%s)", paths.list_path.c_str(),
             parsed ? "no <familyset>" : parsed.description());
    for (const char* file : {"Roboto-Regular.ttf", "DroidSans.ttf"}) {
      const std::string path = paths.font_dir + "/" + file;
      if (Readable(path)) {
        font.file = path;
        font.family = "sans-serif";
        break;
      }
    }
    return font;
  }

  pugi::xml_node family = FindFamily(set, name);
  int weight = kRegularWeight;
  if (!family) {
    // The first alias of that name decides. With weight 500 and a family of 400 and 500 files the
    // scores are 100 and 0, so the 500 file is picked.
    for (pugi::xml_node alias : set.children("alias")) {
      if (!SameName(alias.attribute("name").as_string(), name)) continue;
      family = FindFamily(set, alias.attribute("to").as_string());
      weight = alias.attribute("weight").as_int(kRegularWeight);
      break;
    }
  }
  if (family) {
    font.fallback = false;
  } else {
    // The platform's default: the sans-serif family, which Android lists first.
    family = FindFamily(set, "sans-serif");
    // Goes on only while no family is found, and passes over families without a name.
    for (pugi::xml_node f : set.children("family")) {
      if (family) break;
      if (*f.attribute("name").as_string()) family = f;
    }
  }
  if (!family) return font;
  const std::string file = PickFont(family, weight);
  // The file stays empty here although fallback can be false: the family was known but held no
  // usable font.
  if (file.empty()) return font;
  font.file = paths.font_dir + "/" + file;
  font.family = family.attribute("name").as_string();
  return font;
}

}  // namespace zk
