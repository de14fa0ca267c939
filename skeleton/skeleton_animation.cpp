/*
 * Builds a drawable node from skeleton JSON and its atlas, advances its animation and emits quads
 * for the visible slots. Loading reads the JSON, binds atlas regions to its attachments, then
 * gathers textures in page order, so that an attachment's page number indexes textures_. Update
 * and SetAnimation end in Pose, which leaves the world transforms that Draw reads. Cell quads are
 * cached by attachment address, which stays valid because the node shares ownership of the data.
 */
#include "skeleton/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/turned_cells.h"
#include "skeleton/skeleton_files.h"
#include "skeleton/skeleton_json.h"

namespace zk::skel {

namespace {

// A function-local static is built on first use, so a loader can be set even during static
// initialisation. It is shared by all nodes.
SkeletonAnimation::TextureLoader& CustomLoader() {
  static SkeletonAnimation::TextureLoader loader;
  return loader;
}

// Textures hold premultiplied colour, so every blend works on premultiplied sources.
BlendFunc BlendFor(BlendMode mode) {
  switch (mode) {
    case BlendMode::kNormal:
      return BlendFunc::AlphaPremultiplied();
    case BlendMode::kAdditive:
      return {1, 1};  // ONE, ONE
    case BlendMode::kMultiply:
      // A clear source leaves the destination alone: 0·D + D·(1 - 0) = D.
      return {0x0306, 0x0303};  // DST_COLOR, ONE_MINUS_SRC_ALPHA
    case BlendMode::kScreen:
      // Half over half gives 0.5 + 0.5·(1 - 0.5) = 0.75, so the result brightens without passing
      // 1.
      return {1, 0x0301};  // ONE, ONE_MINUS_SRC_COLOR
  }
  return BlendFunc::AlphaPremultiplied();
}

uint8_t ToByte(float v) {
  // Clamped first, because converting an out-of-range float to an integer is undefined. Halves
  // round up: 0.5 becomes 127.5 + 0.5 = 128.
  return static_cast<uint8_t>(std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
}

std::string DirectoryOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  // The slash is kept, so "dolls/a.atlas" gives "dolls/"; a bare file name gives an empty string.
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

void SkeletonAnimation::SetTextureLoader(TextureLoader loader) {
  CustomLoader() = std::move(loader);
}

SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::CreateWithFiles(const std::string& json_file,
                                                      const std::string& atlas_file, float scale) {
  const std::optional<std::string> json_text = ReadSkeletonFile(json_file);
  if (!json_text) return nullptr;
  std::shared_ptr<SkeletonData> data = ReadSkeletonJson(*json_text, json_file, scale);
  if (!data) return nullptr;
  const std::optional<std::string> atlas_text = ReadSkeletonFile(atlas_file);
  if (!atlas_text) return nullptr;
  const std::optional<Atlas> atlas = ParseAtlas(*atlas_text, atlas_file);
  // Binding changes the data, so it must happen before the data is handed on as const.
  if (!atlas || !BindAtlas(*data, *atlas, DirectoryOf(atlas_file), json_file)) return nullptr;

  std::vector<RefPtr<Texture>> textures;
  for (const AtlasPageRef& page : data->pages) {
    if (!SkeletonFileExists(page.image)) {
      Logf(LogLevel::kError, "skeleton", "atlas %s: page image \"%s\" not found",
           atlas_file.c_str(), page.image.c_str());
      return nullptr;
    }
    const TextureLoader& custom = CustomLoader();
    if (custom) {
      // An empty result from a custom loader is kept as a null entry, which holds the page's
      // place; with the default loader it ends the load.
      textures.push_back(custom(page.image));
      continue;
    }
    RefPtr<Texture> texture = LoadPageTexture(page.image);
    if (!texture) return nullptr;  // the texture cache logged the file
    textures.push_back(std::move(texture));
  }
  return CreateWithData(std::move(data), std::move(textures));
}

SkeletonAnimation* SkeletonAnimation::CreateWithData(std::shared_ptr<const SkeletonData> data,
                                                     std::vector<RefPtr<Texture>> textures) {
  return CreateWith<SkeletonAnimation>([&](SkeletonAnimation* node) {
    return node->InitWithData(std::move(data), std::move(textures));
  });
}

bool SkeletonAnimation::InitWithData(std::shared_ptr<const SkeletonData> data,
                                     std::vector<RefPtr<Texture>> textures) {
  if (!data || data->bones.empty() || !Node::Init()) return false;
  data_ = std::move(data);
  // The skeleton and the animation state are both built from data_, so it must be set first.
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
  textures_ = std::move(textures);
  ScheduleUpdate(kUpdatePriority);
  return true;
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  // Checked before the cast to size_t, which would turn -1 into a huge track number.
  if (track < 0) {
    Logf(LogLevel::kError, "skeleton", "animation %s: negative track %d", name.c_str(), track);
    return nullptr;
  }
  TrackEntry* entry = state_->SetAnimation(static_cast<size_t>(track), name, loop);
  // Posing at once means a draw before the next Update already shows the new animation.
  if (entry != nullptr) Pose();
  return entry;
}

void SkeletonAnimation::Pose() {
  // Apply must come first: world transforms are derived from the local poses.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update(float dt) {
  state_->Update(dt * time_scale_);
  Pose();
}

void SkeletonAnimation::Draw(Renderer& renderer, const Affine& world) {
  const Color3B tint = GetDisplayedColor();
  const float node_r = tint.r / 255.0f, node_g = tint.g / 255.0f, node_b = tint.b / 255.0f;
  const float node_a = GetDisplayedOpacity() / 255.0f;
  for (const Slot* slot : skeleton_->DrawOrder()) {
    const RegionAttachment* att = slot->attachment;
    if (att == nullptr) continue;
    // The opacities multiply: slot 0.5, attachment 1 and node 0.5 give 0.25.
    const float alpha = slot->color.a * att->color.a * node_a;
    if (alpha <= 0) continue;
    // Premultiplied vertex colour, as the textures are.
    const Color4B color{ToByte(slot->color.r * att->color.r * node_r * alpha),
                        ToByte(slot->color.g * att->color.g * node_g * alpha),
                        ToByte(slot->color.b * att->color.b * node_b * alpha), ToByte(alpha)};
    Material material;
    // An unbound attachment has page -1, and textures_ may be shorter than the page list; both
    // skip the lookup.
    if (att->page >= 0 && static_cast<size_t>(att->page) < textures_.size()) {
      material.texture = textures_[static_cast<size_t>(att->page)].Get();
    }
    material.blend = BlendFor(slot->data->blend);
    const std::vector<Quad>& cells = CellsOf(*att, material.texture);
    if (!cells.empty() && Sprite::SplitsIntoCells() && Sprite::DrawsVisiblePartOnly()) {
      for (const Quad& cell : cells) {
        // A copy, since the cached cell stays in the bone's space and is transformed afresh on
        // each draw.
        Quad quad = cell;
        for (QuadVertex& v : quad.v) {
          const Vec2 p = world.Apply(slot->bone->LocalToWorld({v.x, v.y}));
          v.x = p.x, v.y = p.y, v.color = color;
        }
        renderer.AddQuad(quad, material);
      }
      continue;
    }
    // Without cells, or with either switch off, the whole rectangle is drawn as one quad.
    Quad quad;
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = world.Apply(slot->bone->LocalToWorld(att->corners[i]));
      quad.v[i] = {p.x, p.y, color, att->uvs[i].x, att->uvs[i].y};
    }
    renderer.AddQuad(quad, material);
  }
}

const std::vector<Quad>& SkeletonAnimation::CellsOf(const RegionAttachment& att,
                                                    const Texture* texture) {
  auto found = cells_.find(&att);
  // An empty result is cached too, so an attachment that yields no cells is not worked out again.
  // The first texture passed decides the entry.
  if (found != cells_.end()) return found->second;
  std::vector<Quad> cells;
  if (texture) {
    Quad local;
    for (int i = 0; i < 4; ++i) {
      local.v[i] = {att.corners[i].x, att.corners[i].y, {}, att.uvs[i].x, att.uvs[i].y};
    }
    cells = TurnedCellQuads(local, texture->GetCoverage(), texture->GetPixelsWide(),
                            texture->GetPixelsHigh());
  }
  // References to unordered_map elements survive rehashing, so the returned one stays valid as
  // more attachments are added.
  return cells_.emplace(&att, std::move(cells)).first->second;
}

}  // namespace zk::skel
