#pragma once
// --watch: the data folder's files, looked at while the effects run. A file that has
// changed, and then stayed as it is for a look, is checked as `mode13-data --check` checks
// it: one that passes is read again and the running effect starts over as a jump starts
// it; one that fails is refused and the show keeps the one it had. Either is said on
// standard error and over the picture. In the window only: the offline show reads its
// files once, so that every run is the same.
#include <string>
#include <vector>

// Once the show is loaded: how each file is now; false when there is nothing to watch
// (--watch off, or the offline show).
bool start_data_watch();
// Between frames (when started): the files looked at, at most four times a second.
void look_at_data_files();
// The files that passed their check since the last call, to be read again as the
// running effect starts over.
std::vector<std::string> take_checked_files();
