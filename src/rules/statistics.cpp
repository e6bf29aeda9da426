#include "rules/statistics.hpp"

namespace zestrel::rules {

std::string winRatioText(std::int64_t wins, std::int64_t losses) {
  if (wins <= 0 && losses <= 0) return "0.00";
  if (wins == losses) return "1.00";
  if (losses <= 0) return std::to_string(wins) + ".00";
  // Hundredths, rounded half up; the whole part apart, so that large counts cannot overflow.
  const std::int64_t rest = wins % losses;
  const std::int64_t hundredths = wins / losses * 100 + (rest * 200 + losses) / (2 * losses);
  const std::int64_t fraction = hundredths % 100;
  return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

}  // namespace zestrel::rules
