#pragma once
// Cash is kept in dollars as a real, but always on whole cents: every change goes through
// roundCents, so repeated stakes cannot drift it off the cent (50 - 100 x 0.1 stays 40).
#include <cmath>
#include <cstdint>

namespace zestrel::engine {

inline std::int64_t toCents(double dollars) {
  return std::llround(dollars * 100.0);
}
inline double roundCents(double dollars) {
  return static_cast<double>(toCents(dollars)) / 100.0;
}

/// Whole credits that cash buys at a credit value, counted in cents (every credit value is a whole
/// number of cents): $0.30 at 10 cents is 3 credits.
inline double creditsFor(double cash, double creditValue) {
  const std::int64_t cv = toCents(creditValue);
  if (cv <= 0) return 0;
  const std::int64_t c = toCents(cash);
  return c <= 0 ? 0 : static_cast<double>(c / cv);
}

}  // namespace zestrel::engine
