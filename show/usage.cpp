/*
 * Builds the text --help prints and the version line.
 */
#include "show/usage.h"

#include "machine/config_file.h"
#include "machine/setting_table.h"

std::string usage_text() {
  // With no config file path known, the text shows the default path instead; only the printed text
  // changes, not which file is read.
  const std::string config_file = config_file_path().empty() ? "~/.config/mode13/mode13.conf" : config_file_path();
  // The settings part comes from settings_usage, so each setting added to the table appears here
  // without an edit to this text.
  return "usage: mode13 [--NAME VALUE | --NAME=VALUE | --SWITCH] ...\n"
         "       mode13 -?          the show's own options\n"
         "       mode13 -mjusica    asks for the sound output, mixing rate and mono/stereo first\n"
         "       mode13 --help, -h  this text\n"
         "       mode13 --version   the version\n"
         "\n"
         "Plays the show: a tracker module and sixteen effects, in a window.\n"
         "Photosensitivity: the show has full-screen flashes and fast changes of colour.\n"
         "\n"
         "Settings, each as an option, as its environment variable, or as a line\n"
         "\"NAME = VALUE\" (# starts a comment line) in " + config_file + ";\n"
         "the command line wins over the environment, the environment over the file.\n"
         "A switch alone means 1; --SWITCH=0 turns it off.\n" +
         settings_usage() +
         "\n"
         "Keys: Esc ends the show; Alt+Enter fullscreen; F12 saves the picture as PNG;\n"
         "Space or P pause; Right one tick while paused; PageDown, PageUp the next, the\n"
         "previous effect; 1..9, 0 effects 1 to 10; Shift+1..Shift+6 effects 11 to 16;\n"
         "Home the show from its start; Tab the inspector; M mute; + and - louder, quieter;\n"
         "F the next picture filter.\n";
}

// MODE13_VERSION comes in as a macro from the build.
std::string version_line() { return std::string("mode13 ") + MODE13_VERSION + "\n"; }
