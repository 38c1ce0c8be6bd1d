// The time base and the astronomy of the analysis: day numbers, the mean
// longitudes of the Moon, the Sun, the lunar perigee, the Moon's node and the
// perihelion, and their rates.
#pragma once

#include <array>
#include <cstdint>

namespace tolvane::tides {

// Days since 0000-12-31T00:00:00 UTC (proleptic Gregorian: 0001-01-01 is day
// 1), from seconds since 1970: one division and one addition, each rounded.
double day_number(std::int64_t seconds);

// In cycles: tau (lunar time), s, h, p, N' (minus the node), p'. Each of the
// five longitudes reduced by fmod (so possibly negative); tau is the fraction
// of the UTC day plus h minus s, not reduced further.
struct AstronomicalArguments {
  std::array<double, 6> cycles{};
};
AstronomicalArguments astronomical_arguments(double day);

// Their rates in cycles per day, in the same order.
std::array<double, 6> argument_rates(double day);

}  // namespace tolvane::tides
