/*
 * Both pauses pass straight through to the current backend.
 */
#include "machine/pauses.h"

#include "machine/backend.h"

void sleep_one_second() { backend().sleep_one_second(); }

void hold_text_screen(int32_t seconds) { backend().hold_text_screen(seconds); }
