// The text screen: teletype output as DOS gives it, the console font reader (both PSF
// versions, Unicode tables, damaged files), and the 720x400 picture drawn from them.
#include "machine/text_screen.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <iterator>
#include <string>
#include <vector>

#include "machine/console_font.h"
#include "tests/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The tests that need the real font assert that load_default_console_font returns exactly this
// path. If the package is missing they fail at that assert rather than on some glyph further on.
constexpr const char* kPackagedFont = "/usr/share/consolefonts/default8x16.psf.gz";
// These are the only two colours the renderer may put inside the picture;
// CellsHoldTheFontsGlyphRowsInGreyOnBlack checks every pixel against them.
constexpr uint32_t kGrey = 0xFFAAAAAA;
constexpr uint32_t kBlack = 0xFF000000;

// The length is passed along, so every byte reaches the screen as written. That includes control
// bytes and bytes above 0x7F.
void write_text(const std::string& text) { text_screen_write(text.data(), text.size()); }

// Reads back every cell of a row, trailing blanks included, so comparing against padded checks the
// whole row and not just the text.
std::string row_text(int32_t row) {
  std::string s;
  for (int32_t column = 0; column < kTextColumns; ++column) s += static_cast<char>(text_screen_character(column, row));
  return s;
}

// `text` padded with blanks to a whole row.
std::string padded(const std::string& text) { return text + std::string(kTextColumns - text.size(), ' '); }

// The defaulted == lets EXPECT_EQ compare column and row in one check.
struct Cursor {
  int32_t column, row;
  bool operator==(const Cursor&) const = default;
};
Cursor cursor() { return {text_cursor_column(), text_cursor_row()}; }

// Text with a newline, a tab and a carriage return is written first, so the clear has to undo
// writes across several rows. Every cell must then come back as a blank with attribute 0x07, and
// the cursor must be at {0, 0}.
TEST(TextScreen, ClearBlanksEveryCellAndHomesTheCursor) {
  text_screen_clear();
  write_text("loading da modulah...\n\tsome\rthing\n");
  text_screen_clear();
  for (int32_t row = 0; row < kTextRows; ++row)
    for (int32_t column = 0; column < kTextColumns; ++column) {
      ASSERT_EQ(text_screen_character(column, row), ' ');
      ASSERT_EQ(text_screen_attribute(column, row), 0x07);
    }
  EXPECT_EQ(cursor(), (Cursor{0, 0}));
}

// Each case gives the text, rows 0 and 1 in full, and the cursor afterwards. Example: "tab past
// column 72 wraps" leaves the cursor at 75, and the next stop, 80, is past column 79. The tab
// therefore wraps to {0, 1}, 'b' lands there, and the cursor ends at {1, 1}.
TEST(TextScreen, TeletypeControlCharacters) {
  struct Case {
    const char* what;
    std::string text;
    std::string row0, row1;
    Cursor after;
  };
  // In "tab writes spaces over what is there", \r returns to column 0 and the tab overwrites
  // columns 0 to 7 with spaces. X then lands on column 8 over 'i', leaving "        Xj".
  const Case cases[] = {
      {"newline goes to the start of the next line", "ab\ncd", "ab", "cd", {2, 1}},
      {"no newline at the end leaves the cursor after the text", "no harmittaa paljon...",
       "no harmittaa paljon...", "", {22, 0}},
      {"carriage return overwrites from column 0", "abc\rX", "Xbc", "", {1, 0}},
      {"backspace moves back without erasing", "abc\bX", "abX", "", {3, 0}},
      {"backspace stops at column 0", "\b\bA", "A", "", {1, 0}},
      {"backspace does not go up a line", "ab\n\bc", "ab", "c", {1, 1}},
      {"tab from column 0 goes to 8", "\tb", "        b", "", {9, 0}},
      {"tab goes to the next multiple of 8", "abc\tb", "abc     b", "", {9, 0}},
      {"tab at a multiple of 8 goes a whole stop", "12345678\tb", "12345678        b", "", {17, 0}},
      {"tab writes spaces over what is there", "abcdefghij\r\tX", "        Xj", "", {9, 0}},
      {"tab past column 72 wraps", std::string(75, 'x') + "\tb", std::string(75, 'x'), "b", {1, 1}},
      {"the bell writes nothing", "a\ab", "ab", "", {2, 0}},
      {"other control bytes are characters", "\x01\x1b", "\x01\x1b", "", {2, 0}},
  };
  // Each case starts from a cleared screen, so no case sees what an earlier one wrote.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    text_screen_clear();
    write_text(c.text);
    EXPECT_EQ(row_text(0), padded(c.row0));
    EXPECT_EQ(row_text(1), padded(c.row1));
    EXPECT_EQ(cursor(), c.after);
  }
}

// The cursor wraps as soon as column 79 is written, not when the next byte arrives. That timing is
// why an 80-character line followed by a newline leaves a blank line.
TEST(TextScreen, WrapsRightAfterColumn79) {
  text_screen_clear();
  write_text(std::string(80, 'x'));
  EXPECT_EQ(cursor(), (Cursor{0, 1}));  // at once, not when the next byte comes
  write_text("y\n");
  EXPECT_EQ(row_text(0), std::string(80, 'x'));
  EXPECT_EQ(row_text(1), padded("y"));

  // A full line and a newline leave an empty line, as on DOS.
  write_text(std::string(80, 'z') + "\nw");
  // Trace: after "y\n" the cursor is at {0, 2}. The 80 z's fill row 2 and wrap to {0, 3}, the
  // newline moves on to {0, 4}, and row 3 stays blank.
  EXPECT_EQ(row_text(2), std::string(80, 'z'));
  EXPECT_EQ(row_text(3), padded(""));
  EXPECT_EQ(row_text(4), padded("w"));
}

TEST(TextScreen, ScrollsUpWhenMovingPastTheLastRow) {
  text_screen_clear();
  for (int32_t i = 0; i < kTextRows; ++i) write_text("line " + std::to_string(i) + "\n");
  EXPECT_EQ(row_text(0), padded("line 1"));
  EXPECT_EQ(row_text(23), padded("line 24"));
  EXPECT_EQ(row_text(24), padded(""));
  EXPECT_EQ(text_screen_attribute(5, 24), 0x07);
  EXPECT_EQ(cursor(), (Cursor{0, 24}));

  // Wrapping off the last column of the last row scrolls too.
  write_text(std::string(80, 'q') + "r");
  EXPECT_EQ(row_text(22), padded("line 24"));
  EXPECT_EQ(row_text(23), std::string(80, 'q'));
  EXPECT_EQ(row_text(24), padded("r"));
  EXPECT_EQ(cursor(), (Cursor{1, 24}));
}

// --- the font files ---

Bytes gunzip_file(const std::string& path) {
  Bytes bytes;
  // gzopen also reads a file that is not gzip'd, unchanged. A missing file yields an empty vector,
  // which packaged_glyph then rejects as too short.
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return bytes;
  uint8_t chunk[4096];
  int got;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  gzclose(file);
  return bytes;
}

// The gzip'd cases rely on load_console_font unpacking such files itself; the plain ones are
// written with write_bytes instead.
void write_gzip(const std::string& path, const Bytes& bytes) {
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
}

// Writes the word low byte first (little-endian), as both font headers expect.
void put_u32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A shape no real glyph has, different for every glyph number and row.
uint8_t pattern(int32_t glyph, int32_t line) { return static_cast<uint8_t>(glyph * 7 + line * 13 + 1); }

// Builds 16 bytes per glyph, one per pixel row, glyph after glyph. For example, glyph 1 row 0 is
// 1*7 + 0*13 + 1 = 8.
Bytes glyph_data(int32_t glyphs) {
  Bytes b;
  for (int32_t g = 0; g < glyphs; ++g)
    for (int32_t line = 0; line < 16; ++line) b.push_back(pattern(g, line));
  return b;
}

// Builds a version 1 font: two fixed bytes, the mode and the height, then the glyphs and any
// table. The cases use mode 0x02 for a table after 256 glyphs and 0x03 for a table after 512.
Bytes psf1(uint8_t mode, uint8_t height, const Bytes& glyphs, const Bytes& table = {}) {
  Bytes b = {0x36, 0x04, mode, height};
  b.insert(b.end(), glyphs.begin(), glyphs.end());
  b.insert(b.end(), table.begin(), table.end());
  return b;
}

// Eight little-endian words make up the header; the two 16s match glyph_data's 16 one-byte rows
// per glyph. Flags 1 marks a Unicode table after the glyphs. header_size and width are parameters
// so the damaged cases can claim a header larger than the file or a 9-pixel width.
Bytes psf2(uint32_t flags, uint32_t glyph_count, uint32_t width, const Bytes& glyphs, const Bytes& table = {},
           uint32_t header_size = 32) {
  Bytes b;
  put_u32(b, 0x864AB572);
  put_u32(b, 0);
  put_u32(b, header_size);
  put_u32(b, flags);
  put_u32(b, glyph_count);
  put_u32(b, 16);
  put_u32(b, 16);
  put_u32(b, width);
  b.insert(b.end(), glyphs.begin(), glyphs.end());
  b.insert(b.end(), table.begin(), table.end());
  return b;
}

// console_glyph takes a code page byte. The check compares its 16 rows against the pattern of the
// glyph number the font should map that byte to.
void expect_glyph(uint8_t character, int32_t glyph) {
  const uint8_t* rows = console_glyph(character);
  ASSERT_NE(rows, nullptr);
  for (int32_t line = 0; line < 16; ++line) EXPECT_EQ(rows[line], pattern(glyph, line)) << "line " << line;
}

// While a font is loaded, a byte the table gives no glyph reads as 16 zero rows rather than as
// null.
void expect_blank(uint8_t character) {
  const uint8_t* rows = console_glyph(character);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(Bytes(rows, rows + 16), Bytes(16, 0));
}

// The table is UTF-8, with one list per glyph ended by 0xFF; 0xFE starts a sequence. A byte maps
// through its code point to the first glyph that lists that code point on its own. Code points
// that appear only inside a sequence ('a', 'B') count for nothing.
TEST(ConsoleFont, Psf2UnicodeTableMapsCodePage437ThroughCodePoints) {
  const Bytes table = {
      0xC3, 0xA4, 0xFE, 'a', 0xCC, 0x88, 0xFF,        // glyph 0: U+00E4, then the sequence a + U+0308
      'A', 0xCE, 0x91, 0xFF,                          // glyph 1: 'A' and U+0391
      0xE2, 0x96, 0x91, 0xFF,                         // glyph 2: U+2591
      0xF0, 0x9F, 0x98, 0x80, 0xFE, 'B', 0xCC, 0x81,  // glyph 3: U+1F600, a sequence with 'B' ...
      0xFF,
      'A', 0xFF,  // glyph 4: 'A' again: the first glyph listing it wins
  };
  const std::string path = fresh_test_dir("font_psf2") + "/unicode.psf.gz";
  write_gzip(path, psf2(1, 5, 8, glyph_data(5), table));
  unload_console_font();
  ASSERT_TRUE(load_console_font(path.c_str()));
  expect_glyph(0x84, 0);  // a with diaeresis in the code page
  expect_glyph('A', 1);
  expect_glyph(0xB0, 2);  // the light shade
  expect_blank('a');      // only inside a sequence
  expect_blank('B');
  expect_blank('z');  // in no list at all
}

// Without a table, byte b must show glyph b: the file's glyph order is taken as code page order.
TEST(ConsoleFont, Psf1PlainFileWithAndWithoutTable) {
  const std::string dir = fresh_test_dir("font_psf1");

  // No table, not gzip'd: the glyphs are in code page order.
  write_bytes(dir + "/plain.psf", psf1(0, 16, glyph_data(256)));
  unload_console_font();
  ASSERT_TRUE(load_console_font((dir + "/plain.psf").c_str()));
  for (int32_t b : {0x00, 0x41, 0xB0, 0xFF}) expect_glyph(static_cast<uint8_t>(b), b);

  // 512 glyphs with a table listing U+2591 at glyph 300, after a sequence holding 'A' at glyph 0.
  Bytes table;
  // Version 1 table entries are 16-bit little-endian values.
  auto put16 = [&](uint16_t v) {
    table.push_back(static_cast<uint8_t>(v));
    table.push_back(static_cast<uint8_t>(v >> 8));
  };
  // Each glyph's list ends with 0xFFFF. Glyph 0 holds 'A' only inside a sequence, so 'A' must
  // resolve to glyph 301. 0xB0 resolves through U+2591 to glyph 300, which only exists if the
  // reader takes all 512 glyphs.
  for (int32_t g = 0; g < 512; ++g) {
    if (g == 0) {
      put16(0xFFFE);
      put16('A');
      put16(0x0301);
    }
    if (g == 300) put16(0x2591);
    if (g == 301) put16('A');
    put16(0xFFFF);
  }
  write_gzip(dir + "/table.psf.gz", psf1(0x03, 16, glyph_data(512), table));
  ASSERT_TRUE(load_console_font((dir + "/table.psf.gz").c_str()));
  expect_glyph(0xB0, 300);
  expect_glyph('A', 301);
  // 'B' is listed nowhere, so it stays blank; once a table is present there is no fallback to code
  // page order.
  expect_blank(0x41 + 1);
}

TEST(ConsoleFont, DamagedOrAbsentFilesLeaveTheFontAsItWas) {
  const std::string dir = fresh_test_dir("font_damaged");
  // Takes the raw gzip'd bytes, up to 64 KiB.
  const Bytes packaged_gz = [] {
    std::FILE* f = std::fopen(kPackagedFont, "rb");
    Bytes b(1 << 16);
    b.resize(f ? std::fread(b.data(), 1, b.size(), f) : 0);
    if (f) std::fclose(f);
    return b;
  }();
  ASSERT_GT(packaged_gz.size(), 100u) << kPackagedFont << " (package console-data) is missing";
  // All the font's bytes come out of these but the first two; only the gzip check tells.
  Bytes no_trailer(packaged_gz.begin(), packaged_gz.end() - 8);
  // In a gzip trailer, the last 8 bytes are the CRC-32 and then the length. Flipping a bit in the
  // CRC's first byte leaves every data byte intact.
  Bytes wrong_checksum = packaged_gz;
  wrong_checksum[packaged_gz.size() - 8] ^= 0x01;
  // Cutting at half the size stops the deflate stream partway through.
  Bytes cut_stream(packaged_gz.begin(), packaged_gz.begin() + packaged_gz.size() / 2);

  // The table's last list is missing its closing 0xFF.
  Bytes unterminated_table = {'A', 0xFF, 'B'};
  struct Case {
    const char* what;
    Bytes file;
    bool gzip;
  };
  // The cases marked true are built fonts wrapped in gzip. The ones marked false are written as
  // they are, including the packaged file's own gzip bytes with damage added. Examples: 200 of 256
  // glyphs, 14-row glyphs, and 10 glyphs where the code page needs 256.
  const Case cases[] = {
      {"empty file", {}, false},
      {"not a font", Bytes(600, 'x'), false},
      {"8x14 font", psf1(0, 14, Bytes(256 * 14, 0x18)), true},
      {"glyphs cut short", psf1(0, 16, glyph_data(200)), true},
      {"version 1 table cut short", psf1(0x02, 16, glyph_data(256), {'A', 0, 0xFF, 0xFF, 'B', 0}), true},
      {"version 2, 9 pixels wide", psf2(0, 256, 9, glyph_data(256)), true},
      {"version 2 header larger than the file", psf2(0, 256, 8, glyph_data(256), {}, 1 << 20), true},
      {"version 2, too few glyphs for the code page", psf2(0, 10, 8, glyph_data(10)), true},
      {"version 2 table cut short", psf2(1, 2, 8, glyph_data(2), unterminated_table), true},
      {"version 2 table with broken UTF-8", psf2(1, 1, 8, glyph_data(1), {0xE2, 'A', 0xFF}), true},
      {"gzip stream without its trailer", no_trailer, false},
      {"gzip stream with a wrong checksum", wrong_checksum, false},
      {"gzip stream cut in the middle", cut_stream, false},
  };

  // The packaged font is loaded first, so a failed load has something to keep. All 256 glyphs are
  // read as one block starting at console_glyph(0).
  ASSERT_STREQ(load_default_console_font(), kPackagedFont);
  const Bytes before(console_glyph(0), console_glyph(0) + 256 * 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/font.psf";
    // Every case writes to the same path, replacing the file from the case before.
    if (c.gzip) write_gzip(path, c.file);
    else write_bytes(path, c.file);
    // Each load must fail while leaving the earlier font loaded, with the same bytes.
    EXPECT_FALSE(load_console_font(path.c_str()));
    ASSERT_TRUE(console_font_loaded());
    EXPECT_EQ(Bytes(console_glyph(0), console_glyph(0) + 256 * 16), before);
  }
  // A missing path and a directory also fail without disturbing the loaded font.
  EXPECT_FALSE(load_console_font((dir + "/absent.psf.gz").c_str()));
  EXPECT_FALSE(load_console_font(dir.c_str()));  // a folder

  // With no font loaded, a failed load leaves none, and console_glyph returns nullptr instead of
  // blank rows.
  unload_console_font();
  EXPECT_FALSE(load_console_font((dir + "/absent.psf.gz").c_str()));
  EXPECT_FALSE(console_font_loaded());
  EXPECT_EQ(console_glyph('A'), nullptr);
}

// --- the picture ---

// Rows wider than the picture, so a drawing that ignores the pitch shows.
constexpr int32_t kPitch = kTextPictureWidth + 7;
// The buffer is filled with this value first. Any pixel the renderer skips, or writes past a row's
// width, then keeps it and shows.
constexpr uint32_t kUntouched = 0x12345678;

// The pixels are laid out with a stride of kPitch, and at() indexes them as y * kPitch + x.
struct Picture {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(kPitch) * kTextPictureHeight, kUntouched);
  uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * kPitch + x]; }
};

Picture render(bool cursor_on) {
  Picture p;
  // The pitch is counted in pixels, matching how at() steps from one row to the next.
  render_text_screen(p.pixels.data(), kPitch, cursor_on);
  return p;
}

// The 16 rows of a character as the packaged font file holds them: version 1, in code
// page order.
Bytes packaged_glyph(uint8_t character) {
  const Bytes font = gunzip_file(kPackagedFont);
  // Only a version 1 file with 16-row glyphs and at least 256 of them is accepted. Glyph c then
  // starts at 4 + c*16; 'A' (65) starts at byte 1044. Anything else returns empty, and the
  // callers' size asserts catch that.
  if (font.size() < 4 + 256 * 16 || font[0] != 0x36 || font[1] != 0x04 || font[3] != 16) return {};
  const auto first = font.begin() + 4 + character * 16;
  return Bytes(first, first + 16);
}

// The leading "\n  " puts the text at row 1, column 2, so character i's cell starts at x = (2 + i)
// * kTextCellWidth, y = 16. Bit 0x80 >> x is pixel column x, most significant bit leftmost.
TEST(TextPicture, CellsHoldTheFontsGlyphRowsInGreyOnBlack) {
  ASSERT_STREQ(load_default_console_font(), kPackagedFont);
  const std::string line = "Ag\x84\xB0\x01\xDB";
  text_screen_clear();
  write_text("\n  " + line);
  const Picture p = render(false);

  for (size_t i = 0; i < line.size(); ++i) {
    const uint8_t character = static_cast<uint8_t>(line[i]);
    const Bytes glyph = packaged_glyph(character);
    ASSERT_EQ(glyph.size(), 16u);
    const int32_t left = (2 + static_cast<int32_t>(i)) * kTextCellWidth;
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 8; ++x)
        ASSERT_EQ(p.at(left + x, 16 + y), (glyph[y] & (0x80 >> x)) ? kGrey : kBlack)
            << "character " << int(character) << " x " << x << " y " << y;
  }
  // Every pixel is drawn, grey or black; the pitch's slack is left alone.
  for (int32_t y = 0; y < kTextPictureHeight; ++y) {
    // Every pixel inside the picture must be grey or black, and every pixel in the pitch's slack
    // must keep kUntouched.
    for (int32_t x = 0; x < kTextPictureWidth; ++x) ASSERT_TRUE(p.at(x, y) == kGrey || p.at(x, y) == kBlack);
    for (int32_t x = kTextPictureWidth; x < kPitch; ++x) ASSERT_EQ(p.at(x, y), kUntouched);
  }
  // A row of blanks is all black.
  for (int32_t x = 0; x < kTextPictureWidth; ++x) ASSERT_EQ(p.at(x, 5), kBlack);
}

// Pixel column 8 of a cell is grey only where the character repeats and its glyph row has bit 0x01
// set. The repeating cases run from 0xC0 to 0xDF; the others lie on either side of that range.
TEST(TextPicture, NinthColumnRepeatsTheEighthOnlyForLineDrawing) {
  ASSERT_STREQ(load_default_console_font(), kPackagedFont);
  struct Case {
    uint8_t character;
    bool repeats;
  };
  // Each has pixels in its eighth column, so a blank ninth one tells.
  const Case cases[] = {{'_', false}, {0xB2, false}, {0xC0, true}, {0xC4, true},
                        {0xDA, true}, {0xDB, true},  {0xDF, true}, {0xEC, false}};
  text_screen_clear();
  // Each byte is written with length 1, so the eight cases fill cells 0 to 7 of row 0.
  for (const Case& c : cases) text_screen_write(reinterpret_cast<const char*>(&c.character), 1);
  const Picture p = render(false);
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(int(c.character));
    const Bytes glyph = packaged_glyph(c.character);
    ASSERT_EQ(glyph.size(), 16u);
    bool eighth_column_used = false;
    for (int32_t y = 0; y < 16; ++y) {
      const bool eighth = glyph[y] & 0x01;
      eighth_column_used |= eighth;
      EXPECT_EQ(p.at(i * kTextCellWidth + 8, y), c.repeats && eighth ? kGrey : kBlack) << "y " << y;
    }
    // Each case must have pixels in its eighth column; otherwise a blank ninth column would prove
    // nothing.
    EXPECT_TRUE(eighth_column_used);
  }
}

// After the two lines, the cursor sits at {22, 1}. Turning it on must make pixel rows 14 and 15 of
// that cell grey across all 9 columns, leaving every other pixel as it is with the cursor off.
TEST(TextPicture, CursorUnderlinesItsCellWhenOn) {
  ASSERT_STREQ(load_default_console_font(), kPackagedFont);
  text_screen_clear();
  write_text("loading da modulah...\nno harmittaa paljon...");
  const Picture off = render(false);
  const Picture on = render(true);
  const int32_t left = 22 * kTextCellWidth, top = 16;
  for (int32_t y = 0; y < kTextPictureHeight; ++y)
    for (int32_t x = 0; x < kTextPictureWidth; ++x) {
      const bool underline = x >= left && x < left + 9 && y >= top + 14 && y < top + 16;
      ASSERT_EQ(on.at(x, y), underline ? kGrey : off.at(x, y)) << "x " << x << " y " << y;
    }

  // Over a character, the glyph's upper rows stay.
  write_text("\rn");
  // "\rn" rewrites the 'n' at column 0 of row 1, leaving the cursor on the 'o' at column 1. Rows 0
  // to 13 of the 'o' must still show, while row 15 turns fully grey.
  const Picture over = render(true);
  const Bytes glyph = packaged_glyph('o');
  for (int32_t y = 0; y < 14; ++y)
    for (int32_t x = 0; x < 8; ++x)
      ASSERT_EQ(over.at(kTextCellWidth + x, top + y), (glyph[y] & (0x80 >> x)) ? kGrey : kBlack);
  for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(over.at(kTextCellWidth + x, top + 15), kGrey);
}

// One refresh is taken as 1/70.086 s. The cursor is on for refreshes 0 to 7 and off for 8 to 15,
// repeating every 16. So 40.1 refreshes falls at 8 within its period, which is off.
TEST(TextPicture, CursorBlinksEightRefreshesOnAndEightOff) {
  const double refresh = 1 / 70.086;
  const std::pair<double, bool> cases[] = {{0, true},
                                           {7.9 * refresh, true},
                                           {8.1 * refresh, false},
                                           {15.9 * refresh, false},
                                           {16.1 * refresh, true},
                                           {40.1 * refresh, false}};
  // text_cursor_on takes a time in seconds, not a refresh count.
  for (const auto& [seconds, on] : cases) EXPECT_EQ(text_cursor_on(seconds), on) << seconds / refresh;
}

// With no font, every cell draws black. After the newline the cursor's underline still shows at
// {0, 1}: x below 9, y 30 and 31.
TEST(TextPicture, WithoutAFontCellsAreBlankButTheCursorShows) {
  unload_console_font();
  text_screen_clear();
  write_text("warning: no font\n");
  const Picture p = render(true);
  for (int32_t y = 0; y < kTextPictureHeight; ++y)
    for (int32_t x = 0; x < kTextPictureWidth; ++x) {
      const bool underline = x < 9 && y >= 16 + 14 && y < 32;
      ASSERT_EQ(p.at(x, y), underline ? kGrey : kBlack) << "x " << x << " y " << y;
    }
}

}  // namespace
