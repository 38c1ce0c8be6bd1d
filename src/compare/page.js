// The charts of the comparison page, drawn with uPlot from the JSON in
// #chart-data: per station the two series, the error with the tolerance
// bands, the scatter with the 1:1 and least-squares lines, and the
// quantile-quantile plot. Identifiers are set as text, never as markup.
(function () {
  'use strict';
  const data = JSON.parse(document.getElementById('chart-data').textContent);
  const utc = (ts) => uPlot.tzDate(new Date(ts * 1e3), 'Etc/UTC');
  let charts = 0;

  function chart(parent, title, options, columns) {
    const box = document.createElement('div');
    box.className = 'chart';
    parent.appendChild(box);
    const width = Math.max(300, Math.min(900, document.body.clientWidth - 40));
    new uPlot(Object.assign({title: title, width: width, height: 260}, options), columns, box);
    charts++;
  }
  const line = (label, stroke, dash) =>
      ({label: label, stroke: stroke, width: 1, dash: dash, points: {show: false}});
  const points = (label, stroke) =>
      ({label: label, stroke: stroke, paths: () => null, points: {show: true, size: 4, fill: stroke}});
  const text = (parent, tag, content) => {
    const element = document.createElement(tag);
    element.textContent = content;
    parent.appendChild(element);
  };

  // The two series with their high and low waters marked: the extrema's
  // times merged into the (thinned) chart's, the lines drawn across them.
  function withExtrema(s) {
    const marks = [
      ['observed high and low waters', '#222', [s.tides.observed_highs, s.tides.observed_lows]],
      ['model high and low waters', '#d33', [s.tides.model_highs, s.tides.model_lows]]];
    const times = new Set(s.t);
    marks.forEach((mark) => mark[2].forEach((list) => list.t.forEach((t) => times.add(t))));
    const x = Array.from(times).sort((a, b) => a - b);
    const at = new Map(x.map((t, i) => [t, i]));
    const column = () => x.map(() => null);
    const o = column(), m = column();
    s.t.forEach((t, i) => { o[at.get(t)] = s.o[i]; m[at.get(t)] = s.m[i]; });
    const series = [{}, Object.assign(line('observed', '#222'), {spanGaps: true}),
                    Object.assign(line('model', '#d33'), {spanGaps: true})];
    const columns = [x, o, m];
    marks.forEach(([label, colour, lists]) => {
      const marked = column();
      lists.forEach((list) => list.t.forEach((t, i) => { marked[at.get(t)] = list.v[i]; }));
      series.push(Object.assign(points(label, colour), {points: {show: true, size: 8, fill: colour}}));
      columns.push(marked);
    });
    return {series: series, columns: columns};
  }

  data.forEach((comparison, c) => {
    const parent = document.getElementById('stations-' + c);
    comparison.stations.forEach((s) => {
      text(parent, 'h3', s.id);
      if (s.t.length === 0) {
        text(parent, 'p', 'No pairs: no chart.');
        return;
      }
      // 24-hour UTC times, with the date when the series spans days.
      const long = s.t[s.t.length - 1] - s.t[0] > 2 * 86400;
      const clock = (u, ticks) => ticks.map((t) => {
        const text = new Date(t * 1e3).toISOString();
        return long ? text.slice(5, 16).replace('T', ' ') : text.slice(11, 16);
      });
      const timed = {tzDate: utc, scales: {x: {time: true}},
                     axes: [{values: clock, label: 'UTC'}, {label: comparison.unit}]};
      const both = s.tides ? withExtrema(s) :
          {series: [{}, line('observed', '#222'), line('model', '#d33')], columns: [s.t, s.o, s.m]};
      chart(parent, 'Observed and model', Object.assign({series: both.series}, timed), both.columns);
      if (s.tides && s.tides.residual_observed) {
        chart(parent, 'Non-tidal residual (each series minus its own tide)', Object.assign({
          series: [{}, line('observed', '#222'), line('model', '#d33')]}, timed),
              [s.t, s.tides.residual_observed, s.tides.residual_model]);
      }

      const series = [{}, line('error M \u2212 O', '#36c')];
      const columns = [s.t, s.o.map((o, i) => s.m[i] - o)];
      if (s.tolerance !== null) {
        for (const k of [1, -1, 2, -2]) {
          series.push(line((k > 0 ? '+' : '\u2212') + Math.abs(k) + 'X',
                           Math.abs(k) === 1 ? '#3a3' : '#c80', [4, 4]));
          columns.push(s.t.map(() => k * s.tolerance));
        }
      }
      chart(parent, 'Error', Object.assign({series: series}, timed), columns);

      const order = s.o.map((_, i) => i).sort((a, b) => s.o[a] - s.o[b]);
      const x = order.map((i) => s.o[i]);
      const scatter = [{label: 'observed'}, points('model', '#d33'), line('1:1', '#888', [4, 4])];
      const scatterColumns = [x, order.map((i) => s.m[i]), x];
      if (s.slope !== null) {
        scatter.push(line('least squares', '#36c'));
        scatterColumns.push(x.map((v) => s.intercept + s.slope * v));
      }
      chart(parent, 'Model against observed', {
        scales: {x: {time: false}}, series: scatter,
        axes: [{label: 'observed'}, {label: 'model'}]}, scatterColumns);
      chart(parent, 'Quantiles', {
        scales: {x: {time: false}},
        series: [{label: 'observed'}, points('model', '#d33'), line('1:1', '#888', [4, 4])],
        axes: [{label: 'observed quantile'}, {label: 'model quantile'}]}, [s.qo, s.qm, s.qo]);
    });
  });
  document.body.dataset.charts = String(charts);
})();
