#include "platform/web/libc_compat.hpp"

#ifdef ZESTREL_TO_CHARS_DOUBLE
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace std {

to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  const char spec = fmt == chars_format::scientific ? 'e' : fmt == chars_format::fixed ? 'f' : 'g';
  char buf[512];
  int n = 0;
  if (value != value || value == value * 2) {
    // nan, inf, 0 and -0: printf's form is the standard one.
    n = std::snprintf(buf, sizeof buf, spec == 'e' ? "%.0e" : "%g", value);
  } else if (spec == 'f') {
    // Fixed: the fewest digits after the point that read back exactly.
    for (int p = 0; p <= 400; ++p) {
      n = std::snprintf(buf, sizeof buf, "%.*f", p, value);
      if (std::strtod(buf, nullptr) == value) break;
    }
  } else {
    // Correctly rounded to p significant digits, for the least p that reads back: the same digits
    // as the shortest round trip, since the nearest p-digit decimal is the one that reads back
    // whenever any does.
    for (int p = 1; p <= 17; ++p) {
      n = std::snprintf(buf, sizeof buf, spec == 'e' ? "%.*e" : "%.*g", spec == 'e' ? p - 1 : p,
                        value);
      if (std::strtod(buf, nullptr) == value) break;
    }
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<std::size_t>(n));
  return {first + n, errc{}};
}

}  // namespace std
#endif

#ifdef ZESTREL_RENAMEAT2
#include <cerrno>

extern "C" int renameat2(int, const char*, int, const char*, unsigned int) {
  errno = ENOSYS;
  return -1;
}
#endif
