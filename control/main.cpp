#include "control/program_entry.h"
#include "platform/program_exit.h"

// run_show's status goes through exit_program rather than being returned from main.
int main(int argc, char** argv) { exit_program(run_show(argc, argv)); }
