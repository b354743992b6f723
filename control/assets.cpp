#include "control/assets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <vector>

#include "control/mesh_slots.h"
#include "gfx/blit.h"
#include "gfx/pages.h"
#include "gfx/pcx.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/program_exit.h"
#include "three_d/mesh_3ds.h"
#include "three_d/transform.h"

uint8_t *pal_zumpa, *pal_zumpa21, *pal_funkade2, *pal_sp3, *pal_kukka, *pal_pallo, *pal_kuvva,
    *pal_suatana, *pal_txt3, *pal_zumpa_ed, *pal_spare, *pal_sexy, *pal_psyka, *pal_pilvee;
uint8_t *img_funkade2, *img_qol1, *img_zumpa2, *img_sequ, *img_sha1, *img_cred1, *img_vurtxt,
    *img_blueb1, *img_daqol, *img_zmp3, *img_qol, *img_zumpa_ed, *img_zumpa, *img_zumpa21, *img_sexy;
uint8_t* qol_blur_frames;
uint8_t *pic_valo_x, *pic_skynat2, *pic_skynat5, *pic_taulup, *pic_funktek, *pic_agenta, *pic_ximutek,
    *pic_oldskool;
uint8_t *tex_musta, *tex_sp2, *tex_sp1, *tex_sp3, *tex_kukka, *tex_kuvva, *tex_suatana, *tex_ximu,
    *tex_txt3, *tex_gold1, *tex_psyka, *tex_pilvee;
uint8_t *greet_sprites_a, *greet_sprites_b;
uint8_t *polar3_depth, *polar3_angle, *polar4_radius, *polar4_angle;
int32_t *polar2_depth, *polar2_angle;
uint8_t* glow_map;
Mesh mesh_juttu1, mesh_hieno, mesh_uhvo, mesh_laatikko, mesh_t;

const GreetingCut greeting_cuts[20] = {
    {0, 0, 51, 25, 0, 0},          {51, 0, 13, 20, 0, 1275},      {64, 0, 39, 20, 0, 1535},
    {103, 0, 19, 20, 0, 2315},     {122, 0, 27, 20, 0, 2695},     {149, 0, 72, 20, 0, 3235},
    {221, 0, 83, 21, 1, 0},        {0, 25, 98, 26, 1, 1743},      {218, 47, 66, 15, 1, 4291},
    {93, 20, 98, 20, 1, 6709},     {191, 21, 126, 26, 1, 8669},   {0, 51, 61, 20, 1, 11945},
    {61, 51, 67, 25, 1, 13165},    {128, 46, 90, 26, 1, 14840},   {0, 76, 68, 20, 1, 17180},
    {68, 76, 122, 20, 1, 18540},   {0, 96, 48, 25, 1, 20980},     {146, 96, 131, 20, 1, 22180},
    {0, 121, 47, 20, 1, 24800},    {92, 142, 109, 25, 1, 25740},
};

static std::vector<AssetBlock> blocks;

const std::vector<AssetBlock>& asset_blocks() { return blocks; }

namespace {

// Zero-filled; the show cannot run without its buffers.
template <class T = uint8_t>
T* allocate(size_t count) {
  void* block = std::calloc(count, sizeof(T));
  if (!block) {
    console_print_error("not enough memory for the show's buffers\n");
    exit_program(255);
  }
  blocks.push_back({static_cast<uint8_t*>(block), count * sizeof(T)});
  return static_cast<T*>(block);
}

void allocate_palette_pair(uint8_t*& first, uint8_t*& second) {
  first = allocate(1536);
  second = first + 768;
}

// The greeting sheet is read into page 1 and cut into the sprite stores from there.
uint8_t* const greet_sheet = page1;

// Entries 128..255 of the funkade2 palette become those of the tall sky picture.
void copy_sky_colours() { std::memcpy(pal_funkade2 + 384, pal_zumpa + 384, 384); }
void blur_closing_picture() { blur_frames(img_qol, qol_blur_frames); }
void cut_greetings() {
  for (const GreetingCut& c : greeting_cuts)
    cut_rect(c.x, c.y, c.w, c.h, (c.store ? greet_sprites_b : greet_sprites_a) + c.offset, page1);
}
void quarter_scroller_text();

constexpr int32_t kW = kScreenWidth, kH = kScreenHeight;
constexpr PictureRead kPixels = PictureRead::kPixels, kPalette = PictureRead::kPalette,
                      kBoth = PictureRead::kPixelsAndPalette;

}  // namespace

constexpr PictureFile picture_files[kPictureFileRows] = {
    {"funkade2.pcx", kBoth, kW, kH, &img_funkade2, &pal_funkade2, nullptr},
    {"qol1.pcx", kPixels, kW, kH, &img_qol1, nullptr, nullptr},
    // Read into pal_zumpa for its upper half alone; zumpa.pcx fills pal_zumpa later.
    {"skynat2.pcx", kPalette, 0, 0, nullptr, &pal_zumpa, copy_sky_colours},
    {"zumpa2.pcx", kPixels, kW, kH, &img_zumpa2, nullptr, nullptr},
    {"sequ.pcx", kPixels, kW, kH, &img_sequ, nullptr, nullptr},
    {"sha1.pcx", kPixels, kW, kH, &img_sha1, nullptr, nullptr},
    {"cred1.pcx", kPixels, kW, kH, &img_cred1, nullptr, nullptr},
    {"vurtxt.pcx", kPixels, kW, kH, &img_vurtxt, nullptr, nullptr},
    {"blueb1.pcx", kPixels, kW, kH, &img_blueb1, nullptr, nullptr},
    {"daqol.pcx", kPixels, kW, kH, &img_daqol, nullptr, nullptr},
    {"zmp3.pcx", kPixels, kW, kH, &img_zmp3, nullptr, nullptr},
    {"qol.pcx", kPixels, kW, kH, &img_qol, nullptr, blur_closing_picture},
    {"greets.pcx", kPixels, kW, kH, &greet_sheet, nullptr, cut_greetings},
    {"zumpa_ed.pcx", kBoth, kW, kH, &img_zumpa_ed, &pal_zumpa_ed, nullptr},
    {"zumpa.pcx", kBoth, kW, kH, &img_zumpa, &pal_zumpa, nullptr},
    {"zumpa21.pcx", kBoth, kW, kH, &img_zumpa21, &pal_zumpa21, nullptr},
    {"sexy.pcx", kBoth, kW, kH, &img_sexy, &pal_sexy, nullptr},
    {"valo-x.pcx", kPixels, 62, 62, &pic_valo_x, nullptr, nullptr},
    {"skynat2.pcx", kPixels, 320, 650, &pic_skynat2, nullptr, nullptr},
    {"skynat5.pcx", kPixels, 256, 500, &pic_skynat5, nullptr, nullptr},
    {"taulup.pcx", kPixels, 12, 12, &pic_taulup, nullptr, nullptr},
    {"funktek.pcx", kPixels, 216, 200, &pic_funktek, nullptr, nullptr},
    {"agenta.pcx", kPixels, 618, 35, &pic_agenta, nullptr, quarter_scroller_text},
    {"ximutek.pcx", kPixels, 238, 320, &pic_ximutek, nullptr, nullptr},
    {"oldskool.pcx", kPixels, 244, 52, &pic_oldskool, nullptr, nullptr},
    {"sp3.pcx", kPalette, 0, 0, nullptr, &pal_sp3, nullptr},
    {"kukka.pcx", kPalette, 0, 0, nullptr, &pal_kukka, nullptr},
    {"pallo.pcx", kPalette, 0, 0, nullptr, &pal_pallo, nullptr},
    {"kuvva.pcx", kPalette, 0, 0, nullptr, &pal_kuvva, nullptr},
    {"suatana.pcx", kPalette, 0, 0, nullptr, &pal_suatana, nullptr},
    {"txt3.pcx", kPalette, 0, 0, nullptr, &pal_txt3, nullptr},
    {"psyka.pcx", kPalette, 0, 0, nullptr, &pal_psyka, nullptr},
    {"pilvee.pcx", kPalette, 0, 0, nullptr, &pal_pilvee, nullptr},
    {"musta.pcx", kPixels, 256, 256, &tex_musta, nullptr, nullptr},
    {"sp2.pcx", kPixels, 256, 256, &tex_sp2, nullptr, nullptr},
    {"sp1.pcx", kPixels, 256, 256, &tex_sp1, nullptr, nullptr},
    {"sp3.pcx", kPixels, 256, 256, &tex_sp3, nullptr, nullptr},
    {"kukka.pcx", kPixels, 256, 256, &tex_kukka, nullptr, nullptr},
    {"kuvva.pcx", kPixels, 256, 256, &tex_kuvva, nullptr, nullptr},
    {"suatana.pcx", kPixels, 256, 256, &tex_suatana, nullptr, nullptr},
    {"ximu.pcx", kPixels, 256, 256, &tex_ximu, nullptr, nullptr},
    {"txt3.pcx", kPixels, 256, 256, &tex_txt3, nullptr, nullptr},
    {"gold1.pcx", kPixels, 256, 256, &tex_gold1, nullptr, nullptr},
    {"psyka.pcx", kPixels, 256, 256, &tex_psyka, nullptr, nullptr},
    {"pilvee.pcx", kPixels, 256, 256, &tex_pilvee, nullptr, nullptr},
};

namespace {

// Every row whole: pixels with a size and a buffer, a palette with a buffer, and a picture
// read with its palette a whole screen (its loader reads one).
constexpr bool rows_whole() {
  for (const PictureFile& f : picture_files) {
    if (f.name == nullptr) return false;
    const bool pixels = f.read != PictureRead::kPalette, palette = f.read != PictureRead::kPixels;
    if (pixels != (f.pixels != nullptr) || pixels != (f.width > 0 && f.height > 0)) return false;
    if (palette != (f.palette != nullptr)) return false;
    if (f.read == PictureRead::kPixelsAndPalette && (f.width != kW || f.height != kH)) return false;
  }
  return true;
}
static_assert(rows_whole(), "a row of picture_files is incomplete");

// The size of the picture read into `buffer`.
size_t picture_bytes(uint8_t* const* buffer) {
  for (const PictureFile& f : picture_files)
    if (f.pixels == buffer) return static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
  std::abort();  // every buffer asked for has its row
}

// The scroller's text keeps values 0..63.
void quarter_scroller_text() {
  const size_t bytes = picture_bytes(&pic_agenta);
  for (size_t i = 0; i < bytes; ++i) pic_agenta[i] >>= 2;
}

}  // namespace

void allocate_asset_buffers() {
  allocate_palette_pair(pal_zumpa, pal_zumpa21);
  allocate_palette_pair(pal_funkade2, pal_sp3);
  allocate_palette_pair(pal_kukka, pal_pallo);
  allocate_palette_pair(pal_kuvva, pal_suatana);
  allocate_palette_pair(pal_txt3, pal_zumpa_ed);
  allocate_palette_pair(pal_spare, pal_sexy);
  pal_psyka = allocate(1536);
  pal_pilvee = allocate(768);
  for (uint8_t** picture : {&img_funkade2, &img_qol1, &img_zumpa2, &img_sequ, &img_sha1, &img_cred1, &img_vurtxt,
                            &img_blueb1, &img_daqol, &img_zmp3, &img_qol, &img_zumpa_ed, &img_zumpa, &img_zumpa21,
                            &img_sexy})
    *picture = allocate(picture_bytes(picture));
  qol_blur_frames = allocate(static_cast<size_t>(kScreenBytes) * kBlurFrames);
  for (uint8_t** picture : {&pic_valo_x, &pic_skynat2, &pic_skynat5, &pic_taulup, &pic_funktek, &pic_agenta,
                            &pic_ximutek, &pic_oldskool})
    *picture = allocate(picture_bytes(picture));
  for (uint8_t** texture : {&tex_musta, &tex_sp2, &tex_sp1, &tex_sp3, &tex_kukka, &tex_kuvva, &tex_suatana,
                            &tex_ximu, &tex_txt3, &tex_gold1, &tex_psyka, &tex_pilvee})
    *texture = allocate(picture_bytes(texture));
  greet_sprites_a = allocate(4675);
  greet_sprites_b = allocate(28465);
  polar3_depth = allocate(kScreenBytes);
  polar3_angle = allocate(kScreenBytes);
  polar4_radius = allocate(kScreenBytes);
  polar4_angle = allocate(kScreenBytes);
  polar2_depth = allocate<int32_t>(kScreenBytes);
  polar2_angle = allocate<int32_t>(kScreenBytes);
  glow_map = allocate(65536);
}

namespace {

void load_pictures() {
  for (const PictureFile& f : picture_files) {
    switch (f.read) {
      case PictureRead::kPixels: load_pcx_picture(f.name, *f.pixels, f.width, f.height); break;
      case PictureRead::kPalette: load_pcx_palette(f.name, *f.palette); break;
      case PictureRead::kPixelsAndPalette: load_pcx_screen_with_palette(f.name, *f.pixels, *f.palette); break;
    }
    if (f.then) f.then();
  }
}

constexpr int32_t kMeshSlots = static_cast<int32_t>(std::size(mesh_slots));
Mesh* const meshes[kMeshSlots] = {&mesh_juttu1, &mesh_hieno, &mesh_uhvo, &mesh_laatikko, &mesh_t};

void read_mesh(int32_t slot) {
  Mesh& m = *meshes[slot];
  load_3ds_mesh(mesh_slots[slot].file, 0, m.vertex_count, m.vertices, 0, 0, m.face_count, m.faces);
  compute_vertex_normals(m.vertices, m.vertex_count, m.faces, m.face_count, m.normals);
}

void load_meshes() {
  for (int32_t i = 0; i < kMeshSlots; ++i) {
    Mesh& m = *meshes[i];
    m.vertex_count = mesh_slots[i].vertex_count;
    m.face_count = mesh_slots[i].face_count;
    m.vertices = allocate<MeshVertex>(m.vertex_count);
    m.projected = allocate<ProjectedVertex>(m.vertex_count);
    m.normals = allocate<MeshVertex>(m.vertex_count);
    m.rotated_normals = allocate<MeshVertex>(m.vertex_count);
    m.faces = allocate<MeshFace>(m.face_count);
  }
  for (int32_t i = 0; i < kMeshSlots; ++i) read_mesh(i);
}

}  // namespace

void reload_data_files(const std::vector<std::string>& names) {
  bool pictures = false;
  for (const std::string& name : names) {
    int32_t slot = 0;
    while (slot < kMeshSlots && name != mesh_slots[slot].file) ++slot;
    if (slot == kMeshSlots) {
      pictures = true;
      continue;
    }
    Mesh& m = *meshes[slot];
    std::memset(m.vertices, 0, sizeof(MeshVertex) * m.vertex_count);
    std::memset(m.normals, 0, sizeof(MeshVertex) * m.vertex_count);
    std::memset(m.faces, 0, sizeof(MeshFace) * m.face_count);
    read_mesh(slot);
  }
  if (pictures) load_pictures();
}

void blur_pass(uint8_t* p) {
  // The last pixel walked reads one byte beyond the picture on its right: that byte
  // counts as 0.
  for (int32_t i = 63998; i >= 3; --i) {
    const int32_t beyond = i + 2 < kScreenBytes ? p[i + 2] : 0;
    const int32_t v = ((p[i - 2] + p[i - 1] + p[i + 1] + beyond) >> 2) - 3;
    p[i] = static_cast<uint8_t>(v > 0 ? v : 0);
  }
}

namespace {

// The pixels a blur pass changes; the three before and the one after keep their values.
constexpr int32_t kFirstBlurred = 3;
constexpr int32_t kLastBlurred = kScreenBytes - 2;
// Pass j + 1 needs the two pixels below its own as pass j left them, so it could trail
// pass j by three pixels; at ten it reads them eight steps after they were written,
// when they are no longer in flight to memory.
constexpr int32_t kPassLag = 10;
// The passes side by side as lanes of whole vectors: kBlurFrames rounded up.
constexpr int32_t kBlurLanes = (kBlurFrames + 7) / 8 * 8;
// Rows of sums kept, enough to reach kPassLag - 2 steps back.
constexpr int32_t kSumRows = 16;
static_assert(kPassLag >= 3 && kPassLag - 2 < kSumRows);

// A pixel no pass changes: the first three, the last, and 0 beyond either end.
int32_t unchanged_pixel(const uint8_t* picture, int32_t i) {
  return i >= 0 && i < kScreenBytes ? picture[i] : 0;
}

}  // namespace

// All passes walk down the picture together, one pixel a step, pass j at pixel p + 10j
// when pass 0 is at p, so each step is a vector of independent pixels. Row `step` of
// `sums` holds at slot j + 1 the sum of the two pixels pass j wrote last, and at slot 0
// the sum of two pixels of the first frame: slot j of an older row is then the sum of
// the two pixels below pass j's in the frame it reads.
void blur_frames(uint8_t* picture, uint8_t* frames) {
  std::memcpy(frames, picture, kScreenBytes);
  const uint8_t* first = frames;
  // Where pass j writes pixel i: frame j + 1, the last pass into the picture.
  auto written = [picture, frames](int32_t j, int32_t i) -> uint8_t& {
    return j + 1 < kBlurFrames ? frames[static_cast<size_t>(kScreenBytes) * (j + 1) + i] : picture[i];
  };
  for (int32_t j = 0; j < kBlurFrames; ++j)
    for (int32_t i : {0, 1, 2, kScreenBytes - 1}) written(j, i) = first[i];
  alignas(64) uint16_t sums[kSumRows][kBlurLanes + 8] = {};
  uint16_t last[kBlurLanes] = {}, next[kBlurLanes];
  // From kPassLag pixels above the last, so that pass 0's first sums are there too.
  int32_t step = 0;
  for (int32_t p = kLastBlurred + kPassLag; p >= kFirstBlurred - kPassLag * (kBlurFrames - 1); --p, ++step) {
    uint16_t* row = sums[step % kSumRows];
    const uint16_t* own = sums[(step + kSumRows - 1) % kSumRows] + 1;
    const uint16_t* below = sums[(step + kSumRows - (kPassLag - 2)) % kSumRows];
    // ((sum >> 2) - 3), not below 0, as a subtraction that stops at 0 and a shift.
    for (int32_t j = 0; j < kBlurLanes; ++j) {
      const uint16_t sum = static_cast<uint16_t>(own[j] + below[j]);
      const uint16_t above_12 = static_cast<uint16_t>(sum > 12 ? sum - 12 : 0);
      next[j] = static_cast<uint16_t>(above_12 >> 2);
    }
    if (p >= kFirstBlurred && p + kPassLag * (kBlurFrames - 1) <= kLastBlurred) {
#pragma GCC unroll 32
      for (int32_t j = 0; j < kBlurFrames; ++j) written(j, p + kPassLag * j) = static_cast<uint8_t>(next[j]);
    } else {
      // A pass not yet started or already ended sees the pixels it does not change.
      for (int32_t j = 0; j < kBlurFrames; ++j) {
        const int32_t q = p + kPassLag * j;
        if (q < kFirstBlurred || q > kLastBlurred)
          next[j] = static_cast<uint16_t>(unchanged_pixel(first, q));
        else
          written(j, q) = static_cast<uint8_t>(next[j]);
      }
    }
    row[0] = static_cast<uint16_t>(unchanged_pixel(first, p - kPassLag) + unchanged_pixel(first, p - kPassLag + 1));
    for (int32_t j = 0; j < kBlurLanes; ++j) {
      row[j + 1] = static_cast<uint16_t>(next[j] + last[j]);
      last[j] = next[j];
    }
  }
}

// Maps around the screen centre: depth and angle for tunnels, radius and angle for
// rings. Angles run through 256 steps a turn; a truncated value wraps to a byte.
// A point mirrored across either axis has the same distance and the opposite angle:
// y / x changes sign exactly, and so do the arc tangent and the truncation, while the
// cosines stay the same. So the square roots, arc tangents and cosines are taken once
// for the four points (+-x, +-y).
void compute_polar_maps() {
  constexpr double kTurn = 6.283185307179586;
  for (int32_t ay = 0; ay <= 100; ++ay) {
    for (int32_t ax = 0; ax <= 160; ++ax) {
      const double r = std::sqrt(static_cast<double>(ax * ax + ay * ay));
      const double x_safe = ax == 0 ? static_cast<double>(0.001f) : ax;
      const double a = std::atan(ay / x_safe);  // the angle of (|x|, |y|), 0 to a quarter turn
      const double cos_8a = std::cos(8.0 * a);
      const double cos_4a = std::cos(4.0 * a);
      const double cos_steps = std::cos(a * 256.0 / kTurn);
      const int32_t steps = static_cast<int32_t>(a * 256.0 / kTurn);
      const bool centre = ax == 0 && ay == 0;
      for (const int32_t y : {ay, -ay}) {
        for (const int32_t x : {ax, -ax}) {
          // The screen runs from -160 to 159 and -100 to 99; 0 is its own mirror.
          if (x > 159 || y > 99 || (x < 0 && ax == 0) || (y < 0 && ay == 0)) continue;
          const int32_t i = (y + 100) * 320 + (x + 160);
          const int32_t h = x >= 0 ? 128 : 0;
          const int32_t angle_byte = ((x < 0) != (y < 0) ? -steps : steps) + h;
          polar2_depth[i] = centre ? std::numeric_limits<int32_t>::min()
                                   : static_cast<int32_t>(10000.0 / r + 30.0 * cos_8a);
          polar2_angle[i] = static_cast<int32_t>(y + 20.0 * cos_steps) + h;
          polar3_depth[i] = centre ? 0 : static_cast<uint8_t>(static_cast<int32_t>(5000.0 / r));
          polar3_angle[i] = static_cast<uint8_t>(angle_byte);
          polar4_radius[i] = static_cast<uint8_t>(static_cast<int32_t>(r + 40.0 * cos_4a));
          polar4_angle[i] = static_cast<uint8_t>(angle_byte);
        }
      }
    }
  }
}

void compute_glow_map() {
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      const double d = std::sqrt(static_cast<double>(x * x + y * y));
      const double glow = d > 0 ? 2500.0 / d : 255.0;
      glow_map[y * 256 + x] = static_cast<uint8_t>(glow < 255.0 ? static_cast<int32_t>(glow) : 255);
    }
  }
}

void load_assets() {
  set_mode(kModeText);
  console_print("initializing da demo\n");
  allocate_asset_buffers();
  console_print("  unpacking&loading data&graphics..\n");
  load_pictures();
  console_print("  3d allocation&loading..\n");
  build_sin_cos_tables();
  load_meshes();
  console_print("  calculating da oldskool..\n");
  compute_polar_maps();
  compute_glow_map();
  set_mode(kModeGraphics);
}
