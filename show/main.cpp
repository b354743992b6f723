/*
 * Runs the show with the user's config file and exits with its status.
 */
#include "machine/program_exit.h"
#include "show/program_entry.h"

int main(int argc, char** argv) { exit_program(run_show(argc, argv, true)); }
