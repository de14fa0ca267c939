/*
 * Parses skeleton JSON into a SkeletonData, scaling lengths as they are read. Run parses under a
 * depth guard, then reads metadata, bones, slots, skins and animations in that order, because
 * later stages look up names from earlier ones and the metadata decides how curves are read.
 * Structural errors are logged and give a null result, while skipped features gather in
 * unsupported_ for one warning. A reader serves a single Run, which gives its data away at the
 * end.
 */
#include "skeleton/skeleton_json.h"

#include <algorithm>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace zk::skel {

namespace {

using nlohmann::json;

// Deeper nesting than any skeleton export uses (about ten levels) is refused
// while parsing, so no later walk over the document can run out of stack.
constexpr int kMaxJsonDepth = 64;

// The member `key` of `obj`, or an empty object when there is none. Always a
// reference: a conditional between a member and a temporary would copy the
// member, and with it the whole subtree.
const json& MemberOrEmpty(const json& obj, const char* key) {
  // Static, so the returned reference stays valid after the call.
  static const json kEmpty = json::object();
  if (!obj.is_object()) return kEmpty;
  const auto it = obj.find(key);
  return it != obj.end() ? *it : kEmpty;
}

// A member of another type counts as missing: "x": "5" gives the fallback. A value of 1e300 is
// held to 1e30, which a float can store.
float Num(const json& obj, const char* key, float fallback) {
  if (!obj.is_object()) return fallback;
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_number()) return fallback;
  // Out-of-range numbers would not convert to float safely.
  return static_cast<float>(std::clamp(it->get<double>(), -1e30, 1e30));
}

// The fallback may be another Str call, which is how callers try several keys in turn.
std::string Str(const json& obj, const char* key, const std::string& fallback = {}) {
  if (!obj.is_object()) return fallback;
  const auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Upper and lower case are equal: 'B' and 'b' both give 11.
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBBAA" or "RRGGBB" (alpha 1) into channels 0..1.
bool ParseColor(const std::string& hex, float* rgba) {
  // Checked first, so the loop reads only whole pairs and writes at most four channels.
  if (hex.size() != 8 && hex.size() != 6) return false;
  // Set before the loop: eight digits overwrite it, six leave it at 1.
  rgba[3] = 1;
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // "80" is 8 · 16 + 0 = 128, which gives about 0.502.
    rgba[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return true;
}

class JsonReader {
 public:
  JsonReader(const std::string& file, float scale) : file_(file), scale_(scale) {}

  std::shared_ptr<SkeletonData> Run(std::string_view text) {
    bool too_deep = false;
    // The root container opens at depth 0, so 64 nested levels pass and the 65th, opening at depth
    // 64, trips the guard.
    const json::parser_callback_t depth_guard = [&too_deep](int depth, json::parse_event_t event,
                                                            json&) {
      if ((event == json::parse_event_t::object_start ||
           event == json::parse_event_t::array_start) &&
          depth >= kMaxJsonDepth) {
        too_deep = true;
      }
      return !too_deep;  // once too deep, nothing more is kept
    };
    // The final false turns parse exceptions off; a syntax error gives a discarded value instead,
    // tested below.
    const json root = json::parse(text.begin(), text.end(), depth_guard, false);
    // Tested before the general check, since a document cut short by the guard would otherwise be
    // reported as invalid JSON.
    if (too_deep) {
      return Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    if (root.is_discarded() || !root.is_object()) return Fail("not valid skeleton JSON");
    data_ = std::make_shared<SkeletonData>();
    try {
      // The first reader to fail stops the chain. It has already logged the cause through Fail, so
      // nothing is added here.
      if (!ReadMetadata(root) || !ReadBones(root) || !ReadSlots(root) || !ReadSkins(root) ||
          !ReadAnimations(root)) {
        return nullptr;
      }
    } catch (const json::exception& e) {
      return Fail(std::string("malformed data: ") + e.what());
    }
    // Presence alone counts, so an empty "ik" list is reported too.
    for (const char* key : {"ik", "transform", "path", "physics", "events"}) {
      if (root.contains(key)) unsupported_.insert(key);
    }
    if (!unsupported_.empty()) {
      std::string list;
      // The set has removed repeats and sorted the names: "ik" and "events" give "events, ik".
      for (const std::string& s : unsupported_) list += (list.empty() ? "" : ", ") + s;
      Logf(LogLevel::kWarning, "skeleton", "skeleton %s: skipped unsupported features: %s",
           file_.c_str(), list.c_str());
    }
    return std::move(data_);
  }

 private:
  // The null pointer converts to Run's empty result; readers that return bool discard it with the
  // comma operator and yield false.
  std::nullptr_t Fail(const std::string& why) {
    Logf(LogLevel::kError, "skeleton", "skeleton %s: %s", file_.c_str(), why.c_str());
    return nullptr;
  }

  bool ReadMetadata(const json& root) {
    // A missing section is no error: the strings stay empty and the sizes 0.
    const json& meta = MemberOrEmpty(root, "skeleton");
    data_->hash = Str(meta, "hash");
    // Its first character sets legacy_curves_ below: "3.8" turns it on, while a version starting
    // with 4, or none, leaves it off.
    data_->version = Str(meta, "spine");
    data_->width = Num(meta, "width", 0) * scale_;
    data_->height = Num(meta, "height", 0) * scale_;
    data_->images_path = Str(meta, "images");
    // 3.x writes Bezier controls as fractions of the key interval.
    legacy_curves_ =
        !data_->version.empty() && data_->version[0] >= '0' && data_->version[0] <= '3';
    return true;
  }

  bool ReadBones(const json& root) {
    const auto it = root.find("bones");
    if (it == root.end() || !it->is_array()) return Fail("no bones"), false;
    // Refused by count before any bone is built.
    if (it->size() > kMaxBones) {
      return Fail(std::to_string(it->size()) + " bones, more than " + std::to_string(kMaxBones)),
             false;
    }
    for (const json& b : *it) {
      BoneData bone;
      bone.name = Str(b, "name");
      if (bone.name.empty()) return Fail("a bone has no name"), false;
      // Names are the only link from children, slots and timelines to a bone, so a second bone of
      // the same name could never be reached.
      if (data_->FindBoneIndex(bone.name) >= 0)
        return Fail("bone \"" + bone.name + "\" defined twice"), false;
      // Equals the position that AddBone gives the bone below; parent and slot links rely on it.
      bone.index = static_cast<int>(data_->bones.size());
      const std::string parent = Str(b, "parent");
      if (!parent.empty()) {
        // Only bones already added are found, so a parent listed later, or the bone itself, is
        // refused. This gives the parents-first order that UpdateWorldTransform needs for its
        // single pass.
        bone.parent = data_->FindBoneIndex(parent);
        if (bone.parent < 0) {
          return Fail("bone \"" + bone.name + "\": parent \"" + parent + "\" not found"), false;
        }
      }
      // Lengths and positions take the scale, angles and factors do not: at scale 0.5 an x of 40
      // becomes 20, but a rotation of 30 stays 30.
      bone.length = Num(b, "length", 0) * scale_;
      bone.x = Num(b, "x", 0) * scale_;
      bone.y = Num(b, "y", 0) * scale_;
      bone.rotation = Num(b, "rotation", 0);
      bone.scale_x = Num(b, "scaleX", 1);
      bone.scale_y = Num(b, "scaleY", 1);
      bone.shear_x = Num(b, "shearX", 0);
      bone.shear_y = Num(b, "shearY", 0);
      // "inherit" wins over "transform"; with neither the mode is normal.
      const std::string mode = Str(b, "inherit", Str(b, "transform", "normal"));
      if (mode == "normal")
        bone.inherit = Inherit::kNormal;
      else if (mode == "onlyTranslation")
        bone.inherit = Inherit::kOnlyTranslation;
      else if (mode == "noRotationOrReflection")
        bone.inherit = Inherit::kNoRotationOrReflection;
      else if (mode == "noScale")
        bone.inherit = Inherit::kNoScale;
      else if (mode == "noScaleOrReflection")
        bone.inherit = Inherit::kNoScaleOrReflection;
      else
        return Fail("bone \"" + bone.name + "\": unknown inherit mode \"" + mode + "\""), false;
      data_->AddBone(std::move(bone));
    }
    // An empty list gets through the loop, but a skeleton needs at least one bone.
    if (data_->bones.empty()) return Fail("no bones"), false;
    return true;
  }

  bool ReadSlots(const json& root) {
    const auto it = root.find("slots");
    if (it == root.end()) return true;
    if (!it->is_array()) return Fail("\"slots\" is not a list"), false;
    for (const json& s : *it) {
      SlotData slot;
      slot.name = Str(s, "name");
      if (slot.name.empty()) return Fail("a slot has no name"), false;
      // The slot's position in the list, which also keys the skins' attachments.
      slot.index = static_cast<int>(data_->slots.size());
      const std::string bone = Str(s, "bone");
      slot.bone = data_->FindBoneIndex(bone);
      // A slot without a bone name fails here too, as no bone has an empty name.
      if (slot.bone < 0)
        return Fail("slot \"" + slot.name + "\": bone \"" + bone + "\" not found"), false;
      if (!ReadColor(s, "color", slot.color, "slot \"" + slot.name + "\"")) return false;
      if (s.contains("dark")) unsupported_.insert("dark tint");
      slot.attachment = Str(s, "attachment");
      // A name not matched below leaves the slot at kNormal.
      const std::string blend = Str(s, "blend", "normal");
      if (blend == "additive")
        slot.blend = BlendMode::kAdditive;
      else if (blend == "multiply")
        slot.blend = BlendMode::kMultiply;
      else if (blend == "screen")
        slot.blend = BlendMode::kScreen;
      data_->AddSlot(std::move(slot));
    }
    return true;
  }

  bool ReadColor(const json& obj, const char* key, Color4F& color, const std::string& owner) {
    const std::string hex = Str(obj, key);
    // With no colour given, the owner keeps its default.
    if (hex.empty()) return true;
    float c[4];
    // Parsed into a local array, so a bad string leaves the owner's colour untouched.
    if (!ParseColor(hex, c)) return Fail(owner + ": bad colour \"" + hex + "\""), false;
    color = {c[0], c[1], c[2], c[3]};
    return true;
  }

  bool ReadSkins(const json& root) {
    const auto it = root.find("skins");
    if (it == root.end()) return true;
    if (it->is_object()) {  // 3.x: skin name -> slots
      for (const auto& [name, slots] : it->items()) {
        if (!ReadSkin(name, slots)) return false;
      }
    } else if (it->is_array()) {  // 4.x: [{name, attachments}]
      for (const json& skin : *it) {
        const std::string name = Str(skin, "name");
        if (name.empty()) return Fail("a skin has no name"), false;
        // A skin without attachments is still added, so SetSkin can select it.
        if (!ReadSkin(name, MemberOrEmpty(skin, "attachments"))) return false;
        for (const char* key : {"bones", "ik", "transform", "path", "physics"}) {
          if (skin.contains(key)) unsupported_.insert(std::string("skin ") + key);
        }
      }
    } else {
      return Fail("\"skins\" is neither an object nor a list"), false;
    }
    // The default skin first, so lookups fall back to skins[0].
    std::stable_partition(data_->skins.begin(), data_->skins.end(),
                          [](const Skin& s) { return s.name == "default"; });
    return true;
  }

  bool ReadSkin(const std::string& name, const json& slots) {
    if (!slots.is_object()) return Fail("skin \"" + name + "\" is malformed"), false;
    Skin skin;
    skin.name = name;
    for (const auto& [slot_name, attachments] : slots.items()) {
      const int slot = data_->FindSlotIndex(slot_name);
      if (slot < 0) {
        std::string why = "skin \"" + name + "\": slot \"";
        why += slot_name;
        why += "\" not found";
        return Fail(why), false;
      }
      if (!attachments.is_object()) return Fail("skin \"" + name + "\" is malformed"), false;
      for (const auto& [key, a] : attachments.items()) {
        const std::string type = Str(a, "type", "region");
        // Skipped attachments are not entered in the skin, so looking them up by name finds
        // nothing in it.
        if (type != "region") {
          unsupported_.insert(type + " attachments");
          continue;
        }
        RegionAttachment att;
        att.name = key;
        // The atlas region is named by "path", else "name", else the attachment's own key.
        att.path = Str(a, "path", Str(a, "name", key));
        att.x = Num(a, "x", 0) * scale_;
        att.y = Num(a, "y", 0) * scale_;
        att.rotation = Num(a, "rotation", 0);
        // The default size is scaled like a given one: at scale 0.5 it becomes 16.
        att.width = Num(a, "width", 32) * scale_;
        att.height = Num(a, "height", 32) * scale_;
        att.scale_x = Num(a, "scaleX", 1);
        att.scale_y = Num(a, "scaleY", 1);
        if (!ReadColor(a, "color", att.color, "attachment \"" + key + "\"")) return false;
        // Must follow the placement and size fields, from which the corners are made.
        att.ComputeUnboundCorners();
        // Taken before the append, so it is the new attachment's index. Skins hold indexes, not
        // pointers, so growth of the list and the later reordering of skins leave them valid.
        skin.attachments[{slot, key}] = static_cast<int>(data_->attachments.size());
        data_->attachments.push_back(std::move(att));
      }
    }
    data_->skins.push_back(std::move(skin));
    return true;
  }

  bool ReadAnimations(const json& root) {
    const auto it = root.find("animations");
    if (it == root.end()) return true;
    if (!it->is_object()) return Fail("\"animations\" is not an object"), false;
    for (const auto& [name, a] : it->items()) {
      if (!a.is_object()) return Fail("animation \"" + name + "\" is malformed"), false;
      Animation anim;
      anim.name = name;
      // Both readers also raise anim.duration to the last key time they meet.
      if (!ReadBoneTimelines(a, anim) || !ReadSlotTimelines(a, anim)) return false;
      for (const char* key : {"ik", "transform", "path", "physics", "deform", "attachments",
                              "events", "drawOrder", "draworder"}) {
        if (a.contains(key)) unsupported_.insert(std::string("animation ") + key);
      }
      data_->animations.push_back(std::move(anim));
    }
    return true;
  }

  // How one bone timeline type is read. Only the first "channels" entries of keys are used; the
  // second is null for one-channel types. The fallback is the neutral value: 1 for scales, 0 for
  // the rest.
  struct ChannelLayout {
    BoneProperty property;
    int channels;
    const char* keys[2];
    float fallback;
    bool scaled;
  };

  static const ChannelLayout* BoneLayout(const std::string& name) {
    static const std::pair<const char*, ChannelLayout> kLayouts[] = {
        {"rotate", {BoneProperty::kRotate, 1, {"value", nullptr}, 0, false}},
        {"translate", {BoneProperty::kTranslate, 2, {"x", "y"}, 0, true}},
        {"translatex", {BoneProperty::kTranslateX, 1, {"value", nullptr}, 0, true}},
        {"translatey", {BoneProperty::kTranslateY, 1, {"value", nullptr}, 0, true}},
        {"scale", {BoneProperty::kScale, 2, {"x", "y"}, 1, false}},
        {"scalex", {BoneProperty::kScaleX, 1, {"value", nullptr}, 1, false}},
        {"scaley", {BoneProperty::kScaleY, 1, {"value", nullptr}, 1, false}},
        {"shear", {BoneProperty::kShear, 2, {"x", "y"}, 0, false}},
        {"shearx", {BoneProperty::kShearX, 1, {"value", nullptr}, 0, false}},
        {"sheary", {BoneProperty::kShearY, 1, {"value", nullptr}, 0, false}},
    };
    for (const auto& [key, layout] : kLayouts) {
      // Compares text, since name is a std::string, and is case-sensitive. The table is static, so
      // the returned pointer stays valid.
      if (name == key) return &layout;
    }
    return nullptr;
  }

  bool ReadBoneTimelines(const json& a, Animation& anim) {
    const auto it = a.find("bones");
    if (it == a.end()) return true;
    if (!it->is_object())
      return Fail("animation \"" + anim.name + "\": \"bones\" is malformed"), false;
    for (const auto& [bone_name, timelines] : it->items()) {
      const int bone = data_->FindBoneIndex(bone_name);
      if (bone < 0)
        return Fail("animation \"" + anim.name + "\": bone \"" + bone_name + "\" not found"), false;
      if (!timelines.is_object())
        return Fail("animation \"" + anim.name + "\" is malformed"), false;
      for (const auto& [type, keys] : timelines.items()) {
        const ChannelLayout* layout = BoneLayout(type);
        if (layout == nullptr) {
          // An unknown timeline type is skipped and the rest of the animation still loads.
          unsupported_.insert("bone timeline " + type);
          continue;
        }
        BoneTimeline tl{bone, layout->property, CurveTimeline(layout->channels)};
        // Only translations are lengths. The same factor goes to ReadKeys, so that curve controls
        // match the scaled values.
        const float factor = layout->scaled ? scale_ : 1.0f;
        const bool ok = ReadKeys(keys, tl.keys, anim, factor, [&](const json& k, float* out) {
          // At scale 0.5 a translate key with only x = 10 gives {5, 0}: the missing y takes the
          // fallback.
          for (int c = 0; c < layout->channels; ++c) {
            const char* key = layout->keys[c];
            // 3.x names the rotate value "angle".
            float v =
                Num(k, key,
                    layout->property == BoneProperty::kRotate ? Num(k, "angle", layout->fallback)
                                                              : layout->fallback);
            out[c] = v * factor;
          }
          return true;
        });
        if (!ok) return false;
        anim.bone_timelines.push_back(std::move(tl));
      }
    }
    return true;
  }

  bool ReadSlotTimelines(const json& a, Animation& anim) {
    const auto it = a.find("slots");
    if (it == a.end()) return true;
    if (!it->is_object())
      return Fail("animation \"" + anim.name + "\": \"slots\" is malformed"), false;
    for (const auto& [slot_name, timelines] : it->items()) {
      const int slot = data_->FindSlotIndex(slot_name);
      if (slot < 0)
        return Fail("animation \"" + anim.name + "\": slot \"" + slot_name + "\" not found"), false;
      if (!timelines.is_object())
        return Fail("animation \"" + anim.name + "\" is malformed"), false;
      for (const auto& [type, keys] : timelines.items()) {
        // Needed here because the attachment branch walks the list itself, without ReadKeys.
        if (!keys.is_array())
          return Fail("animation \"" + anim.name + "\": keys are not a list"), false;
        if (type == "attachment") {
          AttachmentTimeline tl;
          tl.slot = slot;
          for (const json& k : keys) {
            tl.times.push_back(Num(k, "time", 0));
            // A key that is not an object, or whose name is missing or null, is stored as nullopt,
            // so times and names stay the same length.
            const auto name = k.is_object() ? k.find("name") : k.end();
            if (name != k.end() && name->is_string())
              tl.names.emplace_back(name->get<std::string>());
            else
              tl.names.emplace_back(std::nullopt);
            anim.duration = std::max(anim.duration, tl.times.back());
          }
          // Equal times are allowed; only a step backwards fails.
          if (!std::is_sorted(tl.times.begin(), tl.times.end()))
            return Fail("animation \"" + anim.name + "\": keys out of order"), false;
          anim.attachment_timelines.push_back(std::move(tl));
        } else if (type == "color" || type == "rgba" || type == "rgb" || type == "alpha") {
          ColorTimeline tl;
          tl.slot = slot;
          tl.kind = type == "rgb"     ? ColorTimeline::Kind::kRgb
                    : type == "alpha" ? ColorTimeline::Kind::kAlpha
                                      : ColorTimeline::Kind::kRgba;
          const int channels = tl.kind == ColorTimeline::Kind::kRgb     ? 3
                               : tl.kind == ColorTimeline::Kind::kAlpha ? 1
                                                                        : 4;
          tl.keys = CurveTimeline(channels);
          const bool ok = ReadKeys(keys, tl.keys, anim, 1.0f, [&](const json& k, float* out) {
            // An alpha timeline holds plain numbers under "value", not hex strings.
            if (channels == 1) {
              out[0] = Num(k, "value", 1);
              return true;
            }
            float c[4] = {1, 1, 1, 1};
            // A key without a colour counts as opaque white.
            const std::string hex = Str(k, "color", "FFFFFFFF");
            if (!ParseColor(hex, c))
              return Fail("animation \"" + anim.name + "\": bad colour \"" + hex + "\""), false;
            // An rgb timeline copies only the first three channels: "FF8000" gives 1, about 0.502
            // and 0.
            std::copy(c, c + channels, out);
            return true;
          });
          if (!ok) return false;
          anim.color_timelines.push_back(std::move(tl));
        } else {
          unsupported_.insert("slot timeline " + type);
        }
      }
    }
    return true;
  }

  // Fills a timeline in two passes, keys first and then curves. The callback writes one key's
  // values, already scaled, into v and returns false after logging an error.
  template <class ValueFn>
  bool ReadKeys(const json& keys, CurveTimeline& tl, Animation& anim, float factor,
                ValueFn&& values) {
    if (!keys.is_array())
      return Fail("animation \"" + anim.name + "\": keys are not a list"), false;
    float v[Curve::kMaxChannels];
    float last = -1;
    for (const json& k : keys) {
      const float time = Num(k, "time", 0);
      // Times may repeat but not fall: 0, 0.5, 0.5 passes, while 0.5, 0.4 is refused.
      if (time < last) return Fail("animation \"" + anim.name + "\": keys out of order"), false;
      last = time;
      if (!values(k, v)) return false;
      tl.AddKey(time, v);
    }
    // Run after all keys are in, as a curve needs the time and values of the key after it.
    for (size_t i = 0; i < tl.KeyCount(); ++i) ReadCurve(keys[i], tl, i, factor);
    tl.PrepareCurves();
    // The longest timeline sets the length: ends at 1.2 and 2 give 2.
    anim.duration = std::max(anim.duration, tl.LastTime());
    return true;
  }

  // The curve of key i, which leads to key i + 1.
  void ReadCurve(const json& k, CurveTimeline& tl, size_t i, float factor) {
    // The last key has no following key, so a curve on it is ignored.
    if (!k.is_object() || i + 1 >= tl.KeyCount()) return;
    const auto it = k.find("curve");
    if (it == k.end()) return;
    Curve& curve = tl.CurveAt(i);
    if (it->is_string()) {
      // Any other string leaves the curve's kind as it was.
      if (*it == "stepped") curve.kind = CurveKind::kStepped;
      return;
    }
    const size_t channels = static_cast<size_t>(tl.Channels());
    std::vector<float> n;
    if (it->is_number()) {  // 3.8: curve, c2, c3, c4
      n = {Num(k, "curve", 0), Num(k, "c2", 0), Num(k, "c3", 1), Num(k, "c4", 1)};
    } else if (it->is_array()) {
      for (const json& x : *it) {
        // One entry that is not a number drops the whole curve, but not the key.
        if (!x.is_number()) return;
        n.push_back(static_cast<float>(std::clamp(x.get<double>(), -1e30, 1e30)));
      }
    } else {
      return;
    }
    const float t0 = tl.KeyTime(i), t1 = tl.KeyTime(i + 1);
    const float* v0 = tl.KeyValues(i);
    const float* v1 = tl.KeyValues(i + 1);
    // The single-number form holds fractions whatever the version says.
    if (legacy_curves_ || it->is_number()) {
      // One set of four fractions serves all channels.
      if (n.size() != 4) return;
      for (size_t c = 0; c < channels; ++c) {
        // Fractions become absolute times and values. From time 1 to 3 and value 10 to 20, {0.25,
        // 0, 0.75, 1} gives {1.5, 10, 2.5, 20}. The key values are already scaled, so factor is
        // not applied again.
        curve.bezier[c] = {t0 + n[0] * (t1 - t0), v0[c] + n[1] * (v1[c] - v0[c]),
                           t0 + n[2] * (t1 - t0), v0[c] + n[3] * (v1[c] - v0[c])};
      }
    } else {
      if (n.size() < 4 * channels) return;  // malformed: stays linear
      // Translate controls are positions and scale like the values.
      for (size_t c = 0; c < channels; ++c) {
        // Each channel has its own four numbers, in absolute units: channel 1 starts at n[4].
        // Times are not scaled; with factor 0.5 a control value of 40 becomes 20.
        curve.bezier[c] = {n[4 * c], n[4 * c + 1] * factor, n[4 * c + 2], n[4 * c + 3] * factor};
      }
    }
    // Set last, so the early returns above leave the kind unchanged.
    curve.kind = CurveKind::kBezier;
  }

  // A reference, so the caller's string must outlive the reader.
  const std::string& file_;
  float scale_;
  bool legacy_curves_ = false;
  std::shared_ptr<SkeletonData> data_;
  std::set<std::string> unsupported_;
};

}  // namespace

std::shared_ptr<SkeletonData> ReadSkeletonJson(std::string_view text, const std::string& file_name,
                                               float scale) {
  // The reader is a temporary that ends with this statement, so its reference to file_name cannot
  // dangle.
  return JsonReader(file_name, scale).Run(text);
}

}  // namespace zk::skel
