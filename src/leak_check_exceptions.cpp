// Built into the program only with the sanitizers: what their leak check is not to report.
//
// The C library's newlocale keeps, once, the list of folders it makes from LOCPATH (26 bytes for
// one folder): its own leak, which the program cannot free. Without the C library's debugging
// symbols the frame is named by its public alias, argz_add_sep, which the pattern also matches.
// Its use is not told either: it would be written over the closing notice on the terminal.

// The sanitizers' own names for these hooks.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
