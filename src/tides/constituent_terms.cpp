/*
 * Planning and evaluation are split so that work independent of time is done once. The plan
 * resolves each chosen constituent into simple ones, stored once however many compounds share
 * them, and scales their satellite terms for the latitude. Evaluation then goes in layers over a
 * block of times: powers of the six arguments, satellite monomials, corrections, simple terms, and
 * finally the chosen constituents. The plan refers to its own lists by position, so it must come
 * from plan_constituent_terms and its lists must keep their order.
 */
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
// Power p is kept in slot MAX_POWER + p, so -4 is slot 0, 0 is slot 4 and 4 is slot 8.
constexpr std::size_t POWERS = 2 * MAX_POWER + 1;

std::complex<double> unit(double cycles) {
  const double angle = TWO_PI * cycles;
  return {std::cos(angle), std::sin(angle)};
}

// Factor 1 divides by the sine of the latitude, which is why the plan refuses latitude 0 when such
// a term is needed. Factor 2 merely vanishes there, and any other factor leaves the ratio
// unscaled.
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
      // Satellite terms with the same three multipliers share one monomial, even across
      // constituents, so evaluation computes each product once.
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
  // `planned` and terms.simple grow together: the position found in one is used as the index into
  // the other.
  planned.push_back(table_index);
  terms.simple.push_back(std::move(simple));
  return terms.simple.size() - 1;
}

// A compound needs a latitude if one of its parts does. Parts are simple constituents, so the
// recursion goes one level deep.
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
  // Cleared before the checks, so a refused plan leaves `terms` empty rather than holding the
  // previous one.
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
  // Latitude 3 is taken as 5, giving a sine of 0.0872 and a factor 1 ratio of about 4.01; latitude
  // -3 gives -4.01.
  const double sine = std::sin(used * (TWO_PI / 360.0));
  std::vector<std::size_t> planned;
  for (std::size_t index : constituents) {
    const ConstituentEntry& entry = constituent_table()[index];
    ConstituentTerms::Chosen chosen;
    if (entry.shallow) {
      for (const ShallowPart& part : entry.parts) {
        chosen.parts.push_back({plan_simple(part.index, sine, nodal, planned, terms),
                                part.coefficient});
        // One fractional coefficient, such as 1.5, sends the whole compound down the slower path
        // of reduced arguments. Negative whole numbers pass, as floor(-2.0) is -2.0.
        if (part.coefficient != std::floor(part.coefficient)) chosen.integer_powers = false;
      }
    } else {
      chosen.parts.push_back({plan_simple(index, sine, nodal, planned, terms), 1.0});
    }
    // A constituent asked for twice gets two entries here, and thus two output rows, but shares
    // its simple terms.
    terms.chosen.push_back(std::move(chosen));
  }
  return true;
}

namespace {

// Complex numbers of a block of times, real and imaginary parts apart, so
// that each step runs over the block's times in one vectorisable loop.
struct BlockValues {
  double re[TERM_BLOCK];
  double im[TERM_BLOCK];
};

// Both parts are computed before either is stored, so `out` may be the same block as `a` or `b`;
// the callers below rely on this.
inline void set_product(BlockValues& out, const BlockValues& a, const BlockValues& b,
                        std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const double re = a.re[k] * b.re[k] - a.im[k] * b.im[k];
    const double im = a.re[k] * b.im[k] + a.im[k] * b.re[k];
    out.re[k] = re;
    out.im[k] = im;
  }
}

// out *= z^power for an integer power (z^-k = conj(z)^k).
inline void multiply_by_power(BlockValues& out, const BlockValues& z, int power,
                              std::size_t count) {
  // A negative power conjugates z without inverting its size, so 0.9 e^{ia} to the power -1 gives
  // 0.9 e^{-ia}. The correction's amplitude thus enters as F^|c|, as in the fractional path. Power
  // 0 leaves `out` unchanged.
  const double sign = power < 0 ? -1.0 : 1.0;
  for (int j = 0; j < std::abs(power); ++j) {
    for (std::size_t k = 0; k < count; ++k) {
      const double zr = z.re[k], zi = sign * z.im[k];
      const double re = out.re[k] * zr - out.im[k] * zi;
      const double im = out.re[k] * zi + out.im[k] * zr;
      out.re[k] = re;
      out.im[k] = im;
    }
  }
}

}  // namespace

void evaluate_constituent_terms(const ConstituentTerms& terms, const double* days,
                                std::size_t count, double* re, double* im) {
  // The arguments' exponentials and their powers -MAX_POWER ... MAX_POWER.
  static thread_local BlockValues powers[6][POWERS];
  // The buffers are reused by later calls on the same thread, and whatever a call reads from them
  // it has first written itself. A monomial's position in the plan is its slot here, so a plan may
  // hold at most 32.
  static thread_local BlockValues monomials[32];
  static thread_local BlockValues correction[MAX_SIMPLE_CONSTITUENTS];
  static thread_local BlockValues simple_term[MAX_SIMPLE_CONSTITUENTS];
  static thread_local AstronomicalArguments arguments[TERM_BLOCK];
  for (std::size_t k = 0; k < count; ++k) {
    arguments[k] = astronomical_arguments(days[k]);
    for (std::size_t a = 0; a < 6; ++a) {
      const double angle = TWO_PI * arguments[k].cycles[a];
      powers[a][MAX_POWER].re[k] = 1.0;
      powers[a][MAX_POWER].im[k] = 0.0;
      powers[a][MAX_POWER + 1].re[k] = std::cos(angle);
      powers[a][MAX_POWER + 1].im[k] = std::sin(angle);
    }
  }
  for (std::size_t a = 0; a < 6; ++a) {
    for (int p = 2; p <= MAX_POWER; ++p) {
      // Each power is built from the one below it, so p must ascend.
      set_product(powers[a][MAX_POWER + p], powers[a][MAX_POWER + p - 1], powers[a][MAX_POWER + 1],
                  count);
    }
    for (int p = 1; p <= MAX_POWER; ++p) {
      for (std::size_t k = 0; k < count; ++k) {
        // These exponentials have modulus 1, so the conjugate is the inverse and no further sines
        // or cosines are needed.
        powers[a][MAX_POWER - p].re[k] = powers[a][MAX_POWER + p].re[k];
        powers[a][MAX_POWER - p].im[k] = -powers[a][MAX_POWER + p].im[k];
      }
    }
  }
  constexpr std::size_t P = 3, NP = 4, PP = 5;  // argument positions of p, N', p'
  for (std::size_t m = 0; m < terms.monomials.size(); ++m) {
    const auto& k = terms.monomials[m];
    set_product(monomials[m], powers[P][MAX_POWER + k[0]], powers[NP][MAX_POWER + k[1]], count);
    set_product(monomials[m], monomials[m], powers[PP][MAX_POWER + k[2]], count);
  }
  // Each simple constituent: its correction Z = F e^{2 pi i U} and its term
  // Z e^{2 pi i V}.
  for (std::size_t j = 0; j < terms.simple.size(); ++j) {
    const ConstituentTerms::Simple& simple = terms.simple[j];
    BlockValues& z = correction[j];
    for (std::size_t k = 0; k < count; ++k) {
      // The constituent itself counts as 1 and its satellites are added to it. With none planned,
      // as when nodal is false, Z stays 1, which means F = 1 and U = 0.
      z.re[k] = 1.0;
      z.im[k] = 0.0;
    }
    for (const auto& [m, ratio] : simple.satellites) {
      const double rr = ratio.real(), ri = ratio.imag();
      const BlockValues& x = monomials[m];
      for (std::size_t k = 0; k < count; ++k) {
        z.re[k] += rr * x.re[k] - ri * x.im[k];
        z.im[k] += rr * x.im[k] + ri * x.re[k];
      }
    }
    BlockValues& term = simple_term[j];
    const double orr = simple.offset.real(), ori = simple.offset.imag();
    for (std::size_t k = 0; k < count; ++k) {
      term.re[k] = z.re[k] * orr - z.im[k] * ori;
      term.im[k] = z.re[k] * ori + z.im[k] * orr;
    }
    for (std::size_t a = 0; a < 6; ++a) {
      // Power 0 is a block of ones, so skipping it changes nothing and saves a product.
      if (simple.doodson[a] != 0) {
        set_product(term, term, powers[a][MAX_POWER + simple.doodson[a]], count);
      }
    }
  }
  for (std::size_t c = 0; c < terms.chosen.size(); ++c) {
    const ConstituentTerms::Chosen& chosen = terms.chosen[c];
    // Rows are `count` apart, not TERM_BLOCK: with count = 10, constituent 2 starts at element 20.
    double* out_re = re + c * count;
    double* out_im = im + c * count;
    if (chosen.integer_powers) {
      BlockValues term;
      const auto& first = chosen.parts.front();
      // Copying avoids a multiplication by one; a simple constituent, whose single part has
      // coefficient 1, is finished by this copy.
      if (first.coefficient == 1.0) {
        std::copy(simple_term[first.simple].re, simple_term[first.simple].re + count, term.re);
        std::copy(simple_term[first.simple].im, simple_term[first.simple].im + count, term.im);
      } else {
        std::fill(term.re, term.re + count, 1.0);
        std::fill(term.im, term.im + count, 0.0);
        multiply_by_power(term, simple_term[first.simple], static_cast<int>(first.coefficient),
                          count);
      }
      for (std::size_t part = 1; part < chosen.parts.size(); ++part) {
        multiply_by_power(term, simple_term[chosen.parts[part].simple],
                          static_cast<int>(chosen.parts[part].coefficient), count);
      }
      std::copy(term.re, term.re + count, out_re);
      std::copy(term.im, term.im + count, out_im);
      continue;
    }
    // F = prod F_j^|c_j|, theta = 2 pi sum c_j (V_j + U_j), V_j reduced.
    for (std::size_t k = 0; k < count; ++k) {
      double amplitude = 1.0, cycles = 0.0;
      for (const auto& part : chosen.parts) {
        const ConstituentTerms::Simple& simple = terms.simple[part.simple];
        double v = 0;
        for (std::size_t a = 0; a < 6; ++a) v += simple.doodson[a] * arguments[k].cycles[a];
        // The reduction matters here: with coefficient 1.5, one whole cycle more in v would turn
        // the result by half a cycle.
        v = std::fmod(v + simple.semi, 1.0);
        const std::complex<double> z(correction[part.simple].re[k], correction[part.simple].im[k]);
        amplitude *= std::pow(std::abs(z), std::fabs(part.coefficient));
        // std::arg gives an angle from -pi to pi, so each correction U_j lies within half a cycle
        // of zero before it is multiplied by the coefficient.
        cycles += part.coefficient * (v + std::arg(z) / TWO_PI);
      }
      out_re[k] = amplitude * std::cos(TWO_PI * cycles);
      out_im[k] = amplitude * std::sin(TWO_PI * cycles);
    }
  }
}

// Evaluates a block of one time, where element c * 1 + 0 is simply c. `out` must have room for
// every chosen constituent. Each call allocates two vectors, so the block form suits long series
// better.
void evaluate_constituent_terms(const ConstituentTerms& terms, double day,
                                std::complex<double>* out) {
  const std::size_t n = terms.chosen.size();
  std::vector<double> re(n), im(n);
  evaluate_constituent_terms(terms, &day, 1, re.data(), im.data());
  for (std::size_t c = 0; c < n; ++c) out[c] = {re[c], im[c]};
}

}  // namespace tolvane::tides
