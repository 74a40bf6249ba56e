// A line on standard error for each stretch of the benchmark's measuring, so that a run of a few
// minutes says what it is doing; the table goes to standard output alone.
#pragma once

#include <cstdio>
#include <string>

namespace compat::bench {

inline void Progress(const std::string& what) { std::fprintf(stderr, "bench: %s\n", what.c_str()); }

}  // namespace compat::bench
