// One frame of each of the sixteen effects, in the order the show plays them, without the
// wait for the display. Effects 1 to 4 and 13 to 16 draw on pictures made up here; effects
// 5 to 12 on the default data set, read from MODE13_DATA_DIR, else from "data" (run from
// build/).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/offline.h"
#include "bench/sphere_mesh.h"
#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/box_over_ripples.h"
#include "effects/glow_logo.h"
#include "effects/gold_object.h"
#include "effects/greetings.h"
#include "effects/logo_feedback_zoom.h"
#include "effects/object_in_tunnel.h"
#include "effects/object_on_rings.h"
#include "effects/object_over_zoomer.h"
#include "effects/polar_ripple.h"
#include "effects/ripple_refraction.h"
#include "effects/rising_picture.h"
#include "effects/squares_and_credits.h"
#include "effects/star_trails.h"
#include "effects/stepwise_reveal.h"
#include "effects/swirl_tunnel.h"
#include "effects/twin_tunnel.h"
#include "gfx/pages.h"
#include "machine/display.h"
#include "three_d/transform.h"

namespace {

// What the asset buffers hold.
enum class Pictures { kNone, kNoise, kDrawnRuns, kDataSet };
Pictures in_buffers = Pictures::kNone;

// Bytes from 1 to 255, with a 0 every `zero_every` bytes (none when 0).
void fill_noise(uint8_t* bytes, int32_t count, uint32_t seed, int32_t zero_every) {
  uint32_t x = seed * 2654435761u + 1;
  for (int32_t i = 0; i < count; ++i) {
    x = x * 1664525u + 1013904223u;
    bytes[i] = (zero_every && i % zero_every == 0) ? 0 : static_cast<uint8_t>(1 + (x >> 24) % 255);
  }
}

// Effects 1 to 4: noise pictures, textures and palettes, and a sphere the size of the
// first effect's mesh.
void fill_noise_pictures() {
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
}

// Effects 13 to 16: runs of 1 to 32 pixels, half of them transparent, as drawn pictures
// have.
void fill_drawn_runs() {
  uint32_t seed = 12345;
  auto next = [&seed](int32_t range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(range));
  };
  auto fill = [&next](uint8_t* buffer, size_t size, int32_t most) {
    for (size_t i = 0; i < size;) {
      const uint8_t value = next(2) ? static_cast<uint8_t>(1 + next(most)) : 0;
      for (int32_t n = 1 + next(32); n > 0 && i < size; --n) buffer[i++] = value;
    }
  };
  fill(pic_taulup, 144, 63);
  fill(pic_agenta, 618 * 35, 63);
  fill(tex_suatana, 65536, 255);
  fill(img_funkade2, kScreenBytes, 255);
  fill(pic_skynat2, 320 * 650, 255);
  fill(pic_funktek, 216 * 200, 255);
  fill(pic_valo_x, 62 * 62, 100);
  fill(greet_sprites_a, 4675, 255);
  fill(greet_sprites_b, 28465, 255);
  fill(qol_blur_frames, static_cast<size_t>(kScreenBytes) * kBlurFrames, 255);
  fill(img_daqol, kScreenBytes, 255);
}

bool load_data_set() {
  const char* from_environment = std::getenv("MODE13_DATA_DIR");
  const std::string dir = from_environment ? from_environment : "data";
  if (!std::filesystem::exists(dir + "/raw5.xm") || !std::filesystem::exists(dir + "/t.3ds")) return false;
  ::setenv("MODE13_BACKEND", "offline", 1);
  restart_offline_backend();
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
  load_assets();
  std::filesystem::current_path(here);
  return true;
}

// Puts `wanted` in the asset buffers unless it is there already: made-up pictures in
// fresh zero-filled buffers with the tables and maps computed, or the data set. False,
// and the benchmark skipped, when the data set is not there.
bool use_pictures(benchmark::State& bench, Pictures wanted) {
  if (in_buffers == wanted) return true;
  if (wanted == Pictures::kDataSet) {
    if (!load_data_set()) {
      bench.SkipWithError("the default data set is not there (set MODE13_DATA_DIR)");
      return false;
    }
  } else {
    allocate_asset_buffers();
    build_sin_cos_tables();
    compute_polar_maps();
    compute_glow_map();
    if (wanted == Pictures::kNoise) fill_noise_pictures();
    if (wanted == Pictures::kDrawnRuns) fill_drawn_runs();
  }
  in_buffers = wanted;
  return true;
}

// Position 0, or position 1 with the morph running (the picture is put back each frame).
void BM_LogoFeedbackZoom(benchmark::State& bench) {
  use_pictures(bench, Pictures::kNoise);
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
  use_pictures(bench, Pictures::kNoise);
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
  use_pictures(bench, Pictures::kNoise);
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
  use_pictures(bench, Pictures::kNoise);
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

void BM_ObjectInTunnelFrame(benchmark::State& bench) {
  if (!use_pictures(bench, Pictures::kDataSet)) return;
  ObjectInTunnelState state;
  object_in_tunnel_set_up(state);
  for (auto _ : bench) {
    state.tumble += 32768;
    state.flow_offset += 3;
    state.spin_offset += 1;
    object_in_tunnel_draw(state);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_ObjectInTunnelFrame)->Unit(benchmark::kMillisecond);

void BM_BoxOverRipplesFrame(benchmark::State& bench) {
  if (!use_pictures(bench, Pictures::kDataSet)) return;
  BoxOverRipplesState state;
  box_over_ripples_set_up(state);
  state.scroll_y = -60;  // picture on the screen, background at full scale
  state.warp_scale = 1.0f;
  for (auto _ : bench) {
    state.ripple_phase += 0.053243f;
    state.box_spin += 32768;
    state.texture_shift += 1;
    box_over_ripples_draw(state);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_BoxOverRipplesFrame)->Unit(benchmark::kMillisecond);

void BM_RisingPictureFrame(benchmark::State& bench) {
  if (!use_pictures(bench, Pictures::kDataSet)) return;
  RisingPictureState state;
  rising_picture_set_up(state);
  state.rise_y = 100;
  for (auto _ : bench) {
    rising_picture_draw(state);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_RisingPictureFrame)->Unit(benchmark::kMillisecond);

void BM_TwinTunnelFrame(benchmark::State& bench) {
  if (!use_pictures(bench, Pictures::kDataSet)) return;
  TwinTunnelState state;
  twin_tunnel_set_up(state);
  for (auto _ : bench) {
    state.n += 1;
    state.t += 0.01f;
    twin_tunnel_draw(state);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_TwinTunnelFrame)->Unit(benchmark::kMillisecond);

// One pass of the per-tick body (as at full speed) and the drawing of the frame.
template <class State, void (*set_up)(State&), void (*tick)(State&), void (*draw)(State&)>
void frame_of(benchmark::State& bench) {
  if (!use_pictures(bench, Pictures::kDataSet)) return;
  State s;
  set_up(s);
  for (auto _ : bench) {
    tick(s);
    draw(s);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(frame_of<GoldObjectState, gold_object_set_up, gold_object_tick, gold_object_draw>)
    ->Name("BM_GoldObjectFrame")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frame_of<RippleRefractionState, ripple_refraction_set_up, ripple_refraction_tick, ripple_refraction_draw>)
    ->Name("BM_RippleRefractionFrame")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frame_of<PolarRippleState, polar_ripple_set_up, polar_ripple_tick, polar_ripple_draw>)
    ->Name("BM_PolarRippleFrame")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frame_of<ObjectOnRingsState, object_on_rings_set_up, object_on_rings_tick, object_on_rings_draw>)
    ->Name("BM_ObjectOnRingsFrame")
    ->Unit(benchmark::kMillisecond);

// Effects 13 to 16 with the copy into video memory.
void BM_StarTrailsFrame(benchmark::State& bench) {
  use_pictures(bench, Pictures::kDrawnRuns);
  StarTrailsState s;
  star_trails_set_up(s);
  star_trails_tick(s);
  for (auto _ : bench) {
    star_trails_draw(s);
    std::memcpy(video_memory, page2, kScreenBytes);
    std::memset(page2, 0, kScreenBytes);
  }
}
BENCHMARK(BM_StarTrailsFrame)->Unit(benchmark::kMicrosecond);

void BM_StepwiseRevealFrame(benchmark::State& bench) {
  use_pictures(bench, Pictures::kDrawnRuns);
  // Halfway down, the whole second picture uncovered.
  const StepwiseRevealState s{30, -325, 1, 5};
  for (auto _ : bench) {
    stepwise_reveal_draw(s);
    std::memcpy(video_memory, page1, kScreenBytes);
  }
}
BENCHMARK(BM_StepwiseRevealFrame)->Unit(benchmark::kMicrosecond);

void BM_GreetingsFrame(benchmark::State& bench) {
  use_pictures(bench, Pictures::kDrawnRuns);
  GreetingsState s;
  greetings_set_up(s);
  s.hit_count = kGreetingCount;
  greetings_tick(s);
  for (auto _ : bench) {
    greetings_draw(s);
    std::memcpy(video_memory, page2, kScreenBytes);
  }
}
BENCHMARK(BM_GreetingsFrame)->Unit(benchmark::kMicrosecond);

void BM_GlowLogoFrame(benchmark::State& bench) {
  use_pictures(bench, Pictures::kDrawnRuns);
  GlowLogoState s;
  glow_logo_set_up(s);
  glow_logo_tick(s);
  for (auto _ : bench) {
    glow_logo_draw(s);
    std::memcpy(video_memory, page1, kScreenBytes);
  }
}
BENCHMARK(BM_GlowLogoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
