#pragma once
// The record of a run (MODE13_RECORD): a line per mode change, frame shown, effect
// started and sync command heard, written by whichever backend runs.
#include <cstdarg>
#include <cstdint>

void open_show_record(const char* path);
void close_show_record();
bool show_record_open();

// A line in the record, when one is being written.
void record_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The frame line: the frame's number, the tick it is shown at and a checksum of the
// picture and the colour table (computed only when a record is written); then the
// picture line: what the eye gets from the same frame (see PictureLook).
void record_frame(int64_t frame, int64_t tick);

// A shown picture as the eye takes it: the mean brightness of its pixels (0-255, Rec. 601
// luma) and a checksum of its colours that is the same for two pictures that look the
// same, whatever indices and colour tables make them.
struct PictureLook {
  double brightness = 0;
  uint32_t colours = 0;
};
PictureLook look_of_picture(const uint8_t* pixels, const uint8_t* dac);
