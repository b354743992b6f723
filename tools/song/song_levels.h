#pragma once
// Level figures of a rendered song (interleaved 16-bit stereo frames), in dB, over the
// frames from `from` to `to` seconds.
#include <cstdint>
#include <vector>

struct StereoLevels {
  double peak_dbfs;
  double rms_dbfs;        // both channels together
  double left_dbfs;
  double right_dbfs;
  double side_to_mid_db;  // side (L-R)/2 against mid (L+R)/2
};

StereoLevels stereo_levels(const std::vector<int16_t>& pcm, int32_t rate, double from, double to);

// The power of the mono mix between `low_hz` and `high_hz`, in dBFS, from the spectra of
// Hann-windowed blocks over the frames from `from` to `to` seconds.
double band_dbfs(const std::vector<int16_t>& pcm, int32_t rate, double from, double to, double low_hz,
                 double high_hz);
