#pragma once

// Functions the program exports by name with C linkage, for code loaded into its process
// that looks them up at run time.

#if defined(__GNUC__)
#define QUOREL_EXPORT __attribute__((visibility("default")))
#else
#define QUOREL_EXPORT
#endif

extern "C" {

// The search of the find dialog on NUL-terminated text: 1 with the match's byte index in
// *position (forward: the first at or after it; backward: the last at or before it), 0
// leaving *position as it was when there is none or an argument is null or out of range.
QUOREL_EXPORT int m_StrSearch(const char* text, const char* pattern, int* position, int forward);
}
