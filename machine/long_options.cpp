/*
 * Walks argv once from index 1 and sorts each argument into help, version, a setting looked up in
 * the table, or a plain word; an unknown or incomplete option is noted rather than fatal, and
 * later arguments are still read.
 */
#include "machine/long_options.h"

#include "machine/setting_table.h"

LongOptions read_long_options(int argc, char** argv) {
  LongOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
      const size_t equals = arg.find('=');
      // For "--volume=50", equals is 8 and the name is arg.substr(2, 6), which is "volume";
      // without '=' the name runs to the end.
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const SettingTableRow* row = setting_named(name);
      if (!row) {
        if (options.error.empty()) options.error = "--" + name + ": unknown option (mode13 --help lists them)";
      } else if (equals != std::string::npos) {
        options.settings.push_back({row, arg.substr(equals + 1), arg});
      } else if (is_switch(*row)) {
        options.settings.push_back({row, "1", arg});
      } else if (i + 1 < argc) {
        // The next argument becomes the value even if it begins with "--", and ++i stops the loop
        // from reading it again.
        options.settings.push_back({row, argv[i + 1], arg + " " + argv[i + 1]});
        ++i;
      } else if (options.error.empty()) {
        options.error = arg + ": expected " + row->hint + ", " + row->accepts;
      }
    } else {
      options.words.push_back(arg);
    }
  }
  return options;
}
