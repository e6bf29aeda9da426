#pragma once
// How the odds read on screen: chances and returns as percents, "1 in N", and the shop's change
// in return. The figures themselves are fractions from rules::OddsCache.
#include <cmath>
#include <cstdio>
#include <string>

namespace zestrel::screens {

/// 0.4338 -> "43.4%", 0.01178 -> "1.18%", 4.794 -> "479.4%": three figures at least, one
/// decimal at most above 10%.
inline std::string percentText(double fraction) {
  const double p = fraction * 100;
  char s[32];
  std::snprintf(s, sizeof s, std::fabs(p) >= 10 ? "%.1f%%" : "%.2f%%", p);
  return s;
}

/// "1 in 85" for a chance of 0.0118; "1 in 2.3" below ten; "never" for 0.
inline std::string oneInText(double chance) {
  if (chance <= 0) return "never";
  const double n = 1 / chance;
  char s[48];
  if (n < 10)
    std::snprintf(s, sizeof s, "1 in %.1f", n);
  else
    std::snprintf(s, sizeof s, "1 in %.0f", n);
  return s;
}

/// The shop's figure for a change in return (a fraction): "+1.3% return", "-0.4% return", or
/// "same return" when it rounds to nothing.
inline std::string returnChangeText(double change) {
  const double p = change * 100;
  if (std::fabs(p) < 0.05) return "same return";
  char s[48];
  std::snprintf(s, sizeof s, "%+.1f%% return", p);
  return s;
}

}  // namespace zestrel::screens
