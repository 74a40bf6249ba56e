// Preloaded into the program (LD_PRELOAD) by the allocation-failure trial: it counts the
// program's allocations up to its first wait for a key (its first select) and makes one of them
// fail, as a machine out of memory would.
//   COMPAT_FAIL_ALLOCATION=N     the Nth allocation from the start (from 1) returns null; 0: none
//   COMPAT_ALLOCATION_COUNT=PATH at the first wait, the count so far is written to PATH
// Only calls that allocate nothing run here, and nothing here allocates.
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// glibc's own allocator, under the names it exports for a replacement like this one.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
int __select(int count, fd_set* readable, fd_set* writable, fd_set* failed, timeval* timeout);
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

struct Trial {
  long failAt = 0;
  long counted = 0;
  bool started = false;  // the first wait has come: allocations are no longer counted
};

Trial trial;

// The environment as the process started; getenv allocates nothing.
__attribute__((constructor)) void ReadSettings() {
  if (const char* value = std::getenv("COMPAT_FAIL_ALLOCATION"); value != nullptr) {
    trial.failAt = std::strtol(value, nullptr, 10);
  }
}

// True when this allocation is the one to fail.
bool FailsNow() {
  if (trial.started) {
    return false;
  }
  ++trial.counted;
  return trial.counted == trial.failAt;
}

void WriteNumber(int descriptor, long number) {
  char digits[24];
  std::size_t length = 0;
  do {
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  const ssize_t written = write(descriptor, digits + sizeof digits - length, length);
  static_cast<void>(written);
}

}  // namespace

// The C library's names and signatures: the parameters keep names of their own.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {

void* malloc(std::size_t size) {
  if (FailsNow()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  if (FailsNow()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
  if (FailsNow()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(memory, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  if (FailsNow()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  if (FailsNow()) {
    return ENOMEM;
  }
  *memory = __libc_memalign(alignment, size);
  return *memory == nullptr ? ENOMEM : 0;
}

int select(int count, fd_set* readable, fd_set* writable, fd_set* failed, timeval* timeout) {
  if (!trial.started) {
    trial.started = true;
    if (const char* path = std::getenv("COMPAT_ALLOCATION_COUNT"); path != nullptr) {
      const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (file >= 0) {
        WriteNumber(file, trial.counted);
        close(file);
      }
    }
  }
  return __select(count, readable, writable, failed, timeout);
}
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
