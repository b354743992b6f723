#pragma once
// The affine texture-mapped triangle filler: an edge pass records, per scanline, each
// edge's x and texture position in one of two slots; a span pass then steps the
// texture linearly between the slots. 16.16 fixed point throughout.
#include <cstdint>

// One row per scanline of the page, slot 0 and slot 1. Valid only for the triangle
// being drawn.
extern int32_t edge_x[200][2];
extern int32_t edge_u[200][2];
extern int32_t edge_v[200][2];

// Records the edge from (xs, ys) to (xe, ye) for the scanlines ys..ye-1 of the page:
// slot 0 when it runs downward, slot 1 when it is given bottom to top.
void scan_triangle_edge(int32_t xs, int32_t ys, int32_t us, int32_t vs, int32_t xe, int32_t ye, int32_t ue,
                        int32_t ve);

// Draws the triangle a, b, c into the 320x200 target with texels of the 256x256
// texture; texture coordinates wrap at 256. The bottom scanline and the right end of
// each span are not drawn, so triangles sharing an edge meet without overlap.
void fill_textured_triangle(int32_t x_a, int32_t y_a, int32_t u_a, int32_t v_a, int32_t x_b, int32_t y_b,
                            int32_t u_b, int32_t v_b, int32_t x_c, int32_t y_c, int32_t u_c, int32_t v_c,
                            const uint8_t* texture, uint8_t* target);
