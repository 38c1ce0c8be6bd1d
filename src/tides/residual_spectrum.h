// The residual's spectrum, from which the confidence intervals take the
// noise at each constituent: a Hann-windowed periodogram of the residuals
// on an evenly spaced record, a Lomb-Scargle one otherwise, each averaged
// over the band of a tidal species with the values next to the fitted
// constituents left out.
#pragma once

#include <vector>

namespace tolvane::tides {

struct ResidualSpectrum {
  std::vector<double> frequencies;  // cycles per hour, increasing
  std::vector<double> power;        // value^2 per cycle per hour
};

// Residuals at evenly spaced times `step_hours` apart (an even count; the
// caller drops an odd last one).
ResidualSpectrum uniform_spectrum(const std::vector<double>& residuals, double step_hours);

// Residuals at increasing times in hours (an even count).
ResidualSpectrum lomb_scargle_spectrum(const std::vector<double>& hours,
                                       const std::vector<double>& residuals);

// For each constituent frequency (cph), the average power of its species'
// band, the values nearest to any of the constituents left out; NaN when the
// band has no value left, 0 when the frequency lies in no band.
std::vector<double> band_noise(const ResidualSpectrum& spectrum,
                               const std::vector<double>& constituent_frequencies);

}  // namespace tolvane::tides
