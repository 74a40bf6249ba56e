// What a test reads of the processes around a pane and of the files it records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace compat::e2e {

// A path in /tmp for a file of this test process, such as a recording of a pane's output.
std::string TemporaryPath(const std::string& name);
// The whole content of a file, such as a recording: "" when it cannot be read.
std::string FileText(const std::string& path);

// The process id of a child of `parent` named `name`, or nothing.
std::optional<int> ChildProcess(int parent, std::string_view name);
// Processor time used so far by process `pid`, in clock ticks (user plus system).
long ProcessorTicks(int pid);
// The same to the nanosecond, as the scheduler counts it.
long long ProcessorNanoseconds(int pid);

}  // namespace compat::e2e
