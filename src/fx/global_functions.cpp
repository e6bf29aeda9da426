#include "fx/global_functions.hpp"
#include <cmath>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace zestrel::fx {

std::string GlobalFunctions::numberText(double v) {
  if (v == 0) return "0";  // also -0
  // Whole numbers (bets, credits, wins) are by far the most common: plain integer digits.
  if (std::abs(v) < 1e15 && v == std::trunc(v)) {
    char ibuf[24];
    const auto r = std::to_chars(ibuf, ibuf + sizeof ibuf, static_cast<long long>(v));
    return std::string(ibuf, r.ptr);
  }
  // The shortest digits that read back as v come from the scientific form ("d.ddde+XX"); they are
  // then written out in plain digits (1e21 is 22 digits, not "1e+21").
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string sci(buf, res.ptr);
  const std::size_t e = sci.find('e');
  if (e == std::string::npos) return sci;  // inf, nan
  std::string out;
  std::size_t i = 0;
  if (sci[0] == '-') {
    out += '-';
    i = 1;
  }
  std::string digits;
  for (; i < e; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  const long point = 1 + std::stol(sci.substr(e + 1));  // digits before the decimal point
  const long n = static_cast<long>(digits.size());
  if (point >= n) {
    out += digits + std::string(static_cast<std::size_t>(point - n), '0');
  } else if (point <= 0) {
    out.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

namespace {

/// Digits grouped from the right in threes with ',', written at o; returns the end.
char* grouped(char* o, std::string_view digits) {
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) *o++ = ',';
    *o++ = digits[i];
  }
  return o;
}

/// The digits of m so grouped.
char* grouped(char* o, std::uint64_t m) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, m).ptr;
  return grouped(o, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

std::uint64_t magnitude(std::int64_t n) {
  return n < 0 ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
}

}  // namespace

std::string GlobalFunctions::format(const Amount& value, bool dollar, bool cents) {
  // The text to format, without a copy where it can be had: a whole number's digits straight
  // from to_chars (numberText's own rule for them), a given text as it is.
  char digits[24];
  std::string spelled;
  std::string_view text;
  if (const double* d = std::get_if<double>(&value)) {
    if (*d != 0 && std::abs(*d) < 1e15 && *d == std::trunc(*d)) {
      const char* end =
          std::to_chars(digits, digits + sizeof digits, static_cast<long long>(*d)).ptr;
      text = std::string_view(digits, static_cast<std::size_t>(end - digits));
    } else {
      spelled = numberText(*d);
      text = spelled;
    }
  } else {
    text = std::get<std::string>(value);
  }
  const auto kept = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
  std::string filtered;
  if (dollar && !std::all_of(text.begin(), text.end(), kept)) {
    std::copy_if(text.begin(), text.end(), std::back_inserter(filtered), kept);
    text = filtered;
  }
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view tail =
      !cents ? std::string_view{}
             : (dot == std::string_view::npos ? ".00" : text.substr(dot, 3));  // cut, not rounded
  // A leading minus sign stays in front of the groups.
  const std::size_t start = !whole.empty() && whole[0] == '-' ? 1 : 0;
  const std::size_t n = whole.size() - start;
  const std::size_t size = (dollar ? 1 : 0) + whole.size() + (n > 0 ? (n - 1) / 3 : 0) +
                           tail.size() + (tail.size() == 2 ? 1 : 0);
  std::string out(size, '\0');
  char* o = out.data();
  if (dollar) *o++ = '$';
  if (start == 1) *o++ = '-';
  o = grouped(o, whole.substr(start));
  for (const char c : tail) *o++ = c;
  if (tail.size() == 2) *o++ = '0';
  return out;
}

void GlobalFunctions::dollarsInto(rules::Cents cents, std::string& out) {
  // The dollar rule keeps digits and '.' only: a negative amount shows without its sign.
  const std::uint64_t m = magnitude(cents.count());
  char text[40];
  char* o = text;
  *o++ = '$';
  o = grouped(o, m / 100);
  const auto fraction = static_cast<unsigned>(m % 100);
  *o++ = '.';
  *o++ = static_cast<char>('0' + fraction / 10);
  *o++ = static_cast<char>('0' + fraction % 10);
  out.assign(text, static_cast<std::size_t>(o - text));
}

void GlobalFunctions::appendWhole(std::string& out, std::int64_t v) {
  if (v <= -1'000'000'000'000'000 || v >= 1'000'000'000'000'000) {
    out += format(static_cast<double>(v), false, false);
    return;
  }
  char text[40];
  char* o = text;
  if (v < 0) *o++ = '-';
  o = grouped(o, magnitude(v));
  out.append(text, static_cast<std::size_t>(o - text));
}

void GlobalFunctions::addCommas(const std::vector<Amount>& values,
                                const std::vector<platform::Element*>& boxes, bool dollar,
                                bool cents) {
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::string text = format(values[k], dollar, cents);
    if (k < boxes.size() && boxes[k] != nullptr) {
      boxes[k]->setText(std::move(text));
    } else {
      commaString = std::move(text);
    }
  }
}

std::string GlobalFunctions::addCommas(const Amount& value, bool dollar, bool cents) {
  commaString = format(value, dollar, cents);
  return commaString;
}

int GlobalFunctions::shuffle(double a, double b) {
  (void)a;  // the compared items do not matter: only the draw does
  (void)b;
  return rng_.next() > 0.5 ? 1 : -1;
}

void GlobalFunctions::removeAllIndexesOf(std::vector<std::vector<int>>& lists,
                                         const std::vector<int>& values) {
  for (auto& list : lists) removeAllIndexesOf(list, values);
}

void GlobalFunctions::removeAllIndexesOf(std::vector<int>& list, const std::vector<int>& values) {
  std::erase_if(list,
                [&](int v) { return std::find(values.begin(), values.end(), v) != values.end(); });
}

}  // namespace zestrel::fx
