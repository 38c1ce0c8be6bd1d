#include "residual_spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <mutex>

namespace tolvane::tides {
namespace {

constexpr double TWO_PI = 6.283185307179586;

struct Band {
  double low, high;
};
// The tidal species' bands (cph): long period, diurnal, ..., the highest.
constexpr Band BANDS[] = {{0.00010, 0.00417}, {0.03192, 0.04859}, {0.07218, 0.08884},
                          {0.11243, 0.12910}, {0.15269, 0.16936}, {0.19295, 0.20961},
                          {0.23320, 0.25100}, {0.26000, 0.29000}, {0.30000, 0.50000}};

// The first index whose frequency is at least `f`, or the size.
std::size_t first_at_least(const std::vector<double>& frequencies, double f) {
  return static_cast<std::size_t>(
      std::lower_bound(frequencies.begin(), frequencies.end(), f) - frequencies.begin());
}

// A band's index range, inclusive of the first value at or beyond its top;
// empty (first > last) when no frequency reaches the band.
struct IndexRange {
  std::size_t first, last;
};
IndexRange band_range(const std::vector<double>& frequencies, const Band& band) {
  const std::size_t size = frequencies.size();
  const std::size_t low = first_at_least(frequencies, band.low);
  if (low >= size) return {1, 0};
  const std::size_t high = first_at_least(frequencies, band.high);
  return {low, std::min(high, size - 1)};
}

// The periodic Hann window's value k of n.
double hann(std::size_t k, std::size_t n) {
  return 0.5 - 0.5 * std::cos(TWO_PI * static_cast<double>(k) / static_cast<double>(n));
}

// The planner keeps global state; executing a plan is safe from any thread.
std::mutex fftw_planner;

}  // namespace

ResidualSpectrum uniform_spectrum(const std::vector<double>& residuals, double step_hours) {
  const std::size_t n = residuals.size();
  ResidualSpectrum spectrum;
  if (n < 2) return spectrum;
  double mean = 0;
  for (double e : residuals) mean += e;
  mean /= static_cast<double>(n);
  double* y = fftw_alloc_real(n);
  fftw_complex* transform = fftw_alloc_complex(n / 2 + 1);
  double window_power = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double w = hann(k, n);
    window_power += w * w;
    y[k] = (residuals[k] - mean) * w;
  }
  {
    const std::lock_guard<std::mutex> lock(fftw_planner);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), y, transform, FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
  }
  const std::size_t half = n / 2;
  spectrum.frequencies.resize(half + 1);
  spectrum.power.resize(half + 1);
  const double scale = step_hours / window_power;
  for (std::size_t j = 0; j <= half; ++j) {
    const double re = transform[j][0], im = transform[j][1];
    double p = (re * re + im * im) * scale;
    if (j > 0 && 2 * j < n) p *= 2;
    spectrum.power[j] = p;
    spectrum.frequencies[j] =
        static_cast<double>(j) / (static_cast<double>(n) * step_hours);
  }
  fftw_free(transform);
  fftw_free(y);
  return spectrum;
}

ResidualSpectrum lomb_scargle_spectrum(const std::vector<double>& hours,
                                       const std::vector<double>& residuals) {
  const std::size_t n = hours.size();
  ResidualSpectrum spectrum;
  if (n < 4) return spectrum;
  const double first = hours.front(), last = hours.back();
  const double mean_step = (last - first) / static_cast<double>(n - 1);
  const double span = static_cast<double>(n) * mean_step;
  // The candidate grid j / T, j = 1 ... n/2 - 1, and from each band its part
  // of it, thinned to 500 evenly spaced frequencies where longer.
  std::vector<double> grid;
  for (std::size_t j = 1; j <= n / 2 - 1; ++j) {
    grid.push_back(static_cast<double>(j) / span);
  }
  std::vector<double>& frequencies = spectrum.frequencies;
  constexpr std::size_t MAX_BAND_VALUES = 500;
  for (const Band& band : BANDS) {
    const IndexRange range = band_range(grid, band);
    if (range.first > range.last) continue;
    const std::size_t count = range.last - range.first + 1;
    if (count <= MAX_BAND_VALUES) {
      frequencies.insert(frequencies.end(), grid.begin() + static_cast<std::ptrdiff_t>(range.first),
                         grid.begin() + static_cast<std::ptrdiff_t>(range.last) + 1);
      continue;
    }
    const double low = grid[range.first], high = grid[range.last];
    const double step = (high - low) / static_cast<double>(MAX_BAND_VALUES - 1);
    for (std::size_t k = 0; k + 1 < MAX_BAND_VALUES; ++k) {
      frequencies.push_back(low + static_cast<double>(k) * step);
    }
    frequencies.push_back(high);
  }
  // The Hann window laid on n evenly spaced times from the first to the
  // last, read at each record's time by linear interpolation.
  std::vector<double> y(n);
  double mean = 0;
  for (double e : residuals) mean += e;
  mean /= static_cast<double>(n);
  const double window_step = (last - first) / static_cast<double>(n - 1);
  double window_power = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double position = (hours[k] - first) / window_step;
    std::size_t j = static_cast<std::size_t>(std::max(0.0, std::floor(position)));
    double w;
    if (j >= n - 1) {
      w = hann(n - 1, n);
    } else {
      const double t0 = first + static_cast<double>(j) * window_step;
      const double t1 = j + 1 == n - 1 ? last : first + static_cast<double>(j + 1) * window_step;
      const double w0 = hann(j, n), w1 = hann(j + 1, n);
      w = w0 + (hours[k] - t0) * (w1 - w0) / (t1 - t0);
    }
    window_power += w * w;
    y[k] = (residuals[k] - mean) * w;
  }
  const double scale = 2.0 * mean_step * static_cast<double>(n) / window_power;
  // One sine and cosine of omega tau per record and frequency: those of
  // 2 omega tau and of omega (tau - shift) follow by the angle formulas.
  spectrum.power.resize(frequencies.size());
  std::vector<double> cosines(n), sines(n);
  for (std::size_t j = 0; j < frequencies.size(); ++j) {
    const double omega = TWO_PI * frequencies[j];
    double sin2 = 0, cos2 = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const double angle = omega * hours[k];
      const double c = std::cos(angle), s = std::sin(angle);
      cosines[k] = c;
      sines[k] = s;
      sin2 += 2 * s * c;
      cos2 += (c - s) * (c + s);
    }
    const double shift = std::atan2(sin2, cos2) / (2 * omega);
    const double cs = std::cos(omega * shift), ss = std::sin(omega * shift);
    double yc = 0, ys = 0, cc = 0, sq = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const double c = cosines[k] * cs + sines[k] * ss;
      const double s = sines[k] * cs - cosines[k] * ss;
      yc += y[k] * c;
      ys += y[k] * s;
      cc += c * c;
      sq += s * s;
    }
    spectrum.power[j] = 0.5 * (yc * yc / cc + ys * ys / sq) * scale;
  }
  return spectrum;
}

std::vector<double> band_noise(const ResidualSpectrum& spectrum,
                               const std::vector<double>& constituent_frequencies) {
  const std::vector<double>& f = spectrum.frequencies;
  const std::size_t size = f.size();
  std::vector<double> noise(constituent_frequencies.size(), 0.0);
  if (size == 0) {
    std::fill(noise.begin(), noise.end(), std::numeric_limits<double>::quiet_NaN());
    return noise;
  }
  // Each constituent leaves out the value nearest to it: its frequency
  // interpolated into the indices, clamped, rounded half to even.
  std::vector<bool> excluded(size, false);
  for (double fc : constituent_frequencies) {
    double position;
    if (fc <= f.front()) {
      position = 0;
    } else if (fc >= f.back()) {
      position = static_cast<double>(size - 1);
    } else {
      const std::size_t above = static_cast<std::size_t>(
          std::upper_bound(f.begin(), f.end(), fc) - f.begin());
      const std::size_t below = above - 1;
      position = static_cast<double>(below) + (fc - f[below]) / (f[above] - f[below]);
    }
    excluded[static_cast<std::size_t>(std::nearbyint(position))] = true;
  }
  for (std::size_t c = 0; c < constituent_frequencies.size(); ++c) {
    const double fc = constituent_frequencies[c];
    for (const Band& band : BANDS) {
      if (fc < band.low || fc > band.high) continue;
      const IndexRange range = band_range(f, band);
      double sum = 0;
      std::size_t count = 0;
      for (std::size_t k = range.first; k <= range.last && range.first <= range.last; ++k) {
        if (excluded[k]) continue;
        sum += spectrum.power[k];
        ++count;
      }
      noise[c] = count > 0 ? sum / static_cast<double>(count)
                           : std::numeric_limits<double>::quiet_NaN();
      break;
    }
  }
  return noise;
}

}  // namespace tolvane::tides
