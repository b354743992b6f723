#pragma once
// The review sheet of the default data set.
#include <string>

#include "tools/data/data_set.h"

// Every picture through its viewing palette, labelled, on one sheet.
bool write_contact_sheet(const DataSet& set, const std::string& png_path);
