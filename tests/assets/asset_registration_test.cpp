// Registration: garments placed at their bone's setup position plus the layer
// offset sit on the doll's body, face layers placed at their anchors sit on the
// portrait's eyelids, cheeks and lips, and the title doll's pictures placed at
// their points in the body picture's pixels sit on that body. Checked on the
// drawn alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tests/assets/asset_fixture.h"

namespace zk::assets_test {
namespace {

using catalogue::DollLayer;
using catalogue::FaceLayer;
using catalogue::FormatPattern;
using catalogue::Point;

// A picture standing in world units (y up) with its centre at `centre`.
struct Placed {
  const formats::Image* image;
  Point centre;
  bool OpaqueAt(double x, double y) const {
    const int i = static_cast<int>(std::floor(x - (centre.x - image->width / 2.0)));
    const int j = static_cast<int>(std::floor((centre.y + image->height / 2.0) - y));
    if (i < 0 || j < 0 || i >= image->width || j >= image->height) return false;
    return image->rgba[(static_cast<size_t>(j) * image->width + i) * 4 + 3] > 128;
  }
  template <typename Fn>
  void ForEachOpaque(Fn fn) const {
    for (int j = 0; j < image->height; ++j) {
      for (int i = 0; i < image->width; ++i) {
        if (image->rgba[(static_cast<size_t>(j) * image->width + i) * 4 + 3] <= 128) continue;
        fn(centre.x - image->width / 2.0 + i + 0.5, centre.y + image->height / 2.0 - j - 0.5);
      }
    }
  }
};

// Share of a layer's opaque pixels that fall on any of the `under` pictures.
double Coverage(const Placed& layer, const std::vector<Placed>& under) {
  long total = 0, on = 0;
  layer.ForEachOpaque([&](double x, double y) {
    ++total;
    for (const auto& u : under) {
      if (u.OpaqueAt(x, y)) {
        ++on;
        break;
      }
    }
  });
  return total == 0 ? 0 : static_cast<double>(on) / total;
}

class DollRegistration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string dir = std::string(ZK_ASSET_DIR) + "/";
    const auto json = nlohmann::json::parse(ReadText(dir + catalogue::kSkeletonJson));
    for (const auto& bone : json.at("bones")) {
      Point p{bone.value("x", 0.0f), bone.value("y", 0.0f)};
      if (bone.contains("parent")) {
        const Point parent = bones_->at(bone.at("parent").get<std::string>());
        p = {p.x + parent.x, p.y + parent.y};
      }
      (*bones_)[bone.at("name").get<std::string>()] = p;
    }
    // Body regions cut out of the atlas page, centred on bone + attachment offset.
    const auto page = LoadPicture(catalogue::kSkeletonAtlasPage);
    ASSERT_TRUE(page.has_value());
    std::istringstream atlas(ReadText(dir + catalogue::kSkeletonAtlas));
    std::string line, region;
    while (std::getline(atlas, line)) {
      int x, y, w, h;
      if (std::sscanf(line.c_str(), " bounds: %d, %d, %d, %d", &x, &y, &w, &h) == 4) {
        formats::Image image{w, h, {}};
        for (int row = 0; row < h; ++row) {
          const auto* src = &page->rgba[(static_cast<size_t>(y + row) * page->width + x) * 4];
          image.rgba.insert(image.rgba.end(), src, src + static_cast<size_t>(w) * 4);
        }
        (*regions_)[region] = std::move(image);
      } else if (!line.empty() && line.find(':') == std::string::npos) {
        region = line;
      }
    }
    for (const auto& slot : json.at("slots")) {
      const std::string name = slot.at("attachment");
      const auto& att =
          json.at("skins")[0].at("attachments").at(slot.at("name").get<std::string>()).at(name);
      const Point bone = bones_->at(slot.at("bone").get<std::string>());
      body_->push_back(
          {&regions_->at(name), {bone.x + att.value("x", 0.0f), bone.y + att.value("y", 0.0f)}});
    }
  }

  static Placed Place(const catalogue::DollLayerInfo& layer, const formats::Image& image) {
    const Point bone = bones_->at(std::string(layer.bone));
    if (!layer.follows_bone_position) return {&image, catalogue::kSandalPosition};
    return {&image, {bone.x + layer.offset.x, bone.y + layer.offset.y}};
  }

  static inline std::map<std::string, Point>* bones_ = new std::map<std::string, Point>;
  static inline std::map<std::string, formats::Image>* regions_ =
      new std::map<std::string, formats::Image>;
  static inline std::vector<Placed>* body_ = new std::vector<Placed>;
};

TEST_F(DollRegistration, GarmentBasesLieOnTheBody) {
  ASSERT_EQ(body_->size(), 3u);
  for (DollLayer id :
       {DollLayer::kDress, DollLayer::kTop, DollLayer::kBottom, DollLayer::kWaistband,
        DollLayer::kSandal, DollLayer::kBangles, DollLayer::kNecklace}) {
    const auto& layer = catalogue::GetDollLayer(id);
    for (int n = layer.first_item; n <= layer.last_item; n += 3) {
      const std::string name = FormatPattern(layer.worn_pattern, n);
      const auto image = LoadPicture(name);
      ASSERT_TRUE(image.has_value()) << name;
      EXPECT_GT(Coverage(Place(layer, *image), *body_), 0.35) << name;
    }
  }
}

// Gold, front and back parts line up with their base: most of what they draw
// falls on the base garment of the same item.
TEST_F(DollRegistration, CompanionPartsLineUpWithTheirBase) {
  const struct {
    DollLayer base;
    std::vector<DollLayer> parts;
  } kGroups[] = {
      {DollLayer::kDress,
       {DollLayer::kDressGold, DollLayer::kDressFront, DollLayer::kDressFrontGold}},
      {DollLayer::kTop, {DollLayer::kTopGold, DollLayer::kTopFront, DollLayer::kTopFrontGold}},
      {DollLayer::kBottom, {DollLayer::kBottomGold}},
  };
  for (const auto& group : kGroups) {
    const auto& base_layer = catalogue::GetDollLayer(group.base);
    for (int n = base_layer.first_item; n <= base_layer.last_item; n += 4) {
      const auto base = LoadPicture(FormatPattern(base_layer.worn_pattern, n));
      ASSERT_TRUE(base.has_value());
      std::vector<Placed> under = {Place(base_layer, *base)};
      under.insert(under.end(), body_->begin(), body_->end());
      for (DollLayer part : group.parts) {
        const auto& layer = catalogue::GetDollLayer(part);
        const std::string name = FormatPattern(layer.worn_pattern, n);
        const auto image = LoadPicture(name);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_GT(Coverage(Place(layer, *image), under), 0.6) << name;
      }
    }
  }
}

TEST_F(DollRegistration, HeadLayersSitOnTheHead) {
  const Placed& head = body_->back();
  for (DollLayer id :
       {DollLayer::kEye, DollLayer::kEyeColour, DollLayer::kLipstick, DollLayer::kEyebrow,
        DollLayer::kCheekGlow, DollLayer::kBindi, DollLayer::kNoseRing}) {
    const auto& layer = catalogue::GetDollLayer(id);
    const std::string name = layer.first_image.empty() ? "" : std::string(layer.first_image);
    const auto image = LoadPicture(name);
    ASSERT_TRUE(image.has_value()) << name;
    EXPECT_GT(Coverage(Place(layer, *image), {head}), 0.9) << name;
  }
}

class FaceRegistration : public ::testing::Test {
 protected:
  static Placed PlaceFace(const catalogue::FaceLayerInfo& info, const formats::Image& image) {
    if (info.anchor == catalogue::FaceAnchor::kScreenCentre) return {&image, {384, 512}};
    return {&image, info.point};
  }
  static Placed Region(const char* name, Point offset, formats::Image* storage) {
    *storage = *LoadPicture(name);
    return {storage, {384 + offset.x, 512 + offset.y}};
  }
  static const formats::Image& Picture(const catalogue::FaceLayerInfo& info,
                                       const std::string& name, formats::Image* storage) {
    if (info.source == catalogue::ImageSource::kSheetFrame) return SheetFrames().at(name);
    *storage = *LoadPicture(name);
    return *storage;
  }
};

TEST_F(FaceRegistration, FaceLayersCoverTheirRegionsOfTheBaseDoll) {
  formats::Image eyelid, cheek, lips;
  const Placed regions[] = {
      Region(catalogue::kEyelidRegion, catalogue::kEyelidRegionOffset, &eyelid),
      Region(catalogue::kCheekRegion, catalogue::kCheekRegionOffset, &cheek),
      Region(catalogue::kLipRegion, catalogue::kLipRegionOffset, &lips)};
  const auto& doll_info = catalogue::GetFaceLayer(FaceLayer::kBaseDoll);
  const Placed doll = PlaceFace(doll_info, SheetFrames().at(std::string(doll_info.start_image)));
  const struct {
    FaceLayer layer;
    int region;
  } kCases[] = {
      {FaceLayer::kEyeShadow, 0},  {FaceLayer::kEyeGlow, 0},        {FaceLayer::kLens, 0},
      {FaceLayer::kOpenLashes, 0}, {FaceLayer::kClosedLashes, 0},   {FaceLayer::kOpenEye, 0},
      {FaceLayer::kBlush, 1},      {FaceLayer::kCheekHighlight, 1}, {FaceLayer::kLips, 2}};
  for (const auto& c : kCases) {
    const auto& info = catalogue::GetFaceLayer(c.layer);
    formats::Image storage;
    const std::string name(info.start_image);
    const Placed layer = PlaceFace(info, Picture(info, name, &storage));
    EXPECT_GT(Coverage(layer, {regions[c.region]}), 0.8) << name;
    EXPECT_GT(Coverage(layer, {doll}), 0.9) << name;
  }
}

TEST_F(FaceRegistration, JewelleryAndHairSitOnTheDoll) {
  const auto& doll_info = catalogue::GetFaceLayer(FaceLayer::kBaseDoll);
  const Placed doll = PlaceFace(doll_info, SheetFrames().at(std::string(doll_info.start_image)));
  // Earrings hang beside the neck, so only their studs and upper parts lie on the doll.
  const struct {
    FaceLayer layer;
    double least;
  } kCases[] = {{FaceLayer::kNecklace, 0.5},  {FaceLayer::kBindi, 0.9},
                {FaceLayer::kNoseRing, 0.9},  {FaceLayer::kEarrings, 0.15},
                {FaceLayer::kFrontHair, 0.5}, {FaceLayer::kEyebrows, 0.9}};
  for (const auto& c : kCases) {
    const auto& info = catalogue::GetFaceLayer(c.layer);
    const auto* category = catalogue::FindMakeupCategory(info.shows);
    ASSERT_NE(category, nullptr);
    for (int n = category->first_item; n <= category->last_item; n += 4) {
      const std::string name = FormatPattern(info.pattern, n);
      formats::Image storage;
      EXPECT_GT(Coverage(PlaceFace(info, Picture(info, name, &storage)), {doll}), c.least) << name;
    }
  }
}

// The title screen's doll: the body stands by its bottom centre and its other
// pictures are placed at points in the body picture's own pixels (y up from its
// bottom-left corner), each by its anchor.
class TitleDollRegistration : public ::testing::Test {
 protected:
  struct Child {
    const char* name;
    Point at;
    float anchor_y;  // anchor x is 0.5 for all
  };
  static constexpr Child kDressBack = {catalogue::kTitleDollDressBack, {478, 416}, 0.5f};
  static constexpr Child kHairBack = {catalogue::kTitleDollHairBack, {482, 860}, 1.0f};
  static constexpr Child kEyeOpen = {catalogue::kTitleDollEyeOpen, {478, 416}, 0.5f};
  static constexpr Child kEyeClose = {catalogue::kTitleDollEyeClose, {478, 416}, 0.5f};
  static constexpr Child kHairFront = {catalogue::kTitleDollHairFront, {481, 421}, 0.5f};

  struct Box {
    double x0, y0, x1, y1;
    bool Contains(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  };
  struct Centroid {
    double x = 0, y = 0;
  };

  static void SetUpTestSuite() {
    const auto body = LoadPicture(catalogue::kTitleDollBody);
    ASSERT_TRUE(body.has_value());
    *body_image_ = *body;
    for (const Child& child : {kDressBack, kHairBack, kEyeOpen, kEyeClose, kHairFront}) {
      const auto image = LoadPicture(child.name);
      ASSERT_TRUE(image.has_value()) << child.name;
      (*images_)[child.name] = *image;
    }
    FindHead();
  }

  static Placed Body() {
    return {body_image_, {body_image_->width / 2.0f, body_image_->height / 2.0f}};
  }
  static Placed Place(const Child& child) {
    const formats::Image& image = images_->at(child.name);
    return {&image, {child.at.x, child.at.y + (0.5f - child.anchor_y) * image.height}};
  }
  static Centroid CentroidOf(const Placed& p) {
    Centroid c;
    long n = 0;
    p.ForEachOpaque([&](double x, double y) {
      c.x += x;
      c.y += y;
      ++n;
    });
    if (n > 0) c = {c.x / n, c.y / n};
    return c;
  }
  static double ShareInside(const Placed& p, const Box& box) {
    long total = 0, inside = 0;
    p.ForEachOpaque([&](double x, double y) {
      ++total;
      inside += box.Contains(x, y);
    });
    return total == 0 ? 0 : static_cast<double>(inside) / total;
  }

  // The head is the top of the body picture down to the neck, the first row
  // under the head's widest row that is less than half as wide.
  static void FindHead() {
    const Placed body = Body();
    const int w = body_image_->width, h = body_image_->height;
    auto row_extent = [&](int y, double* x0, double* x1) {
      *x0 = w;
      *x1 = -1;
      for (int x = 0; x < w; ++x) {
        if (!body.OpaqueAt(x + 0.5, y + 0.5)) continue;
        *x0 = std::min<double>(*x0, x);
        *x1 = x + 1;
      }
      return *x1 > *x0 ? *x1 - *x0 : 0.0;
    };
    int top = h - 1;
    double x0, x1;
    while (top > 0 && row_extent(top, &x0, &x1) == 0) --top;
    double widest = 0;
    Box head{static_cast<double>(w), 0, 0, top + 1.0};
    for (int y = top; y > 0; --y) {
      const double width = row_extent(y, &x0, &x1);
      if (width > 0 && width < widest / 2) {
        head.y0 = y + 1;
        break;
      }
      widest = std::max(widest, width);
      head.x0 = std::min(head.x0, x0);
      head.x1 = std::max(head.x1, x1);
    }
    *head_ = head;
  }

  static inline formats::Image* body_image_ = new formats::Image;
  static inline std::map<std::string, formats::Image>* images_ =
      new std::map<std::string, formats::Image>;
  static inline Box* head_ = new Box;
};

// The points are body pixels: a body cropped around the doll would move every
// child off it.
TEST_F(TitleDollRegistration, BodyPictureSpansThePointsOfItsChildren) {
  EXPECT_EQ(body_image_->width, 956);
  EXPECT_GE(body_image_->height, 860);
  // The doll stands at the body's anchor, the bottom centre.
  const Centroid c = CentroidOf(Body());
  EXPECT_NEAR(c.x, 478, 20);
  // A head of believable size was found at the top of the doll.
  EXPECT_GT(head_->x1 - head_->x0, 80);
  EXPECT_GT(head_->y1 - head_->y0, 100);
  EXPECT_GT(head_->y0, body_image_->height * 0.6);
}

TEST_F(TitleDollRegistration, EyesLieOnTheFace) {
  for (const Child& eyes : {kEyeOpen, kEyeClose}) {
    const Placed placed = Place(eyes);
    EXPECT_GT(Coverage(placed, {Body()}), 0.9) << eyes.name;
    EXPECT_GT(ShareInside(placed, *head_), 0.95) << eyes.name;
    const Centroid c = CentroidOf(placed);
    EXPECT_NEAR(c.x, (head_->x0 + head_->x1) / 2, 8) << eyes.name;
  }
  // Blinking swaps the two pictures in place.
  const Centroid open = CentroidOf(Place(kEyeOpen)), closed = CentroidOf(Place(kEyeClose));
  EXPECT_NEAR(open.x, closed.x, 4);
  EXPECT_NEAR(open.y, closed.y, 8);
}

TEST_F(TitleDollRegistration, FrontHairCoversTheTopOfTheHead) {
  const Placed hair = Place(kHairFront);
  EXPECT_GT(Coverage(hair, {Body()}), 0.4);
  // Every body pixel of the head's top tenth (the crown) is under the hair.
  const Box crown = {head_->x0, head_->y1 - (head_->y1 - head_->y0) / 10, head_->x1, head_->y1};
  long crown_pixels = 0, covered = 0;
  Body().ForEachOpaque([&](double x, double y) {
    if (!crown.Contains(x, y)) return;
    ++crown_pixels;
    covered += hair.OpaqueAt(x, y);
  });
  ASSERT_GT(crown_pixels, 0);
  EXPECT_GT(static_cast<double>(covered) / crown_pixels, 0.97);
}

// The back pictures are drawn behind the body: the hair hangs from the head,
// the dress back sits around the torso, and both are mostly hidden by the body.
TEST_F(TitleDollRegistration, BackPicturesSitBehindTheirPartOfTheBody) {
  const Placed hair_back = Place(kHairBack), dress_back = Place(kDressBack);
  const double head_mid_x = (head_->x0 + head_->x1) / 2;
  const Centroid hair = CentroidOf(hair_back);
  EXPECT_NEAR(hair.x, head_mid_x, 10);
  EXPECT_GT(hair.y, head_->y0 - 150);
  EXPECT_LT(hair.y, head_->y1);
  EXPECT_GT(Coverage(hair_back, {Body(), Place(kHairFront)}), 0.5);

  const Centroid dress = CentroidOf(dress_back);
  EXPECT_NEAR(dress.x, head_mid_x, 20);
  EXPECT_LT(dress.y, head_->y0);  // below the neck
  EXPECT_GT(dress.y, body_image_->height * 0.15);
  EXPECT_GT(Coverage(dress_back, {Body()}), 0.6);
}

}  // namespace
}  // namespace zk::assets_test
