// Draws the page's charts from the figures in the "data" element.
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('data').textContent);
  Chart.defaults.animation = false;
  Chart.defaults.maintainAspectRatio = false;

  // A low and a high line per column with the band between them filled: a point alone where
  // both are one value.
  function band(canvasId, series, title, unit) {
    var low = series.map(function (c) { return { x: c[0], y: c[1] }; });
    var high = series.map(function (c) { return { x: c[0], y: c[2] }; });
    new Chart(document.getElementById(canvasId), {
      type: 'line',
      data: {
        datasets: [
          { label: '最小', data: low, borderColor: '#3465a4', borderWidth: 1, pointRadius: 0 },
          { label: '最大', data: high, borderColor: '#cc0000', borderWidth: 1, pointRadius: 0,
            fill: '-1', backgroundColor: 'rgba(204,0,0,0.15)' }
        ]
      },
      options: {
        parsing: false,
        normalized: true,
        plugins: { title: { display: true, text: title } },
        scales: {
          x: { type: 'linear', title: { display: true, text: 'time [s]' } },
          y: { title: { display: true, text: unit }, beginAtZero: true }
        }
      }
    });
  }

  // The deviations in at most 80 bars of equal width.
  function histogram(canvasId, buckets) {
    var labels = [], counts = [];
    if (buckets.length > 0) {
      var lo = buckets[0][0], hi = buckets[buckets.length - 1][0];
      var bars = Math.min(80, buckets.length);
      var width = (hi - lo) / bars || 1;
      for (var i = 0; i < bars; i++) {
        labels.push((lo + (i + 0.5) * width).toFixed(3));
        counts.push(0);
      }
      buckets.forEach(function (b) {
        var at = Math.min(bars - 1, Math.floor((b[0] - lo) / width));
        counts[at] += b[1];
      });
    }
    new Chart(document.getElementById(canvasId), {
      type: 'bar',
      data: { labels: labels, datasets: [{ label: '回数', data: counts, backgroundColor: '#3465a4' }] },
      options: {
        plugins: { title: { display: true, text: '周期からのずれの分布' } },
        scales: {
          x: { title: { display: true, text: 'deviation [ms]' } },
          y: { type: 'logarithmic', title: { display: true, text: 'count' } }
        }
      }
    });
  }

  band('intervals', data.interval_series, 'コマンドの間隔', 'interval [ms]');
  histogram('deviations', data.deviation_histogram);
  band('answers', data.answer_series, 'コマンドごとの応答の長さ', 'answer [Byte]');

  // Each canvas says whether anything was drawn on it, for a check without looking.
  Array.prototype.forEach.call(document.querySelectorAll('canvas'), function (canvas) {
    var pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    var drawn = false;
    for (var i = 3; i < pixels.length && !drawn; i += 4) drawn = pixels[i] !== 0;
    canvas.setAttribute('data-drawn', drawn ? 'yes' : 'no');
  });
})();
