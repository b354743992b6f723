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
// picture and the colour table (computed only when a record is written).
void record_frame(int64_t frame, int64_t tick);
