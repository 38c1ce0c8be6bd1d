// A run of statements on one unit, each a line of data, read in the form the
// gaps of the lines before it took (GapForm): the record loop of a station.
// Each form's loop is compiled apart from the others, so that each keeps
// its own registers, and a line whose first gap takes another form moves
// the loop to that form's.
#pragma once

#include <cstdint>
#include <type_traits>

#include "plain_line.h"

namespace tolvane {

namespace detail {

// The records `first` on to `count` while the lines keep FORM; returns the
// number of the next record to read (counted wider than the count, which
// may be the largest integer).
template <GapForm FORM, typename Sink>
[[gnu::noinline]] int64_t read_records_in_form(Connection& unit, int64_t first, int32_t count,
                                               Sink sink) {
  for (int64_t j = first; j <= count; ++j) {
    sink.template read_record<FORM>(unit);
    if (next_gap_form(unit) != FORM) return j + 1;
  }
  return int64_t{count} + 1;
}

}  // namespace detail

// Reads `count` records from `unit` (none for a count of 0 or less): each
// is `sink.read_record<FORM>(unit)`, which reads one statement, its line
// taken whole in FORM (read_plain_statement) where it can be. The sink is
// handed by value to each form's loop: a small record of pointers, it then
// stays in registers.
template <typename Sink>
void read_records(Connection& unit, int32_t count, Sink sink) {
  for (int64_t j = 1; j <= count;) {
    j = detail::in_gap_form(next_gap_form(unit), [&](auto form) {
      return detail::read_records_in_form<decltype(form)::value>(unit, j, count, sink);
    });
  }
}

}  // namespace tolvane
