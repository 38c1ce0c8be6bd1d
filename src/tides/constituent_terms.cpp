#include "constituent_terms.h"

#include <algorithm>
#include <cmath>

#include "astronomy.h"
#include "constituent_table.h"

namespace tolvane::tides {
namespace {

constexpr double TWO_PI = 6.283185307179586;
// Powers -MAX_POWER ... MAX_POWER of each argument's exponential: the table's
// Doodson numbers and satellite multipliers stay within 4.
constexpr int MAX_POWER = 4;
constexpr std::size_t POWERS = 2 * MAX_POWER + 1;

// The product of two complex numbers as written, without the checks for
// infinities and NaNs that std::complex's operator* makes (none occur here:
// every factor is a unit number or a correction near 1).
inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

std::complex<double> unit(double cycles) {
  const double angle = TWO_PI * cycles;
  return {std::cos(angle), std::sin(angle)};
}

// z^k for an integer k (z^-k = conj(z)^k for the unit numbers and the
// corrections' conjugate powers alike: F^|k| e^{i k theta}).
std::complex<double> integer_power(std::complex<double> z, int k) {
  if (k < 0) {
    z = std::conj(z);
    k = -k;
  }
  std::complex<double> result = 1.0;
  for (int j = 0; j < k; ++j) result = times(result, z);
  return result;
}

double latitude_ratio(int factor, double sine) {
  if (factor == 1) return 0.36309 * (1.0 - 5.0 * sine * sine) / sine;
  if (factor == 2) return 2.59808 * sine;
  return 1.0;
}

// The index of a simple constituent in the plan, added if new.
std::size_t plan_simple(std::size_t table_index, double sine, bool nodal,
                        std::vector<std::size_t>& planned, ConstituentTerms& terms) {
  const auto found = std::find(planned.begin(), planned.end(), table_index);
  if (found != planned.end()) return static_cast<std::size_t>(found - planned.begin());
  const ConstituentEntry& entry = constituent_table()[table_index];
  ConstituentTerms::Simple simple;
  simple.doodson = entry.doodson;
  simple.semi = entry.semi;
  simple.offset = unit(entry.semi);
  if (nodal) {
    for (const SatelliteTerm& term : entry.satellites) {
      const std::array<int, 3> powers = {term.delta_p, term.delta_np, term.delta_pp};
      auto monomial = std::find(terms.monomials.begin(), terms.monomials.end(), powers);
      if (monomial == terms.monomials.end()) {
        terms.monomials.push_back(powers);
        monomial = terms.monomials.end() - 1;
      }
      const double ratio = term.amplitude_ratio * latitude_ratio(term.latitude_factor, sine);
      simple.satellites.emplace_back(static_cast<std::size_t>(monomial - terms.monomials.begin()),
                                     ratio * unit(term.phase));
    }
  }
  planned.push_back(table_index);
  terms.simple.push_back(std::move(simple));
  return terms.simple.size() - 1;
}

bool needs_latitude(std::size_t table_index) {
  const ConstituentEntry& entry = constituent_table()[table_index];
  if (entry.shallow) {
    return std::any_of(entry.parts.begin(), entry.parts.end(),
                       [](const ShallowPart& part) { return needs_latitude(part.index); });
  }
  return std::any_of(entry.satellites.begin(), entry.satellites.end(),
                     [](const SatelliteTerm& term) { return term.latitude_factor == 1; });
}

}  // namespace

bool plan_constituent_terms(const std::vector<std::size_t>& constituents, double latitude,
                            bool nodal, ConstituentTerms& terms, std::string& problem) {
  terms = ConstituentTerms{};
  if (nodal) {
    for (std::size_t index : constituents) {
      if ((latitude == 0 || !std::isfinite(latitude)) && needs_latitude(index)) {
        problem = "the nodal corrections of " + constituent_table()[index].name +
                  " need a latitude other than 0";
        return false;
      }
    }
  }
  // Near the equator the corrections use 5 degrees, with the latitude's sign.
  const double used = (latitude != 0 && std::fabs(latitude) < 5) ? std::copysign(5.0, latitude)
                                                                 : latitude;
  const double sine = std::sin(used * (TWO_PI / 360.0));
  std::vector<std::size_t> planned;
  for (std::size_t index : constituents) {
    const ConstituentEntry& entry = constituent_table()[index];
    ConstituentTerms::Chosen chosen;
    if (entry.shallow) {
      for (const ShallowPart& part : entry.parts) {
        chosen.parts.push_back({plan_simple(part.index, sine, nodal, planned, terms),
                                part.coefficient});
        if (part.coefficient != std::floor(part.coefficient)) chosen.integer_powers = false;
      }
    } else {
      chosen.parts.push_back({plan_simple(index, sine, nodal, planned, terms), 1.0});
    }
    terms.chosen.push_back(std::move(chosen));
  }
  return true;
}

void evaluate_constituent_terms(const ConstituentTerms& terms, double day,
                                std::complex<double>* out) {
  const AstronomicalArguments arguments = astronomical_arguments(day);
  std::complex<double> powers[6][POWERS];
  for (std::size_t a = 0; a < 6; ++a) {
    const std::complex<double> e = unit(arguments.cycles[a]);
    powers[a][MAX_POWER] = 1.0;
    for (int k = 1; k <= MAX_POWER; ++k) {
      const std::complex<double> next = times(powers[a][MAX_POWER + k - 1], e);
      powers[a][MAX_POWER + k] = next;
      powers[a][MAX_POWER - k] = std::conj(next);
    }
  }
  constexpr std::size_t P = 3, NP = 4, PP = 5;  // argument positions of p, N', p'
  std::complex<double> monomials[32];
  for (std::size_t m = 0; m < terms.monomials.size(); ++m) {
    const auto& k = terms.monomials[m];
    monomials[m] = times(times(powers[P][MAX_POWER + k[0]], powers[NP][MAX_POWER + k[1]]),
                         powers[PP][MAX_POWER + k[2]]);
  }
  // Each simple constituent: its correction Z = F e^{2 pi i U} and its term
  // Z e^{2 pi i V}.
  std::complex<double> correction[MAX_SIMPLE_CONSTITUENTS];
  std::complex<double> simple_term[MAX_SIMPLE_CONSTITUENTS];
  for (std::size_t j = 0; j < terms.simple.size(); ++j) {
    const ConstituentTerms::Simple& simple = terms.simple[j];
    std::complex<double> z = 1.0;
    for (const auto& [monomial, ratio] : simple.satellites) z += times(ratio, monomials[monomial]);
    std::complex<double> argument = simple.offset;
    for (std::size_t a = 0; a < 6; ++a) {
      if (simple.doodson[a] != 0) argument = times(argument, powers[a][MAX_POWER + simple.doodson[a]]);
    }
    correction[j] = z;
    simple_term[j] = times(z, argument);
  }
  for (std::size_t c = 0; c < terms.chosen.size(); ++c) {
    const ConstituentTerms::Chosen& chosen = terms.chosen[c];
    if (chosen.integer_powers) {
      std::complex<double> term = 1.0;
      for (const auto& part : chosen.parts) {
        term = times(term,
                     integer_power(simple_term[part.simple], static_cast<int>(part.coefficient)));
      }
      out[c] = term;
      continue;
    }
    // F = prod F_j^|c_j|, theta = 2 pi sum c_j (V_j + U_j), V_j reduced.
    double amplitude = 1.0, cycles = 0.0;
    for (const auto& part : chosen.parts) {
      const ConstituentTerms::Simple& simple = terms.simple[part.simple];
      double v = 0;
      for (std::size_t a = 0; a < 6; ++a) v += simple.doodson[a] * arguments.cycles[a];
      v = std::fmod(v + simple.semi, 1.0);
      const std::complex<double> z = correction[part.simple];
      amplitude *= std::pow(std::abs(z), std::fabs(part.coefficient));
      cycles += part.coefficient * (v + std::arg(z) / TWO_PI);
    }
    out[c] = amplitude * unit(cycles);
  }
}

}  // namespace tolvane::tides
