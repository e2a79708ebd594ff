/*
 * Reads golden files as rows of tab-split fields, and builds their paths under the directory named
 * by the TAPESTRINE_PARAMS_GOLDEN_DIR string macro.
 */
#include "golden_file.h"

#include <fstream>

std::vector<std::vector<std::string>> readTabFile(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::string::size_type start = 0;
        for (;;) {
            const std::string::size_type tab = line.find('\t', start);
            // Adjacent tabs, or a tab at either end, give empty fields: "a\t\tb" yields three
            // fields, the middle one empty.
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

std::string goldenPath(const char* name) {
    return std::string(TAPESTRINE_PARAMS_GOLDEN_DIR "/") + name;
}
