#pragma once
// Rules of the lifetime statistics that are not plain counting.
#include <cstdint>
#include <string>

namespace zestrel::rules {

/// The win ratio as the statistics window shows it: "0.00" before any spin, "1.00" for as many
/// wins as losses, the wins followed by ".00" (no separators) without a loss, otherwise wins /
/// losses rounded to two decimals (3 and 7: "0.43").
std::string winRatioText(std::int64_t wins, std::int64_t losses);

}  // namespace zestrel::rules
