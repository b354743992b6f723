// mode13-song-render OUT.wav [OUT.png]: renders the song of the default data set to a
// WAV file and, with sox, a spectrogram picture for review; prints levels and stereo figures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "tools/song/song.h"
#include "tools/song/song_levels.h"
#include "tools/song/song_plan.h"
#include "tools/song/song_render.h"

namespace {

// Both the render and the WAV header use this rate, so the two always agree.
constexpr int32_t kRate = 44100;

// Writes v little-endian, as WAV requires, whatever the host's byte order.
void put_u32(FILE* f, uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

void put_u16(FILE* f, uint32_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

bool write_wav(const char* path, const std::vector<int16_t>& pcm) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const uint32_t data_bytes = static_cast<uint32_t>(pcm.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts what follows this field: 4 bytes of WAVE, the 24-byte fmt chunk and the
  // 8-byte data header make 36, plus the samples.
  put_u32(f, 36 + data_bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put_u32(f, 16);
  // PCM format 1 with two channels; the byte rate of kRate * 4 and the block align of 4 both come
  // from two channels of two bytes each.
  put_u16(f, 1);
  put_u16(f, 2);
  put_u32(f, kRate);
  put_u32(f, kRate * 4);
  put_u16(f, 4);
  put_u16(f, 16);
  std::fwrite("data", 1, 4, f);
  put_u32(f, data_bytes);
  for (int16_t s : pcm) put_u16(f, static_cast<uint16_t>(s));
  // The fclose result is returned so that a failed final flush counts as a failure.
  return std::fclose(f) == 0;
}

constexpr int32_t kShowPositions = 39;  // the show ends when the song reaches position 39

// Per position: peak, RMS, side against mid and left against right; then the figures of
// the whole show.
void print_levels(const std::vector<int16_t>& pcm) {
  const double seconds = static_cast<double>(pcm.size()) / 2 / kRate;
  std::printf("position  peak dBFS  rms dBFS  side/mid dB  L-R dB\n");
  // Covers each planned position, the silent 39 included, measured from its own start to the next
  // one's start.
  for (int32_t position = 0; position < kPlannedPositions; ++position) {
    const double from = position_start_seconds(position);
    const StereoLevels l = stereo_levels(pcm, kRate, from, position_start_seconds(position + 1));
    std::printf("%8d  %9.1f  %8.1f  %11.1f  %6.2f\n", position, l.peak_dbfs, l.rms_dbfs, l.side_to_mid_db,
                l.left_dbfs - l.right_dbfs);
  }
  const double show_end = position_start_seconds(kShowPositions);
  const StereoLevels all = stereo_levels(pcm, kRate, 0, seconds);
  std::printf("length %.1f s  peak %.2f dBFS  rms %.1f dBFS  L-R %.2f dB\n", seconds, all.peak_dbfs, all.rms_dbfs,
              all.left_dbfs - all.right_dbfs);
  // 10 s windows over the whole show, and between the intro (positions 0-1) and the close.
  for (const auto& [first, last] : {std::pair{0, kShowPositions}, std::pair{2, 37}}) {
    // The start values are -200, the floor of power_db, and 0 dBFS. Windows step by 1 s and must
    // end inside the range, so a range under 10 s prints these unchanged.
    double loudest = -200, quietest = 0;
    for (double from = position_start_seconds(first); from + 10 <= position_start_seconds(last); from += 1) {
      const double level = stereo_levels(pcm, kRate, from, from + 10).rms_dbfs;
      loudest = std::max(loudest, level);
      quietest = std::min(quietest, level);
    }
    std::printf("10 s windows in positions %d-%d: %.1f to %.1f dBFS (range %.1f dB)\n", first, last - 1, quietest,
                loudest, loudest - quietest);
  }
  const double drop = position_start_seconds(20), drop_end = position_start_seconds(22);
  // The low and high bands are printed relative to this 400-1000 Hz level, so they show the
  // balance between bands rather than loudness.
  const double mid = band_dbfs(pcm, kRate, drop, drop_end, 400, 1000);
  std::printf("drop (positions 20-21): 30-150 Hz %.1f dB, 6-10 kHz %.1f dB against 400-1000 Hz at %.1f dBFS\n",
              band_dbfs(pcm, kRate, drop, drop_end, 30, 150) - mid, band_dbfs(pcm, kRate, drop, drop_end, 6000, 10000) - mid,
              mid);
  std::printf("finale (34-36) against drop (20-21): %.1f dB\n",
              stereo_levels(pcm, kRate, position_start_seconds(34), position_start_seconds(37)).rms_dbfs -
                  stereo_levels(pcm, kRate, drop, drop_end).rms_dbfs);
  // Shows whether the close has died away before the show ends.
  std::printf("last 100 ms before position %d: %.1f dBFS\n", kShowPositions,
              stereo_levels(pcm, kRate, show_end - 0.1, show_end).rms_dbfs);
}

}  // namespace

constexpr const char* kUsage = "usage: mode13-song-render OUT.wav [OUT.png]\n";

int main(int argc, char** argv) {
  // Help is checked before any other argument check; it prints to stdout and exits with status 0.
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A file name that starts with '-' is an option misspelt, not a file to write.
  if (argc < 2 || argc > 3 || argv[1][0] == '-' || (argc == 3 && argv[2][0] == '-')) {
    // Usage errors go to stderr with exit status 2.
    std::fputs(kUsage, stderr);
    return 2;
  }
  // An empty render and a failed write both end with status 1 before any levels are printed.
  const std::vector<int16_t> pcm = render_song(make_song_module(), kRate);
  if (pcm.empty() || !write_wav(argv[1], pcm)) {
    std::fprintf(stderr, "cannot render the song to %s\n", argv[1]);
    return 1;
  }
  print_levels(pcm);
  // The spectrogram is drawn only when a second path is given, by running sox through the shell; a
  // nonzero status from system ends the program with 1.
  if (argc == 3) {
    const std::string command = std::string("sox '") + argv[1] + "' -n remix - spectrogram -x 1800 -y 513 -z 90 -t raw5.xm -o '" +
                                argv[2] + "'";
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "sox could not draw %s\n", argv[2]);
      return 1;
    }
  }
  return 0;
}
