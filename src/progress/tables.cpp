/*
 * Builds the trophy and shop tables as fresh vectors, so a caller may fill in or change its own
 * copy without touching another's. Position is the only key in both: entries carry no id.
 */
#include "progress/tables.hpp"

namespace zestrel::progress {

// The rows leave out progress, which therefore starts at 0.
std::vector<TrophyRow> makeTrophyDataArray() {
  return {
      {"WIN $1,000+", 1000, "$1,000"},
      {"WIN $2,500+", 2500, "$2,500"},
      {"WIN $10,000+", 10000, "$10,000"},
      {"WIN $25,000+", 25000, "$25,000"},
      {"WIN $100,000+", 100000, "$100,000"},
      {"WIN $250,000+", 250000, "$250,000"},
      {"WIN $500,000+", 500000, "$500,000"},
      {"WIN $1,000,000+", 1000000, "$1,000,000"},
      {"WIN STREAK 2+", 2, "2"},
      {"WIN STREAK 3+", 3, "3"},
      {"WIN STREAK 5+", 5, "5"},
      {"WIN STREAK 8+", 8, "8"},
      {"BIGGEST WIN 1,000+", 1000, "1,000"},
      {"BIGGEST WIN 2,500+", 2500, "2,500"},
      {"BIGGEST WIN 5,000+", 5000, "5,000"},
      {"BIGGEST WIN 10,000+", 10000, "10,000"},
      {"BONUSES PLAYED 10+", 10, "10"},
      {"BONUSES PLAYED 100+", 100, "100"},
      {"BONUSES PLAYED 500+", 500, "500"},
      {"BONUSES PLAYED 1,000+", 1000, "1,000"},
      {"FREE SPINS WON 100+", 100, "100"},
      {"FREE SPINS WON 500+", 500, "500"},
      {"FREE SPINS WON 2,500+", 2500, "2,500"},
      {"FREE SPINS WON 5,000+", 5000, "5,000"},
  };
}

// Equal costs are separate items: items 2 and 3 both cost 15000, so dropping a repeat or inserting
// a cost would shift every later item number.
std::vector<double> makeShopCosts() {
  return {2500,   5000,   15000,  15000,  25000,   25000,   30000,   40000,  50000,  60000,
          75000,  75000,  80000,  80000,  90000,   100000,  100000,  125000, 125000, 150000,
          150000, 175000, 250000, 500000, 1000000, 1250000, 1500000, 2000000};
}

}  // namespace zestrel::progress
