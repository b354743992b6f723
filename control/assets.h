#pragma once
// Every picture, texture, palette, sprite store, map and mesh of the show: allocated and
// filled once by load_assets, never freed, read by the effects under these names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "three_d/mesh.h"

// Palettes (768 bytes each).
extern uint8_t* pal_zumpa;
extern uint8_t* pal_zumpa21;
extern uint8_t* pal_funkade2;
extern uint8_t* pal_sp3;
extern uint8_t* pal_kukka;
extern uint8_t* pal_pallo;
extern uint8_t* pal_kuvva;
extern uint8_t* pal_suatana;
extern uint8_t* pal_txt3;
extern uint8_t* pal_zumpa_ed;
extern uint8_t* pal_spare;
extern uint8_t* pal_sexy;
extern uint8_t* pal_psyka;
extern uint8_t* pal_pilvee;

// 320x200 pictures.
extern uint8_t* img_funkade2;
extern uint8_t* img_qol1;
extern uint8_t* img_zumpa2;
extern uint8_t* img_sequ;
extern uint8_t* img_sha1;
extern uint8_t* img_cred1;
extern uint8_t* img_vurtxt;
extern uint8_t* img_blueb1;
extern uint8_t* img_daqol;
extern uint8_t* img_zmp3;
extern uint8_t* img_qol;
extern uint8_t* img_zumpa_ed;
extern uint8_t* img_zumpa;
extern uint8_t* img_zumpa21;
extern uint8_t* img_sexy;
constexpr int32_t kBlurFrames = 20;
extern uint8_t* qol_blur_frames;  // frame j (0..19) at byte 64000 * j

// Pictures of other sizes, packed row after row.
extern uint8_t* pic_valo_x;    // 62 x 62
extern uint8_t* pic_skynat2;   // 320 x 650
extern uint8_t* pic_skynat5;   // 256 x 500
extern uint8_t* pic_taulup;    // 12 x 12
extern uint8_t* pic_funktek;   // 216 x 200
extern uint8_t* pic_agenta;    // 618 x 35, values 0..63
extern uint8_t* pic_ximutek;   // 238 x 320
extern uint8_t* pic_oldskool;  // 244 x 52

// 256x256 textures.
extern uint8_t* tex_musta;
extern uint8_t* tex_sp2;
extern uint8_t* tex_sp1;
extern uint8_t* tex_sp3;
extern uint8_t* tex_kukka;
extern uint8_t* tex_kuvva;
extern uint8_t* tex_suatana;
extern uint8_t* tex_ximu;
extern uint8_t* tex_txt3;
extern uint8_t* tex_gold1;
extern uint8_t* tex_psyka;
extern uint8_t* tex_pilvee;

// The twenty greeting words cut out of "greets.pcx".
extern uint8_t* greet_sprites_a;  // 4675 bytes
extern uint8_t* greet_sprites_b;  // 28465 bytes
struct GreetingCut {
  int32_t x, y, w, h;
  int32_t store;  // 0: greet_sprites_a, 1: greet_sprites_b
  int32_t offset;
};
extern const GreetingCut greeting_cuts[20];

// Per-pixel maps of the screen, entry (x, y) at y * 320 + x.
extern uint8_t* polar3_depth;
extern uint8_t* polar3_angle;
extern uint8_t* polar4_radius;
extern uint8_t* polar4_angle;
extern int32_t* polar2_depth;
extern int32_t* polar2_angle;
// The brightness of a light at distance (x, y), entry at y * 256 + x.
extern uint8_t* glow_map;

extern Mesh mesh_juttu1;
extern Mesh mesh_hieno;
extern Mesh mesh_uhvo;
extern Mesh mesh_laatikko;
extern Mesh mesh_t;

// The pictures as the loaders read them, in load order: a row for each read of a file (a
// file read for its pixels and elsewhere for its palette has two). The loaders take nothing
// from a file's header: the pixels are width x height bytes decoded as one run-length
// stream from byte 128, the palette is the file's last 768 bytes divided by 4. Tools that
// check a data set read the same rows.
enum class PictureRead { kPixels, kPalette, kPixelsAndPalette };
struct PictureFile {
  const char* name;
  PictureRead read;
  int32_t width, height;    // the pixels read (0 x 0 for a palette alone)
  uint8_t* const* pixels;   // the buffer they go into (nullptr for a palette alone)
  uint8_t* const* palette;  // the buffer the palette goes into (nullptr for pixels alone)
  void (*then)();           // what the loader does next with what it read, or nullptr
};
constexpr int32_t kPictureFileRows = 45;
extern const PictureFile picture_files[kPictureFileRows];

// Loads and precalculates everything above from the current directory, with progress
// lines in text mode; ends in mode 0x13.
void load_assets();

// Pictures and meshes of the data folder read again, into buffers as load_assets left
// them: each mesh into its slot, cleared first; any picture with every other picture,
// once, in load order, as some take their colours from others. Stops the show as
// load_assets would on a file it cannot read.
void reload_data_files(const std::vector<std::string>& names);

// Allocates every buffer above but the meshes' (zero-filled), as load_assets does first.
void allocate_asset_buffers();

// The precalculations, each on its own.
void blur_pass(uint8_t* picture);  // one pass over 64000 bytes, in place
// kBlurFrames passes: frame j of `frames` gets the picture after j passes, and the
// picture ends after all of them (the same as copying and calling blur_pass in turn).
void blur_frames(uint8_t* picture, uint8_t* frames);
void compute_polar_maps();
void compute_glow_map();

// Every buffer load_assets allocated (some effects change theirs as they play).
struct AssetBlock {
  uint8_t* bytes;
  size_t size;
};
const std::vector<AssetBlock>& asset_blocks();
