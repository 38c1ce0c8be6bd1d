/*
 * Turns times into day numbers, and day numbers into the six astronomical arguments or their
 * rates. Both the arguments and the rates come from one polynomial table, the rates by
 * differentiating it, so a changed coefficient reaches both.
 */
#include "astronomy.h"

#include <cmath>

namespace tolvane::tides {
namespace {

// Mean longitudes in degrees, c0 + c1 d + c2 D^2 + c3 D^3 with d the days
// since 1899-12-31T12:00 and D = d / 10000: s, h, p, N', p'.
constexpr double LONGITUDE_TERMS[5][4] = {
    {270.434164, 13.1763965268, -0.0000850, 0.000000039},
    {279.696678, 0.9856473354, 0.00002267, 0.000000000},
    {334.329556, 0.1114040803, -0.0007739, -0.00000026},
    {-259.183275, 0.0529539222, -0.0001557, -0.000000050},
    {281.220844, 0.0000470684, 0.0000339, 0.000000070},
};
// 1970 begins at day 719163, and 719163 - 693595.5 = 25567.5 days back is noon on 1899-12-31.
constexpr double EPOCH_DAY = 693595.5;

}  // namespace

double day_number(std::int64_t seconds) {
  return static_cast<double>(seconds) / 86400.0 + 719163.0;
}

AstronomicalArguments astronomical_arguments(double day) {
  const double d = day - EPOCH_DAY;
  const double big_d = d / 10000.0;
  const double d2 = big_d * big_d;
  const double d3 = d2 * big_d;
  AstronomicalArguments result;
  for (std::size_t k = 0; k < 5; ++k) {
    const auto& c = LONGITUDE_TERMS[k];
    const double degrees = c[0] + c[1] * d + c[2] * d2 + c[3] * d3;
    result.cycles[k + 1] = std::fmod(degrees / 360.0, 1.0);
  }
  // Needs the loop's reduced s and h. With the day fraction in [0, 1), tau lies between -1 and 2.
  result.cycles[0] = (day - std::floor(day)) + result.cycles[2] - result.cycles[1];
  return result;
}

std::array<double, 6> argument_rates(double day) {
  const double big_d = (day - EPOCH_DAY) / 10000.0;
  std::array<double, 6> rates{};
  for (std::size_t k = 0; k < 5; ++k) {
    const auto& c = LONGITUDE_TERMS[k];
    // The chain rule through D = d / 10000 turns 2 c2 D into 2e-4 c2 D and 3 c3 D^2 into 3e-4 c3
    // D^2.
    rates[k + 1] = (c[1] + 2e-4 * c[2] * big_d + 3e-4 * c[3] * big_d * big_d) / 360.0;
  }
  // About 1 + 0.002738 - 0.036601 = 0.966137 cycles per day.
  rates[0] = 1.0 + rates[2] - rates[1];
  return rates;
}

}  // namespace tolvane::tides
