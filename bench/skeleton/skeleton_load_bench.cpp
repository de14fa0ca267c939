// Loading a skeleton of N bones (each with a slot and a rotate timeline, so
// every bone and slot is looked up by name several times), next to parsing
// the same text with nlohmann::json alone. With lookups in constant time the
// load grows linearly with N, a small factor above the bare parse.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "skeleton/skeleton_json.h"

namespace {

std::string SkeletonOfBones(int count) {
  std::string bones, slots, timelines;
  for (int i = 0; i < count; ++i) {
    const std::string name = "b" + std::to_string(i);
    const char* sep = i ? ", " : "";
    bones.append(sep).append(R"({"name": ")").append(name).append("\"");
    if (i) bones.append(R"(, "parent": "b)").append(std::to_string(i - 1)).append("\"");
    bones.append("}");
    slots.append(sep).append(R"({"name": "s)").append(std::to_string(i));
    slots.append(R"(", "bone": ")").append(name).append("\"}");
    timelines.append(sep).append("\"").append(name);
    timelines.append(R"(": {"rotate": [{"value": 0}, {"time": 1, "value": 9}]})");
  }
  return R"({"bones": [)" + bones + R"(], "slots": [)" + slots +
         R"(], "animations": {"a": {"bones": {)" + timelines + "}}}}";
}

void BM_ReadSkeletonJson(benchmark::State& st) {
  const std::string text = SkeletonOfBones(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    auto data = zk::skel::ReadSkeletonJson(text, "bench.json");
    if (!data) zk::LogError("bench skeleton failed to load");
    benchmark::DoNotOptimize(data);
  }
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_ReadSkeletonJson)
    ->RangeMultiplier(4)
    ->Range(64, 1024)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The reference: the JSON parse alone, without reading any field.
void BM_ParseJsonOnly(benchmark::State& st) {
  const std::string text = SkeletonOfBones(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_ParseJsonOnly)
    ->RangeMultiplier(4)
    ->Range(64, 1024)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
