// Reads the tab-separated golden files of this suite. The golden files are written by hand from the
// parameter documentation, apart from the code's own list, so a slip in either shows as a mismatch.
#pragma once

#include <string>
#include <vector>

// Every line of `path` split at tabs (the line end removed, everything else kept, trailing spaces
// included). An unreadable file gives no rows, which the tests then report as a count mismatch.
std::vector<std::vector<std::string>> readTabFile(const std::string& path);

std::string goldenPath(const char* name);
