// The table of tidal constituents the analysis knows: for each its Doodson
// numbers and phase offset (a simple constituent) or its components (a
// shallow-water compound), its satellite terms for the nodal corrections and
// the separation the Rayleigh choice tests. Read once from the table shipped
// with the library (data/constituents.json, with its licence beside it).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::tides {

struct SatelliteTerm {
  int delta_p = 0;   // multiplies the lunar perigee p
  int delta_np = 0;  // multiplies N', minus the Moon's node
  int delta_pp = 0;  // multiplies the perihelion p'
  double phase = 0;  // cycles
  double amplitude_ratio = 0;
  int latitude_factor = 0;  // 0, 1 or 2
};

struct ShallowPart {
  std::size_t index = 0;  // into the table, always a simple constituent
  double coefficient = 0;
};

struct ConstituentEntry {
  std::string name;
  bool shallow = false;
  std::array<int, 6> doodson{};  // multiplies (tau, s, h, p, N', p'); simple only
  double semi = 0;                // cycles; simple only
  std::vector<SatelliteTerm> satellites;
  std::vector<ShallowPart> parts;  // shallow only
  double rayleigh_separation = 0;  // cph; 0: never chosen automatically
};

// Index 0 is Z0, the mean, which is never fitted as a constituent.
const std::vector<ConstituentEntry>& constituent_table();

std::optional<std::size_t> find_constituent(std::string_view name);

// The 37 constituents of NOS's harmonic constants, in their published order.
const std::vector<std::string_view>& nos37_names();

}  // namespace tolvane::tides
