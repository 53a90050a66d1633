// The level report: every level flown by the bot on a number of seeds, with what it holds and how
// the bot fared. `kestrava_levels SOURCE_DIR --report EXE` prints it as a Markdown table.
#pragma once

#include <string>
#include <vector>

namespace kestrava::levelgen {

struct ReportOptions {
    std::string sourceDir, exe;
    int seeds = 10;
    int jobs = 6;
    std::vector<std::string> rooms;  // empty: every level
};

std::string levelReport(const ReportOptions& options);

}  // namespace kestrava::levelgen
