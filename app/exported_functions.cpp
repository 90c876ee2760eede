/*
 * Wraps the editor's string search for C callers: null arguments give 0, otherwise its bool result
 * as 1 or 0.
 */
#include "app/exported_functions.h"

#include "editor/text/str_search.h"

#include <cstring>

extern "C" int m_StrSearch(const char* text, const char* pattern, int* position, int forward)
{
    if (text == nullptr || pattern == nullptr || position == nullptr) {
        return 0;
    }
    return editor::m_StrSearch(text, pattern, *position, forward != 0) ? 1 : 0;
}
