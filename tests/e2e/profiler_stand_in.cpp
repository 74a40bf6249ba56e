// Preloaded into the program (LD_PRELOAD) by the end-to-end tests in place of a profiler's
// runtime, which sets its handler for SIGPROF before main and then takes its samples by it.
#include <csignal>

namespace {

void TakeSample(int /*number*/) {}

__attribute__((constructor)) void SetUpSampling() {
  struct sigaction sampling = {};
  sampling.sa_handler = TakeSample;
  sigemptyset(&sampling.sa_mask);
  sigaction(SIGPROF, &sampling, nullptr);
}

}  // namespace
