// mode13-song-render OUT.wav [OUT.png]: renders the song of the default data set to a
// WAV file and, with sox, a spectrogram picture for review; prints peak and loudness.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/song/song.h"
#include "tools/song/song_render.h"

namespace {

constexpr int32_t kRate = 44100;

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
  put_u32(f, 36 + data_bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put_u32(f, 16);
  put_u16(f, 1);
  put_u16(f, 2);
  put_u32(f, kRate);
  put_u32(f, kRate * 4);
  put_u16(f, 4);
  put_u16(f, 16);
  std::fwrite("data", 1, 4, f);
  put_u32(f, data_bytes);
  for (int16_t s : pcm) put_u16(f, static_cast<uint16_t>(s));
  return std::fclose(f) == 0;
}

double decibels(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

// Peak and RMS of each order position (7.68 s at the song's tempo).
void print_levels(const std::vector<int16_t>& pcm) {
  const size_t per_position = static_cast<size_t>(kRate * 7.68) * 2;
  double peak = 0, total = 0;
  for (size_t start = 0, position = 0; start < pcm.size(); start += per_position, ++position) {
    const size_t end = std::min(pcm.size(), start + per_position);
    double sum = 0, top = 0;
    for (size_t i = start; i < end; ++i) {
      sum += static_cast<double>(pcm[i]) * pcm[i];
      top = std::max(top, std::fabs(static_cast<double>(pcm[i])));
    }
    total += sum;
    peak = std::max(peak, top);
    std::printf("position %2zu  peak %6.1f dBFS  rms %6.1f dBFS\n", position, decibels(top),
                decibels(std::sqrt(sum / static_cast<double>(end - start))));
  }
  std::printf("length %.1f s  peak %.2f dBFS  rms %.1f dBFS\n", static_cast<double>(pcm.size()) / 2 / kRate,
              decibels(peak), decibels(std::sqrt(total / static_cast<double>(pcm.size()))));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: mode13-song-render OUT.wav [OUT.png]\n");
    return 2;
  }
  const std::vector<int16_t> pcm = render_song(make_song_module(), kRate);
  if (pcm.empty() || !write_wav(argv[1], pcm)) {
    std::fprintf(stderr, "cannot render the song to %s\n", argv[1]);
    return 1;
  }
  print_levels(pcm);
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
