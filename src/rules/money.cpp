#include "rules/money.hpp"

namespace zestrel::rules {

std::string Cents::decimalText() const {
  const bool negative = n_ < 0;
  // Magnitude as unsigned, so that the most negative count has one too.
  const std::uint64_t m =
      negative ? ~static_cast<std::uint64_t>(n_) + 1 : static_cast<std::uint64_t>(n_);
  std::string text = std::to_string(m / 100);
  const auto fraction = static_cast<unsigned>(m % 100);
  text += '.';
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return negative ? "-" + text : text;
}

}  // namespace zestrel::rules
