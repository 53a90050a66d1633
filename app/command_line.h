// The command line: reads the arguments into the run's options.
#pragma once

#include <optional>
#include <ostream>

#include "app/runner.h"

namespace app {

// Fills `options` from the arguments. Gives the status to exit with when the run should not go on:
// 0 after --help or --version (written to `out`), 2 after one line about a bad argument (to `err`).
std::optional<int> parseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                                    std::ostream& err);

}  // namespace app
