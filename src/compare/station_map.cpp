/*
 * Draws the stations as an SVG scatter of circles with labels. A first pass over them finds the
 * bounds of the coordinates and of the RMSEs, and a second places and colours each station by
 * those bounds. Both passes skip stations without finite coordinates, so an RMSE that is not drawn
 * does not stretch the colour scale.
 */
#include "station_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../page/page.h"
#include "svg_number.h"

namespace tolvane::compare {
namespace {

constexpr double WIDTH = 480;
constexpr double HEIGHT = 360;
constexpr double MARGIN = 30;

// Of a lone station, or of stations whose RMSEs are all equal, none is the
// lowest or the highest: they share one colour off the green-to-red scale.
constexpr const char* ALIKE = "#3070c0";

std::string colour(const std::optional<double>& rmse, double low, double high) {
  if (!rmse) return "#999999";
  if (!(high > low)) return ALIKE;
  // The lowest RMSE gives 0 and #28aa30, the highest 1 and #f01e30, and one halfway between
  // #8c6430. Dividing is possible only because equal bounds have returned above.
  const double f = (*rmse - low) / (high - low);
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x30", static_cast<int>(40 + 200 * f),
                static_cast<int>(170 - 140 * f));
  return text;
}

}  // namespace

std::string station_map_svg(const std::vector<StationResult>& stations) {
  using detail::svg_number;
  double west = HUGE_VAL, east = -HUGE_VAL, south = HUGE_VAL, north = -HUGE_VAL;
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (const StationResult& s : stations) {
    if (!std::isfinite(s.latitude) || !std::isfinite(s.longitude)) continue;
    west = std::min(west, s.longitude);
    east = std::max(east, s.longitude);
    south = std::min(south, s.latitude);
    north = std::max(north, s.latitude);
    if (s.statistics.rmse) {
      low = std::min(low, *s.statistics.rmse);
      high = std::max(high, *s.statistics.rmse);
    }
  }
  std::string svg = "<svg class=\"map\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    svg_number(WIDTH) + " " + svg_number(HEIGHT) + "\" width=\"" +
                    svg_number(WIDTH) + "\" height=\"" + svg_number(HEIGHT) + "\">\n";
  // The bounds start inverted, so they are still so only if no station had coordinates.
  if (west > east)
    return svg + "<text x=\"20\" y=\"30\">no station with coordinates</text></svg>\n";
  // One scale for both axes, so that a degree is as long either way.
  const double span = std::max({east - west, north - south, 0.01});
  // The longer extent fills the smaller side less its two margins, 360 * (1 - 60 / 360) = 300
  // units. Over 2 degrees that is 150 units a degree. The least span of 0.01 keeps a lone station
  // from dividing by zero and puts it in the centre.
  const double scale = std::min(WIDTH, HEIGHT) / span * (1 - 2 * MARGIN / HEIGHT);
  const double centre_x = (west + east) / 2;
  const double centre_y = (south + north) / 2;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationResult& s = stations[i];
    if (!std::isfinite(s.latitude) || !std::isfinite(s.longitude)) continue;
    const std::string x = svg_number(WIDTH / 2 + (s.longitude - centre_x) * scale);
    // Subtracted, because y grows downwards in SVG and north belongs at the top.
    const std::string y = svg_number(HEIGHT / 2 - (s.latitude - centre_y) * scale);
    const std::string name = page::html_text(s.identifier);
    svg += "<g class=\"station\"><title>" + name + " (" + svg_number(s.latitude) + ", " +
           svg_number(s.longitude) + ")" +
           (s.statistics.rmse ? ", RMSE " + std::to_string(*s.statistics.rmse) : "") +
           "</title><circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"6\" fill=\"" +
           colour(s.statistics.rmse, low, high) + "\"/><text x=\"" + x + "\" y=\"" + y +
           "\" dx=\"8\" dy=\"4\">" + name + "</text></g>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace tolvane::compare
