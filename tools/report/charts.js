// Draws the page's charts from the figures in the "data" element.
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('data').textContent);
  Chart.defaults.animation = false;
  Chart.defaults.maintainAspectRatio = false;

  function two(n) { return (n < 10 ? '0' : '') + n; }
  // Seconds since the run's start as the clock time, when the start is known.
  function clock(s) {
    if (data.day_start_s === undefined) return s.toFixed(0) + ' s';
    var t = Math.floor(data.day_start_s + s) % 86400;
    return two(Math.floor(t / 3600)) + ':' + two(Math.floor(t / 60) % 60) + ':' + two(t % 60);
  }
  var timeAxis = {
    type: 'linear',
    min: 0,
    max: data.length_s,
    title: { display: true, text: data.day_start_s === undefined ? '経過時間' : '時刻' },
    ticks: { callback: function (v) { return clock(v); }, maxRotation: 0 }
  };
  function timeTooltip(unit) {
    return {
      callbacks: {
        title: function (items) {
          var x = items[0].parsed.x;
          return clock(x) + '（経過 ' + x.toFixed(3) + ' s）';
        },
        label: function (item) { return item.dataset.label + ': ' + item.parsed.y + ' ' + unit; }
      }
    };
  }

  // The interval per command, or per column its lowest and highest with the band between.
  function intervals() {
    var low = data.interval_series.map(function (c) { return { x: c[0], y: c[1] }; });
    var high = data.interval_series.map(function (c) { return { x: c[0], y: c[2] }; });
    new Chart(document.getElementById('intervals'), {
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
        plugins: { title: { display: true, text: 'コマンドの間隔' }, tooltip: timeTooltip('ms') },
        scales: { x: timeAxis, y: { title: { display: true, text: '間隔 [ms]' }, beginAtZero: true } }
      }
    });
  }

  // Each bar is labelled by its own bucket, in ms.
  function deviations() {
    var w = data.deviation_bar_us;
    var ms = function (us) { return (us / 1000).toFixed(3); };
    var labels = [], counts = [];
    var bars = data.deviation_bars;
    if (bars.length > 0 && data.deviation_below > 0) {
      labels.push('< ' + ms(bars[0][0]));
      counts.push(data.deviation_below);
    }
    bars.forEach(function (b) {
      labels.push(w === 1 ? ms(b[0]) : ms(b[0]) + '〜' + ms(b[0] + w));
      counts.push(b[1]);
    });
    if (bars.length > 0 && data.deviation_above > 0) {
      labels.push('≥ ' + ms(bars[bars.length - 1][0] + w));
      counts.push(data.deviation_above);
    }
    new Chart(document.getElementById('deviations'), {
      type: 'bar',
      data: { labels: labels, datasets: [{ label: '回数', data: counts, backgroundColor: '#3465a4' }] },
      options: {
        plugins: { title: { display: true, text: '周期からのずれの分布（棒の幅 ' + ms(w) + ' ms）' } },
        scales: {
          x: { title: { display: true, text: '周期からのずれ [ms]' } },
          y: { type: 'logarithmic', title: { display: true, text: '回数' } }
        }
      }
    });
  }

  // Per column the share of its commands unanswered and answered late.
  function answers() {
    var share = function (i) {
      return data.share_series.map(function (c) {
        return { x: c[0], y: Math.round(1000 * c[i] / c[1]) / 10 };
      });
    };
    var step = { stepped: 'before', borderWidth: 1, pointRadius: 0 };
    new Chart(document.getElementById('answers'), {
      type: 'line',
      data: {
        datasets: [
          Object.assign({ label: '応答なし', data: share(2), borderColor: '#cc0000',
                          backgroundColor: 'rgba(204,0,0,0.2)', fill: 'origin' }, step),
          Object.assign({ label: '遅れて届いた応答', data: share(3), borderColor: '#f57900' }, step)
        ]
      },
      options: {
        parsing: false,
        plugins: {
          title: { display: true,
                   text: 'コマンドのうち応答のない割合（列の幅 ' + data.share_width_s + ' s）' },
          tooltip: timeTooltip('%')
        },
        scales: { x: timeAxis, y: { title: { display: true, text: '割合 [%]' }, min: 0, max: 100 } }
      }
    });
  }

  // Response times from the exchange log: first and last byte in the same bars, each bar
  // labelled by its own range in ms.
  function responses() {
    var r = data.response_times, h = r.histogram, w = h.bar_ns;
    var digits = Math.max(0, 6 - Math.ceil(Math.log10(w)));
    var ms = function (ns) { return (ns / 1e6).toFixed(digits); };
    var labels = [], first = [], last = [];
    if (h.first_byte_below + h.last_byte_below > 0) {
      labels.push('< ' + ms(h.first_bar_ns));
      first.push(h.first_byte_below);
      last.push(h.last_byte_below);
    }
    h.bars.forEach(function (b) {
      labels.push(ms(b[0]) + '〜' + ms(b[0] + w));
      first.push(b[1]);
      last.push(b[2]);
    });
    if (h.first_byte_above + h.last_byte_above > 0) {
      labels.push('≥ ' + ms(h.first_bar_ns + h.bars.length * w));
      first.push(h.first_byte_above);
      last.push(h.last_byte_above);
    }
    new Chart(document.getElementById('responses'), {
      type: 'bar',
      data: {
        labels: labels,
        datasets: [
          { label: '最初のバイト', data: first, backgroundColor: '#3465a4' },
          { label: '最後のバイト', data: last, backgroundColor: '#f57900' }
        ]
      },
      options: {
        plugins: { title: { display: true, text: '応答時間の分布（棒の幅 ' + ms(w) + ' ms）' } },
        scales: {
          x: { title: { display: true, text: '応答時間 [ms]' } },
          y: { title: { display: true, text: '回数' }, beginAtZero: true }
        }
      }
    });
  }

  intervals();
  deviations();
  answers();
  if (document.getElementById('responses')) responses();

  // Each canvas says whether anything was drawn on it, for a check without looking.
  Array.prototype.forEach.call(document.querySelectorAll('canvas'), function (canvas) {
    var pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    var drawn = false;
    for (var i = 3; i < pixels.length && !drawn; i += 4) drawn = pixels[i] !== 0;
    canvas.setAttribute('data-drawn', drawn ? 'yes' : 'no');
  });
})();
