// The frame bodies of the first four effects (drawing only, no retrace wait, no copy to
// the screen), each after one per-tick pass, on pictures and textures of noise and a
// sphere the size of the first effect mesh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/sphere_mesh.h"
#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/logo_feedback_zoom.h"
#include "effects/object_over_zoomer.h"
#include "effects/squares_and_credits.h"
#include "effects/swirl_tunnel.h"
#include "gfx/pages.h"
#include "three_d/transform.h"

namespace {

void fill_noise(uint8_t* bytes, int32_t count, uint32_t seed, int32_t zero_every) {
  uint32_t x = seed * 2654435761u + 1;
  for (int32_t i = 0; i < count; ++i) {
    x = x * 1664525u + 1013904223u;
    bytes[i] = (zero_every && i % zero_every == 0) ? 0 : static_cast<uint8_t>(1 + (x >> 24) % 255);
  }
}

void prepare_bench_assets() {
  static bool ready = false;
  if (ready) return;
  allocate_asset_buffers();
  build_sin_cos_tables();
  compute_polar_maps();
  uint32_t seed = 1;
  for (uint8_t* palette : {pal_zumpa, pal_sp3, pal_pallo, pal_zumpa21}) fill_noise(palette, 768, seed++, 0);
  for (uint8_t* palette : {pal_zumpa, pal_sp3, pal_pallo, pal_zumpa21})
    for (int32_t i = 0; i < 768; ++i) palette[i] &= 63;
  for (uint8_t* picture : {img_qol1, img_zumpa2, img_zumpa, img_sequ, img_sha1, img_cred1, img_vurtxt, img_zumpa21,
                           img_zmp3})
    fill_noise(picture, 64000, seed++, 3);
  for (uint8_t* texture : {tex_sp1, tex_sp2, tex_sp3}) fill_noise(texture, 65536, seed++, 0);
  fill_noise(pic_valo_x, 62 * 62, seed++, 0);
  static Sphere sphere = make_sphere(20, 22, 110);
  mesh_juttu1 = Mesh{sphere.vertices.data(), sphere.projected.data(), sphere.normals.data(),
                     sphere.rotated_normals.data(), sphere.faces.data(),
                     static_cast<int32_t>(sphere.vertices.size()), static_cast<int32_t>(sphere.faces.size())};
  ready = true;
}

// Position 0, or position 1 with the morph running (the picture is put back each frame).
void BM_LogoFeedbackZoom(benchmark::State& bench) {
  prepare_bench_assets();
  const std::vector<uint8_t> picture(img_zumpa2, img_zumpa2 + 64000);
  LogoFeedbackZoomState state;
  logo_feedback_zoom_set_up(state);
  state.zoom = 1.0f;
  song_position = static_cast<int32_t>(bench.range(0));
  song_row = 0;
  for (auto _ : bench) {
    if (song_position == 1) std::memcpy(img_zumpa2, picture.data(), 64000);
    logo_feedback_zoom_tick(state);
    logo_feedback_zoom_draw(state);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LogoFeedbackZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ObjectOverZoomer(benchmark::State& bench) {
  prepare_bench_assets();
  ObjectOverZoomerState state;
  object_over_zoomer_set_up(state);
  for (auto _ : bench) {
    sync_hit = 1;
    object_over_zoomer_tick(state);
    object_over_zoomer_draw(state);
    std::memset(page1, 0, 64000);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ObjectOverZoomer)->Unit(benchmark::kMillisecond);

// With the shearing overlay and the whole credits picture.
void BM_SquaresAndCredits(benchmark::State& bench) {
  prepare_bench_assets();
  SquaresAndCreditsState state;
  squares_and_credits_set_up(state);
  state.overlay_mode = 2;
  state.reveal_count = 8;
  for (auto _ : bench) {
    squares_and_credits_tick(state);
    squares_and_credits_draw(state);
    std::memset(page1, 0, 64000);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SquaresAndCredits)->Unit(benchmark::kMillisecond);

// Position 8 (tunnel and picture) and position 10 (tunnel, small tunnel and text).
void BM_SwirlTunnel(benchmark::State& bench) {
  prepare_bench_assets();
  SwirlTunnelState state;
  swirl_tunnel_set_up(state);
  song_position = static_cast<int32_t>(bench.range(0));
  song_row = 0;
  for (auto _ : bench) {
    swirl_tunnel_tick(state);
    swirl_tunnel_draw(state);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SwirlTunnel)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
