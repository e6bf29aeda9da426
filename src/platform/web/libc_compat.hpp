#pragma once
// What Debian's emscripten (3.1.6, with libc++ 13 and musl) lacks of the library the core is
// written against; the web build includes this header in every file, so the core compiles there
// as it is. Elsewhere it adds nothing.
//  - Floating-point std::to_chars (libc++ has it from 14 on).
//  - renameat2 (a Linux call): here it always fails with ENOSYS, and callers take their plain
//    rename path. The page keeps its saved game in the browser's storage, not in files.
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define ZESTREL_TO_CHARS_DOUBLE 1
namespace std {
/// The shortest form that reads back as the same double (as the standard specifies it), in the
/// scientific or fixed format; any other format writes as general.
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt);
}  // namespace std
#endif

#if defined(__EMSCRIPTEN__)
#define ZESTREL_RENAMEAT2 1
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags);
#endif
