#include "taylor_diagram.h"

#include <algorithm>
#include <cmath>

#include "../page/page.h"
#include "report/number_text.h"
#include "svg_number.h"

namespace tolvane::compare {
namespace {

constexpr double SIZE = 360;  // of the drawing, in SVG units
constexpr double MARGIN = 40;
// Arcs of equal spread ratio every half unit, the step doubled until there
// are at most this many.
constexpr int MOST_ARCS = 10;
const double PI = std::acos(-1.0);

}  // namespace

std::optional<TaylorPoint> taylor_point(const Statistics& s) {
  if (!s.r || !s.std_obs || !s.std_model || !(*s.std_obs > 0)) return std::nullopt;
  const double ratio = *s.std_model / *s.std_obs;
  if (!std::isfinite(ratio)) return std::nullopt;
  const double r = std::clamp(*s.r, -1.0, 1.0);
  return TaylorPoint{ratio * r, ratio * std::sqrt(1 - r * r)};
}

std::string taylor_svg(const std::vector<StationResult>& stations) {
  using detail::svg_number;
  std::vector<std::pair<std::size_t, TaylorPoint>> points;
  double reach = 1.5;
  bool negative = false;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (const auto p = taylor_point(stations[i].statistics)) {
      const double far = 1.1 * std::hypot(p->x, p->y);
      if (!std::isfinite(far)) continue;  // beyond any drawing
      points.emplace_back(i, *p);
      reach = std::max(reach, far);
      negative = negative || p->x < 0;
    }
  }
  // A quarter circle, or a half one when a correlation is negative.
  const double scale = (SIZE - 2 * MARGIN) / reach;
  const double origin_x = negative ? SIZE : MARGIN;
  const double origin_y = SIZE - MARGIN;
  const double width = negative ? 2 * SIZE : SIZE;
  auto at_x = [&](double x) { return svg_number(origin_x + x * scale); };
  auto at_y = [&](double y) { return svg_number(origin_y - y * scale); };
  std::string svg = "<svg class=\"taylor\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    svg_number(width) + " " + svg_number(SIZE) + "\" width=\"" + svg_number(width) +
                    "\" height=\"" + svg_number(SIZE) + "\">\n";
  // Arcs of equal σm / σo, and rays of equal r.
  const double end_angle = negative ? PI : PI / 2;
  // The step from the count of arcs, so that a far point costs no more arcs
  // than a near one: at most MOST_ARCS, whatever the reach.
  const int doublings =
      std::max(0, static_cast<int>(std::ceil(std::log2(reach / (0.5 * MOST_ARCS)))));
  const double step = std::ldexp(0.5, doublings);
  const int arcs = std::min(MOST_ARCS, static_cast<int>(std::floor((reach + 1e-9) / step)));
  for (int arc = 1; arc <= arcs; ++arc) {
    const double radius = arc * step;
    svg += "<path class=\"grid\" d=\"M" + at_x(radius) + " " + at_y(0) + " A" +
           svg_number(radius * scale) + " " + svg_number(radius * scale) + " 0 0 0 " +
           at_x(radius * std::cos(end_angle)) + " " + at_y(radius * std::sin(end_angle)) + "\"/>\n";
    // Each arc's ratio under the axis where it starts.
    svg += "<text class=\"radius\" x=\"" + at_x(radius) + "\" y=\"" + svg_number(origin_y + 16) +
           "\" text-anchor=\"middle\">" + report::shortest_text(radius) + "</text>\n";
  }
  for (const double r : {-0.9, -0.5, 0.0, 0.5, 0.8, 0.9, 0.95, 0.99}) {
    if (r < 0 && !negative) continue;
    const double angle = std::acos(r);
    svg += "<line class=\"grid\" x1=\"" + at_x(0) + "\" y1=\"" + at_y(0) + "\" x2=\"" +
           at_x(reach * std::cos(angle)) + "\" y2=\"" + at_y(reach * std::sin(angle)) + "\"/>\n";
    svg += "<text class=\"label\" x=\"" + at_x(reach * 1.03 * std::cos(angle)) + "\" y=\"" +
           at_y(reach * 1.03 * std::sin(angle)) + "\">r " + svg_number(r).substr(0, r < 0 ? 5 : 4) +
           "</text>\n";
  }
  svg += "<circle class=\"reference\" cx=\"" + at_x(1) + "\" cy=\"" + at_y(0) +
         "\" r=\"5\"><title>observations</title></circle>\n";
  for (const auto& [index, p] : points) {
    const std::string number = std::to_string(index + 1);
    svg += "<g class=\"station\"><title>" + number + " " +
           page::html_text(stations[index].identifier) + "</title><circle cx=\"" + at_x(p.x) +
           "\" cy=\"" + at_y(p.y) + "\" r=\"4\"/><text x=\"" + at_x(p.x) + "\" y=\"" + at_y(p.y) +
           "\" dx=\"6\" dy=\"-6\">" + number + "</text></g>\n";
  }
  svg += "<text class=\"label\" x=\"" + svg_number(MARGIN) + "\" y=\"" + svg_number(SIZE - 8) +
         "\">standard deviation, model / observed</text>\n</svg>\n";
  return svg;
}

}  // namespace tolvane::compare
