// A running sum that carries the low-order bits each addition loses
// (Neumaier's variant of Kahan summation), so long sums stay exact enough.
#pragma once

#include <cmath>

namespace tolvane::compare::detail {

struct CompensatedSum {
  double sum = 0;
  double carry = 0;

  void add(double x) {
    const double t = sum + x;
    if (std::fabs(sum) >= std::fabs(x)) {
      carry += (sum - t) + x;
    } else {
      carry += (x - t) + sum;
    }
    sum = t;
  }
  double value() const { return sum + carry; }
};

}  // namespace tolvane::compare::detail
