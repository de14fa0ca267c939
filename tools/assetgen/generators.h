// The generator's work items and the drawing entry points the groups share.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/asset_store.h"

namespace assetgen {

// One unit of drawing; the tasks of a group run in parallel.
struct Task {
  std::string group;
  std::function<void(AssetStore&)> run;
};

enum class GarmentPart { kBack, kBackGold, kBase, kGold, kFront, kFrontGold };

// Garments and accessories in skeleton units, as worn by the dress-up doll.
void DrawDressLayer(cairo_t* cr, int item, GarmentPart part);
void DrawTopLayer(cairo_t* cr, int item, GarmentPart part);
void DrawBottomLayer(cairo_t* cr, int item, bool gold);
void DrawSandal(cairo_t* cr, int item);
void DrawBangles(cairo_t* cr, int item);
void DrawWaistband(cairo_t* cr, int item);
void DrawNecklace(cairo_t* cr, int item);
void DrawHandOn(cairo_t* cr, int item);
void DrawCrown(cairo_t* cr, int item);

void AddDollTasks(std::vector<Task>& tasks);
void AddGarmentTasks(std::vector<Task>& tasks);
void AddAccessoryTasks(std::vector<Task>& tasks);
void AddMakeupFaceTasks(std::vector<Task>& tasks);
void AddThumbnailTasks(std::vector<Task>& tasks);
void AddMakeupThumbnails(AssetStore& store);  // after the dress-up thumbnails
void AddInterfaceTasks(std::vector<Task>& tasks);
// The title's logotype, 440 x 200: centred at x 228.5 it stays on screen.
zk::formats::Image TitleLogo();
void AddCategoryButtons(AssetStore& store);     // one task of the interface group
void AddMakeupToolPictures(AssetStore& store);  // another
void AddBackgroundTasks(std::vector<Task>& tasks);
void AddParticleTasks(std::vector<Task>& tasks);
void AddSoundTasks(std::vector<Task>& tasks);
void AddSkeletonTasks(std::vector<Task>& tasks);

// After the drawing: the sheets from the kept frames (adds the sheet files).
bool BuildMakeupSheets(AssetStore& store);
// The archive of every file; false on failure (logged).
bool WriteArchive(const AssetStore& store, const std::string& path, const char* password);
// A review picture of thumbnails, the dressed doll and the made-up face.
bool WriteContactSheet(const AssetStore& store, const std::string& path);

}  // namespace assetgen
