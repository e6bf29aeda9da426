#pragma once
// Money: cash, costs, rewards and stakes are whole cents in an integer; bets and wins are whole
// credits. One credit is worth the credit value, itself a whole number of cents (1 cent to $20),
// so every stake and every paid win is an exact number of cents. Dollars appear only where the
// saved record keeps them and where the screen shows them.
#include <compare>
#include <cstdint>
#include <string>

namespace zestrel::rules {

/// Credits: bets, line pays, wins, bonus totals.
using Credits = std::int64_t;

class Cents {
 public:
  constexpr Cents() = default;
  constexpr explicit Cents(std::int64_t count) : n_(count) {}
  /// The amount in whole cents.
  constexpr std::int64_t count() const { return n_; }
  /// The amount in dollars as the saved record holds it (1234 cents: 12.34).
  constexpr double dollars() const { return static_cast<double>(n_) / 100.0; }
  /// Whole dollars (the amount is a multiple of 100 cents).
  constexpr bool wholeDollars() const { return n_ % 100 == 0; }

  /// "1234.56": two decimals, a minus sign in front below zero (no separators, no "$").
  std::string decimalText() const;

  constexpr Cents& operator+=(Cents o) {
    n_ += o.n_;
    return *this;
  }
  constexpr Cents& operator-=(Cents o) {
    n_ -= o.n_;
    return *this;
  }
  friend constexpr Cents operator+(Cents a, Cents b) { return Cents(a.n_ + b.n_); }
  friend constexpr Cents operator-(Cents a, Cents b) { return Cents(a.n_ - b.n_); }
  friend constexpr auto operator<=>(Cents, Cents) = default;

 private:
  std::int64_t n_ = 0;
};

/// What credits are worth at a credit value: credits x value, in cents.
constexpr Cents worth(Credits credits, Cents creditValue) {
  return Cents(credits * creditValue.count());
}

/// Whole credits that cash buys at a credit value ($0.30 at 10 cents is 3 credits; none for an
/// empty purse or a value of no cents).
constexpr Credits creditsFor(Cents cash, Cents creditValue) {
  if (creditValue.count() <= 0 || cash.count() <= 0) return 0;
  return cash.count() / creditValue.count();
}

/// The most cash (and any lifetime money total) the game holds: one trillion dollars. The saved
/// record keeps dollars in a 64-bit real, which holds every cent exactly up to 2^53 cents (about
/// $90 trillion); below that bound, with the largest payout of a spin (about $21 million at $20
/// a credit) added, every sum stays exact in the record, in the integer cents and on the screen.
inline constexpr Cents kMaxCash = Cents(100'000'000'000'000);

/// a + b, stopping at kMaxCash (b not negative).
constexpr Cents addCapped(Cents a, Cents b) {
  return a >= kMaxCash || b >= kMaxCash - a ? kMaxCash : a + b;
}

inline namespace literals {
constexpr Cents operator""_cents(unsigned long long n) {
  return Cents(static_cast<std::int64_t>(n));
}
constexpr Cents operator""_dollars(unsigned long long n) {
  return Cents(static_cast<std::int64_t>(n) * 100);
}
}  // namespace literals

}  // namespace zestrel::rules
