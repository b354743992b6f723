#include "show/program_entry.h"
#include "platform/console.h"

int main(int argc, char** argv) { exit_program(run_show(argc, argv)); }
