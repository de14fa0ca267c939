/*
 * Builds one JSON snapshot of the running game out of process-wide state: the Director, the look
 * table, the host call log, the audio backend, the texture counters and the scene tree. DumpGame
 * fills the sections by calling the helpers above it. The analytics lines are the one part the
 * caller hands in.
 */
#include "desktop/game_dump.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <variant>

#include "Classes/LookState.h"
#include "desktop/scene_dump.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "host/api/host_transport.h"

namespace zk::desktop {

using nlohmann::json;

std::string RunningScreenName() {
  const Scene* scene = Director::Get().GetRunningScene();
  if (!scene) return {};
  for (const Node* child : scene->GetChildren()) {
    // The first child with a non-empty class name gives the screen its name; unnamed children are
    // passed over.
    if (*child->ClassName()) return child->ClassName();
  }
  return {};
}

namespace {

json LookJson() {
  json look = json::object();
  for (const LookEntry& entry : LookStateTable()) {
    // The generic lambda assigns each alternative with its own type, so a number or flag is not
    // turned into text.
    std::visit([&](auto v) { look[entry.name] = v; }, entry.value);
  }
  return look;
}

// Resident memory of the process (Linux's /proc/self/statm; 0 elsewhere)
// and the bytes of every texture alive.
json MemoryJson() {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    long size = 0;
    // The second field is the resident page count: 5000 pages of 4096 bytes give 20480000.
    if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2) pages = 0;
    std::fclose(statm);
  }
  json out = {
      {"rss_bytes", static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE))},
      {"texture_bytes", Texture::GetLiveBytes()},
      {"textures", Texture::GetLiveCount()}};
#if defined(__GLIBC__)
  // What the allocator holds in use and free, over all its arenas.
  const struct mallinfo2 info = mallinfo2();
  // Blocks the allocator maps directly are counted apart from the arenas, so both are added.
  out["heap_in_use_bytes"] = info.uordblks + info.hblkhd;
  out["heap_free_bytes"] = info.fordblks;
#endif
  return out;
}

json AudioJson() {
  json calls = json::array();
  auto* recording =
      dynamic_cast<audio::RecordingAudioBackend*>(&audio::AudioEngine::Get().GetBackend());
  // Without a recording backend the section is an empty array, not an error.
  if (!recording) return calls;
  for (const audio::AudioCallRecord& record : recording->Calls()) {
    json call = json::object();
    for (const auto& field : record.Fields()) {
      const std::string& name = field.first;
      std::visit([&call, &name](const auto& v) { call[name] = v; }, field.second);
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace

json DumpGame(const DumpSources& sources) {
  Director& d = Director::Get();
  json out;
  out["time"] = d.GetTotalTime();
  out["frame"] = d.GetFrameCount();
  out["window"] = {d.GetWinSize().width, d.GetWinSize().height};
  out["screen"] = RunningScreenName();
  out["look"] = LookJson();
  out["host"] = json::parse(host::HostCallLog::ToJson());
  json analytics = json::array();
  for (const std::string& line : sources.analytics_lines) {
    // With exceptions off, a malformed line yields a discarded value instead of throwing out of
    // the dump.
    analytics.push_back(json::parse(line, nullptr, false));
  }
  out["analytics"] = std::move(analytics);
  out["audio"] = AudioJson();
  out["memory"] = MemoryJson();
  out["tree"] = DumpRunningScene();
  return out;
}

}  // namespace zk::desktop
