// The pieces of the asset loading at start-up: PCX files of the default data set (read
// from MODE13_DATA_DIR, else from "data": run from build/), the twenty blur passes, the
// polar and glow maps, and the vertex normals of a mesh the size of the largest one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/sphere_mesh.h"
#include "control/assets.h"
#include "gfx/pcx.h"
#include "machine/display.h"
#include "three_d/mesh.h"

namespace {

// The full path of a data set file, or "" (and the benchmark skipped) when it is not there.
std::string data_set_file(benchmark::State& bench, const char* name) {
  const char* from_environment = std::getenv("MODE13_DATA_DIR");
  const std::filesystem::path path =
      std::filesystem::absolute(std::filesystem::path(from_environment ? from_environment : "data") / name);
  if (std::filesystem::exists(path)) return path.string();
  bench.SkipWithError("the default data set is not there (set MODE13_DATA_DIR)");
  return "";
}

void BM_LoadPcxScreenWithPalette(benchmark::State& bench) {
  const std::string path = data_set_file(bench, "zumpa.pcx");
  if (path.empty()) return;
  std::vector<uint8_t> screen(kScreenBytes), palette(kPaletteBytes);
  for (auto _ : bench) {
    load_pcx_screen_with_palette(path.c_str(), screen.data(), palette.data());
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_LoadPcxScreenWithPalette)->Unit(benchmark::kMicrosecond);

void BM_LoadPcxTexture(benchmark::State& bench) {
  const std::string path = data_set_file(bench, "sp1.pcx");
  if (path.empty()) return;
  std::vector<uint8_t> texture(65536);
  for (auto _ : bench) {
    load_pcx_texture(path.c_str(), texture.data());
    benchmark::DoNotOptimize(texture.data());
  }
}
BENCHMARK(BM_LoadPcxTexture)->Unit(benchmark::kMicrosecond);

// The tallest picture, 320 x 650.
void BM_LoadPcxPicture(benchmark::State& bench) {
  const std::string path = data_set_file(bench, "skynat2.pcx");
  if (path.empty()) return;
  std::vector<uint8_t> picture(320 * 650);
  for (auto _ : bench) {
    load_pcx_picture(path.c_str(), picture.data(), 320, 650);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_LoadPcxPicture)->Unit(benchmark::kMicrosecond);

// The twenty passes with their frames, on a picture of bright and dark bands.
void BM_BlurFrames(benchmark::State& bench) {
  std::vector<uint8_t> source(kScreenBytes), picture(kScreenBytes);
  for (int32_t i = 0; i < kScreenBytes; ++i) source[i] = static_cast<uint8_t>((i / 7) % 3 ? 255 - i % 251 : 0);
  std::vector<uint8_t> frames(static_cast<size_t>(kScreenBytes) * kBlurFrames);
  for (auto _ : bench) {
    picture = source;
    blur_frames(picture.data(), frames.data());
    benchmark::DoNotOptimize(frames.data());
  }
}
BENCHMARK(BM_BlurFrames)->Unit(benchmark::kMicrosecond);

// The maps go to buffers of their own, so that the effect benchmarks' stay as they are.
template <void (*compute)()>
void BM_Maps(benchmark::State& bench) {
  std::vector<uint8_t> bytes(kScreenBytes * 4 + 65536);
  std::vector<int32_t> ints(kScreenBytes * 2);
  uint8_t* const saved_bytes[] = {polar3_depth, polar3_angle, polar4_radius, polar4_angle, glow_map};
  int32_t* const saved_ints[] = {polar2_depth, polar2_angle};
  polar3_depth = bytes.data();
  polar3_angle = polar3_depth + kScreenBytes;
  polar4_radius = polar3_angle + kScreenBytes;
  polar4_angle = polar4_radius + kScreenBytes;
  glow_map = polar4_angle + kScreenBytes;
  polar2_depth = ints.data();
  polar2_angle = ints.data() + kScreenBytes;
  for (auto _ : bench) {
    compute();
    benchmark::ClobberMemory();
  }
  polar3_depth = saved_bytes[0];
  polar3_angle = saved_bytes[1];
  polar4_radius = saved_bytes[2];
  polar4_angle = saved_bytes[3];
  glow_map = saved_bytes[4];
  polar2_depth = saved_ints[0];
  polar2_angle = saved_ints[1];
}
BENCHMARK(BM_Maps<compute_polar_maps>)->Name("BM_PolarMaps")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Maps<compute_glow_map>)->Name("BM_GlowMap")->Unit(benchmark::kMicrosecond);

// 23 rings of 24: 554 vertices and 1104 faces, about the show's largest mesh (576, 1120).
void BM_VertexNormals(benchmark::State& bench) {
  Sphere s = make_sphere(23, 24, 110);
  const int32_t vertex_count = static_cast<int32_t>(s.vertices.size());
  const int32_t face_count = static_cast<int32_t>(s.faces.size());
  for (auto _ : bench) {
    compute_vertex_normals(s.vertices.data(), vertex_count, s.faces.data(), face_count, s.normals.data());
    benchmark::DoNotOptimize(s.normals.data());
  }
}
BENCHMARK(BM_VertexNormals)->Unit(benchmark::kMicrosecond);

}  // namespace
