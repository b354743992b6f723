// Loading the default data set: the palette splice, the blur frames, the cut sprites.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/assets.h"
#include "gfx/blit.h"
#include "gfx/pcx.h"
#include "tests/effect_run.h"

namespace {

// Paths are built under the data directory set at build time.
std::string data_file(const char* name) { return std::string(MODE13_DATA_DIR) + "/" + name; }

// A PCX palette is read into 768 bytes, three for each of 256 colours.
std::vector<uint8_t> palette_of(const char* name) {
  std::vector<uint8_t> palette(768);
  load_pcx_palette(data_file(name).c_str(), palette.data());
  return palette;
}

TEST(LoadAssets, PalettesAsLoadedAndSpliced) {
  load_default_assets();
  const std::vector<uint8_t> funkade2 = palette_of("funkade2.pcx"), skynat2 = palette_of("skynat2.pcx");
  // The first 384 bytes (128 colours) come from funkade2's own palette, and the next 384 come from
  // skynat2's upper half.
  EXPECT_EQ(0, std::memcmp(pal_funkade2, funkade2.data(), 384));
  EXPECT_EQ(0, std::memcmp(pal_funkade2 + 384, skynat2.data() + 384, 384));
  EXPECT_EQ(0, std::memcmp(pal_zumpa, palette_of("zumpa.pcx").data(), 768));
  EXPECT_EQ(pal_zumpa21, pal_zumpa + 768);  // palettes come in pairs
}

TEST(LoadAssets, BlurFramesStartFromThePictureAsDecoded) {
  load_default_assets();
  std::vector<uint8_t> qol(64000);
  // Frame 0 must be the decoded picture itself, and each frame j after it is one more blur_pass
  // over frame j - 1.
  load_pcx_screen_at(data_file("qol.pcx").c_str(), qol.data(), 0);
  EXPECT_EQ(0, std::memcmp(qol_blur_frames, qol.data(), 64000));
  std::vector<uint8_t> blurred = qol;
  for (int j = 1; j < kBlurFrames; ++j) {
    blur_pass(blurred.data());
    EXPECT_EQ(0, std::memcmp(qol_blur_frames + 64000 * j, blurred.data(), 64000)) << "frame " << j;
  }
  // img_qol is one pass beyond the last stored frame.
  blur_pass(blurred.data());
  EXPECT_EQ(0, std::memcmp(img_qol, blurred.data(), 64000));  // 20 passes in all
}

TEST(LoadAssets, GreetingSpritesAreCutFromTheSheet) {
  load_default_assets();
  std::vector<uint8_t> sheet(64000), sprite;
  load_pcx_screen_at(data_file("greets.pcx").c_str(), sheet.data(), 0);
  for (const GreetingCut& c : greeting_cuts) {
    // Each cut is compared against store b when store is set and store a otherwise, at its own
    // offset.
    sprite.assign(static_cast<size_t>(c.w * c.h), 0);
    cut_rect(c.x, c.y, c.w, c.h, sprite.data(), sheet.data());
    EXPECT_EQ(0, std::memcmp((c.store ? greet_sprites_b : greet_sprites_a) + c.offset, sprite.data(), sprite.size()));
  }
}

TEST(LoadAssets, AgentaScaledAndMeshesWithNormals) {
  load_default_assets();
  // Every byte of the scaled picture must stay within 0 to 63.
  for (int i = 0; i < 618 * 35; ++i) ASSERT_LE(pic_agenta[i], 63);
  for (const Mesh* m : {&mesh_juttu1, &mesh_hieno, &mesh_uhvo, &mesh_laatikko, &mesh_t}) {
    int unit = 0;
    for (int v = 0; v < m->vertex_count; ++v) {
      const MeshVertex& n = m->normals[v];
      const int length2 = n.x * n.x + n.y * n.y + n.z * n.z;
      // A normal counts when its squared length lies in (3600, 4096], that is, a length above 60
      // and at most 64.
      unit += length2 > 60 * 60 && length2 <= 64 * 64;
    }
    EXPECT_EQ(unit, m->vertex_count);  // every vertex of a closed mesh has a normal of about 64
  }
}

}  // namespace
