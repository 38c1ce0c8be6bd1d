// What the fit and the prediction evaluate at each time for each chosen
// constituent: F(t) e^{i theta(t)}, theta = 2 pi (V(t) + U(t)), with V the
// astronomical argument and F, U the nodal and satellite corrections at the
// station's latitude.
//
// Each record costs six sines and cosines, of the six arguments; every
// argument of a constituent (and of each satellite term) is an integer
// combination of those, so its exponential is a product of their integer
// powers, and a compound's term is the product of its components' terms to
// their coefficients. This is the same arithmetic as reducing each argument
// and taking its cosine, exact in real numbers and within a few units of the
// last place in binary64. A compound with a coefficient that is not an
// integer depends on how its components' arguments are reduced, so it is
// computed from those reduced arguments.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

namespace tolvane::tides {

struct ConstituentTerms {
  struct Simple {
    std::array<int, 6> doodson{};
    std::complex<double> offset;  // e^{2 pi i semi}
    double semi = 0;
    // (monomial, ratio e^{2 pi i phase}) of each satellite term.
    std::vector<std::pair<std::size_t, std::complex<double>>> satellites;
  };
  struct Part {
    std::size_t simple = 0;  // into `simple`
    double coefficient = 0;
  };
  struct Chosen {
    std::vector<Part> parts;  // one part of coefficient 1 for a simple constituent
    bool integer_powers = true;
  };
  std::vector<Simple> simple;
  std::vector<std::array<int, 3>> monomials;  // powers of e^{2 pi i p}, of N', of p'
  std::vector<Chosen> chosen;                 // in the order asked for
};

inline constexpr std::size_t MAX_SIMPLE_CONSTITUENTS = 64;
// The most times evaluated at once.
inline constexpr std::size_t TERM_BLOCK = 32;

// Plans the terms of constituents given by table index at a latitude
// (degrees); with nodal false, F = 1 and U = 0. A latitude of 0 divides by
// zero in the corrections of some constituents: false with the problem set
// when one of them is needed.
bool plan_constituent_terms(const std::vector<std::size_t>& constituents, double latitude,
                            bool nodal, ConstituentTerms& terms, std::string& problem);

// The terms at `count` (at most TERM_BLOCK) day numbers: those of the c-th
// planned constituent at the k-th time in re[c * count + k] and
// im[c * count + k]. Each step runs over the block's times, which the
// compiler vectorises.
void evaluate_constituent_terms(const ConstituentTerms& terms, const double* days,
                                std::size_t count, double* re, double* im);

// out[c] = F e^{i theta} of the c-th planned constituent at one day number.
void evaluate_constituent_terms(const ConstituentTerms& terms, double day,
                                std::complex<double>* out);

}  // namespace tolvane::tides
