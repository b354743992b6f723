// The web page's files come with the site and never change while it plays: nothing to
// watch.
#include "show/data_watch.h"

bool start_data_watch() { return false; }
void look_at_data_files() {}
std::vector<std::string> take_checked_files() { return {}; }
