// Draws one chart per station section from the page's chart data: the files'
// series on one UTC time axis, one y-axis per unit (seconds on the right,
// others on the left). A null value breaks a line (a gap); values missing only
// because another series has a point there are left undefined and spanned.
// Each chart tells what it drew in data attributes: its segments per series,
// its y-axes, the span of its time axis and the time labels it shows.
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('chart-data').textContent);
  var colours = ['#1f77b4', '#d62728', '#2ca02c', '#9467bd', '#ff7f0e', '#8c564b'];
  var HOUR = 3600;
  var DAY = 86400;

  function two(n) { return (n < 10 ? '0' : '') + n; }
  function dayText(date) {
    return date.getUTCFullYear() + '-' + two(date.getUTCMonth() + 1) + '-' + two(date.getUTCDate());
  }
  function clockText(date, seconds) {
    var text = two(date.getUTCHours()) + ':' + two(date.getUTCMinutes());
    return seconds ? text + ':' + two(date.getUTCSeconds()) : text;
  }
  function timeText(t) {
    var date = new Date(t * 1e3);
    return dayText(date) + ' ' + clockText(date, true) + ' UTC';
  }

  // Short, exact enough, and never a locale's grouping: 1e+30 stays short.
  function numberText(v) {
    if (v == null || !isFinite(v)) return '';
    var a = Math.abs(v);
    if (a !== 0 && (a >= 1e6 || a < 1e-4)) return v.toExponential(3).replace(/\.?0+e/, 'e');
    return String(parseFloat(v.toPrecision(10)));
  }

  // Room for the longest label of a y-axis, so that none is cut.
  function axisSize(u, values, index, cycle) {
    var axis = u.axes[index];
    if (cycle > 1) return axis._size;
    var size = axis.ticks.size + axis.gap;
    var longest = '';
    (values || []).forEach(function (v) {
      if (v != null && String(v).length > longest.length) longest = String(v);
    });
    if (longest !== '') {
      u.ctx.font = axis.font[0];
      size += u.ctx.measureText(longest).width / (window.devicePixelRatio || 1);
    }
    return Math.ceil(size) + 6;
  }

  // 24-hour UTC labels; the date under the first time of each day.
  function timeLabels(box) {
    return function (u, splits, index, space, step) {
      var lastDay = '';
      var labels = splits.map(function (t) {
        if (t == null) return null;
        var date = new Date(t * 1e3);
        var day = dayText(date);
        if (step >= 28 * DAY) return day.slice(0, 7);
        if (step >= DAY) return day;
        var text = clockText(date, step < 60);
        if (day !== lastDay) text += '\n' + day;
        lastDay = day;
        return text;
      });
      box.setAttribute('data-x-labels', labels.join('|').replace(/\n/g, ' '));
      return labels;
    };
  }

  // Runs of drawn values between nulls, as a reader of the chart sees lines.
  function segments(values) {
    var count = 0;
    var inside = false;
    values.forEach(function (v) {
      if (v === null) inside = false;
      else if (v !== undefined && !inside) { count++; inside = true; }
    });
    return count;
  }

  function draw(chart, box, width) {
    var times = [];
    chart.series.forEach(function (s) { for (var i = 0; i < s.t.length; i++) times.push(s.t[i]); });
    times.sort(function (a, b) { return a - b; });
    times = times.filter(function (t, i) { return i === 0 || t !== times[i - 1]; });
    var at = new Map();
    times.forEach(function (t, i) { at.set(t, i); });

    var columns = [times];
    var series = [{
      label: 'time (UTC)',
      value: function (u, t) { return t == null ? '--' : timeText(t); }
    }];
    var units = [];
    chart.series.forEach(function (s, n) {
      var values = new Array(times.length).fill(undefined);
      for (var i = 0; i < s.t.length; i++) values[at.get(s.t[i])] = s.v[i];
      columns.push(values);
      if (units.indexOf(s.unit) < 0) units.push(s.unit);
      var drawn = s.t.length;
      series.push({
        label: s.legend,
        scale: 'unit ' + s.unit,
        stroke: colours[n % colours.length],
        width: 1,
        spanGaps: false,
        // Lone points (one record, or one between two gaps) show as dots.
        points: { show: drawn < 400, size: 4 },
        value: function (u, v) { return v == null ? '--' : numberText(v); }
      });
    });

    var scales = {
      x: {
        time: true,
        // One time only: a window of the usual step (or an hour) either side,
        // not the years the library would choose for it.
        range: function (u, min, max) {
          if (times.length === 1) {
            var pad = chart.step > 0 ? chart.step : HOUR;
            return [times[0] - pad, times[0] + pad];
          }
          return [min, max];
        }
      }
    };
    var axes = [{ values: timeLabels(box), size: 56, label: 'time (UTC)' }];
    var sides = [];
    var leftTaken = false;
    units.forEach(function (unit) {
      var names = [];
      chart.series.forEach(function (s) {
        if (s.unit === unit && names.indexOf(s.name) < 0) names.push(s.name);
      });
      var right = unit === 's' || leftTaken;
      if (!right) leftTaken = true;
      var label = names.join(', ') + (unit ? ' (' + unit + ')' : '');
      scales['unit ' + unit] = { auto: true };
      axes.push({
        scale: 'unit ' + unit,
        side: right ? 1 : 3,
        label: label,
        // A tick at zero can come out as a rounding residue such as -7e13
        // on an axis of 1e29 steps: it reads as zero.
        values: function (u, splits, index, space, step) {
          return splits.map(function (v) { return numberText(Math.abs(v) < step * 1e-9 ? 0 : v); });
        },
        size: axisSize,
        grid: { show: !right || units.length === 1 }
      });
      sides.push((right ? 'right:' : 'left:') + label);
    });

    box.setAttribute('data-segments', columns.slice(1).map(segments).join(' '));
    box.setAttribute('data-y-axes', sides.join('|'));
    new uPlot({
      width: width,
      height: 300,
      series: series,
      scales: scales,
      axes: axes,
      tzDate: function (ts) { return uPlot.tzDate(new Date(ts * 1e3), 'Etc/UTC'); },
      cursor: { drag: { x: true, y: false } },
      hooks: {
        draw: [function (u) {
          box.setAttribute('data-x-span', String(u.scales.x.max - u.scales.x.min));
        }]
      }
    }, columns, box);
  }

  var width = Math.max(480, Math.min(1200, (document.body.clientWidth || 960) - 40));
  var drawn = 0;
  data.charts.forEach(function (chart) {
    var section = document.getElementById(chart.id);
    var box = section && section.querySelector('.chart');
    if (!box) return;
    draw(chart, box, width);
    drawn++;
  });
  document.body.setAttribute('data-charts', String(drawn));
})();
