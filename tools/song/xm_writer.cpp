/*
 * Serialises an XmModule into XM file bytes: the header and a 256-entry order table, then each
 * pattern packed, then each instrument with its sample headers and delta-coded sample data. Out
 * collects little-endian values in one byte vector. A pattern's packed size is known only after
 * its cells are written, so it is patched back in with put_u16_at. The sections must follow this
 * order because the header counts tell a reader how many patterns and instruments come next.
 */
#include "tools/song/xm_writer.h"

#include <algorithm>

namespace {

class Out {
 public:
  // Values are stored low byte first, so u16(0x0104) writes 04 01.
  std::vector<uint8_t> bytes;
  void u8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v);
    u16(v >> 16);
  }
  // Writes exactly length bytes, cutting longer strings and padding shorter ones, so fixed-size
  // fields keep their size.
  void text(const std::string& s, size_t length, char pad = '\0') {
    for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<uint8_t>(i < s.size() ? s[i] : pad));
  }
  void put_u16_at(size_t at, uint32_t v) {
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  }
};

void write_pattern(Out& out, const XmPattern& p) {
  // Pattern header: header length 9, packing type 0, row count, then a size placeholder.
  out.u32(9);
  out.u8(0);
  out.u16(static_cast<uint32_t>(p.rows));
  const size_t size_at = out.bytes.size();
  out.u16(0);
  const size_t start = out.bytes.size();
  for (const XmCell& c : p.cells) {
    const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
    // 0x80 marks a packed cell, and bits 0–4 tell which of note, instrument, volume, effect and
    // param follow; zero fields are left out. An empty cell costs one byte, 0x80.
    uint8_t flags = 0x80;
    for (int i = 0; i < 5; ++i)
      if (fields[i]) flags |= static_cast<uint8_t>(1 << i);
    // When all five fields are set, the cell is written as five plain bytes, one fewer than a flag
    // byte plus five.
    if (flags == 0x9F) {
      for (uint8_t f : fields) out.u8(f);
      continue;
    }
    out.u8(flags);
    for (int i = 0; i < 5; ++i)
      if (fields[i]) out.u8(fields[i]);
  }
  // The size counts only the packed cells, starting after the placeholder.
  out.put_u16_at(size_at, static_cast<uint32_t>(out.bytes.size() - start));
}

void write_envelope_points(Out& out, const XmEnvelope& e) {
  // Always twelve points, zero-filled; points past twelve are dropped, and the counts written
  // later are capped to match.
  for (size_t i = 0; i < 12; ++i) {
    out.u16(i < e.points.size() ? e.points[i].first : 0);
    out.u16(i < e.points.size() ? e.points[i].second : 0);
  }
}

uint8_t envelope_type(const XmEnvelope& e) {
  // Bit 1 turns the envelope on, 2 enables sustain and 4 enables the loop. A negative index means
  // that feature is off.
  if (e.points.empty()) return 0;
  return static_cast<uint8_t>(1 | (e.sustain >= 0 ? 2 : 0) | (e.loop_start >= 0 ? 4 : 0));
}

void write_instrument(Out& out, const XmInstrument& in) {
  const bool has_samples = !in.samples.empty();
  // The header is 263 bytes with samples and 29 without; without samples only the name, type and
  // count are written.
  out.u32(has_samples ? 263 : 29);
  out.text(in.name, 22);
  out.u8(0);
  out.u16(static_cast<uint32_t>(in.samples.size()));
  if (!has_samples) return;
  out.u32(40);
  for (uint8_t s : in.sample_for_note) out.u8(s);
  write_envelope_points(out, in.volume_envelope);
  write_envelope_points(out, in.panning_envelope);
  out.u8(static_cast<uint32_t>(std::min<size_t>(in.volume_envelope.points.size(), 12)));
  out.u8(static_cast<uint32_t>(std::min<size_t>(in.panning_envelope.points.size(), 12)));
  for (const XmEnvelope* e : {&in.volume_envelope, &in.panning_envelope}) {
    // Negative indices are written as 0, since envelope_type already records whether they are
    // used.
    out.u8(static_cast<uint32_t>(std::max(e->sustain, 0)));
    out.u8(static_cast<uint32_t>(std::max(e->loop_start, 0)));
    out.u8(static_cast<uint32_t>(std::max(e->loop_end, 0)));
  }
  out.u8(envelope_type(in.volume_envelope));
  out.u8(envelope_type(in.panning_envelope));
  out.u8(in.vibrato_type);
  out.u8(in.vibrato_sweep);
  out.u8(in.vibrato_depth);
  out.u8(in.vibrato_rate);
  out.u16(in.fadeout);
  out.text("", 22);

  for (const XmSample& s : in.samples) {
    // Lengths are in bytes, so 1000 frames of 16-bit audio are written as 2000.
    const uint32_t unit = s.sixteen_bit ? 2 : 1;
    out.u32(static_cast<uint32_t>(s.data.size()) * unit);
    out.u32(static_cast<uint32_t>(s.loop_start) * unit);
    out.u32(static_cast<uint32_t>(s.loop_length) * unit);
    out.u8(s.volume);
    out.u8(static_cast<uint8_t>(s.finetune));
    // Loop type 0 means none, 1 forward and 2 ping-pong; bit 0x10 marks 16-bit data.
    const uint32_t loop = s.loop_length > 0 ? (s.ping_pong ? 2 : 1) : 0;
    out.u8(loop | (s.sixteen_bit ? 0x10 : 0));
    out.u8(s.panning);
    out.u8(static_cast<uint8_t>(s.relative_note));
    out.u8(0);
    out.text(s.name, 22);
  }
  // Each value is stored as its difference from the previous one, starting from 0, and 8-bit
  // samples keep only the top byte. For example, 100, 103, 101 become 100, 3, 254. The unsigned
  // casts wrap the same way a reader adds the values back up.
  for (const XmSample& s : in.samples) {
    int32_t previous = 0;
    for (int16_t v : s.data) {
      const int32_t value = s.sixteen_bit ? v : (v >> 8);
      if (s.sixteen_bit) {
        out.u16(static_cast<uint16_t>(value - previous));
      } else {
        out.u8(static_cast<uint8_t>(value - previous));
      }
      previous = value;
    }
  }
}

}  // namespace

std::vector<uint8_t> write_xm(const XmModule& m) {
  Out out;
  // A 17-byte ID, 20-byte name, 0x1A, a 20-byte tracker name, version 0x0104 and a header size of
  // 276.
  out.text("Extended Module: ", 17);
  out.text(m.name, 20);
  out.u8(0x1A);
  out.text("mode13 xm writer", 20);
  out.u16(0x0104);
  out.u32(276);
  out.u16(static_cast<uint32_t>(m.orders.size()));
  out.u16(static_cast<uint32_t>(m.restart));
  out.u16(static_cast<uint32_t>(m.channels));
  out.u16(static_cast<uint32_t>(m.patterns.size()));
  out.u16(static_cast<uint32_t>(m.instruments.size()));
  out.u16(m.linear_frequencies ? 1 : 0);
  out.u16(static_cast<uint32_t>(m.speed));
  out.u16(static_cast<uint32_t>(m.bpm));
  for (size_t i = 0; i < 256; ++i) out.u8(i < m.orders.size() ? m.orders[i] : 0);
  for (const XmPattern& p : m.patterns) write_pattern(out, p);
  for (const XmInstrument& in : m.instruments) write_instrument(out, in);
  return std::move(out.bytes);
}
