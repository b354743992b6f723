#pragma once
// Writes FastTracker 2 modules (XM version 0x0104): header, order table, packed
// patterns, instruments with envelopes and delta-coded sample data.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct XmCell {
  uint8_t note = 0;        // 1..96, 97 = key off, 0 = none
  uint8_t instrument = 0;  // 1.., 0 = none
  uint8_t volume = 0;      // volume column byte, 0 = none
  uint8_t effect = 0;
  uint8_t param = 0;
};

struct XmPattern {
  int32_t rows = 64;
  int32_t channels = 0;
  std::vector<XmCell> cells;  // row-major, rows x channels
  XmPattern() = default;
  XmPattern(int32_t rows_, int32_t channels_)
      : rows(rows_), channels(channels_), cells(static_cast<size_t>(rows_ * channels_)) {}
  XmCell& at(int32_t row, int32_t channel) { return cells[static_cast<size_t>(row * channels + channel)]; }
  const XmCell& at(int32_t row, int32_t channel) const {
    return cells[static_cast<size_t>(row * channels + channel)];
  }
};

struct XmEnvelope {
  std::vector<std::pair<uint16_t, uint16_t>> points;  // (tick, value 0..64)
  int32_t sustain = -1;
  int32_t loop_start = -1;
  int32_t loop_end = -1;
};

struct XmSample {
  std::string name;
  std::vector<int16_t> data;  // full-scale 16-bit values
  bool sixteen_bit = true;    // else stored as 8-bit (data >> 8)
  int32_t loop_start = 0;     // in sample frames
  int32_t loop_length = 0;    // 0: no loop
  bool ping_pong = false;
  uint8_t volume = 64;
  int8_t finetune = 0;
  uint8_t panning = 128;
  int8_t relative_note = 0;
};

struct XmInstrument {
  std::string name;
  std::vector<XmSample> samples;
  uint8_t sample_for_note[96] = {};
  XmEnvelope volume_envelope;
  XmEnvelope panning_envelope;
  uint16_t fadeout = 0;
  uint8_t vibrato_type = 0;  // automatic vibrato: 0 sine, 1 square, 2 ramp down, 3 ramp up
  uint8_t vibrato_sweep = 0;
  uint8_t vibrato_depth = 0;
  uint8_t vibrato_rate = 0;
};

struct XmModule {
  std::string name;
  int32_t channels = 4;
  int32_t restart = 0;
  bool linear_frequencies = true;
  int32_t speed = 6;
  int32_t bpm = 125;
  std::vector<uint8_t> orders;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> write_xm(const XmModule& module);
