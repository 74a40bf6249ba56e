// Read by tests/posix-check before each source. LLVM's C++ library, from release 19 on, calls a
// few functions of the GNU C library that glibc declares only with _GNU_SOURCE, which the check
// leaves undefined; they are declared here as glibc has them, for the library's headers alone.
// tests/posix-check fails any source under src/ that names them.
#pragma once

#include <locale.h>
#include <pthread.h>
#include <stdarg.h>
#include <time.h>

extern "C" {
int pthread_cond_clockwait(pthread_cond_t* __restrict cond, pthread_mutex_t* __restrict mutex, clockid_t clock,
                           const struct timespec* __restrict deadline);
int vasprintf(char** __restrict text, const char* __restrict format, va_list arguments);
double strtod_l(const char* __restrict text, char** __restrict end, locale_t locale);
float strtof_l(const char* __restrict text, char** __restrict end, locale_t locale);
long double strtold_l(const char* __restrict text, char** __restrict end, locale_t locale);
long long strtoll_l(const char* __restrict text, char** __restrict end, int base, locale_t locale);
unsigned long long strtoull_l(const char* __restrict text, char** __restrict end, int base, locale_t locale);
}
