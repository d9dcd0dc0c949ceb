#!/usr/bin/env bash
# report_bench.sh [BUILD_DIR [COMMANDS [STEP_MS [exchange]]]]: the run report on a generated log pair, by
# default a day at Step 1 (86 400 000 commands, RAW log about 2.6 GB): prints the time to write
# the page, the log read per second, the peak resident memory, the page's size and how the speed
# compares with `wc -l` reading the same two files right before, and writes them to
# BUILD_DIR/report_bench.json for the bench's table. With "exchange", the pair's exchange log
# is written and read too, and the answers judged against a list of the commands (--expect);
# its bytes count as log. The pair is written into
# BUILD_DIR/report-bench and deleted afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
commands=${2:-86400000}
step_ms=${3:-1}
exchange=${4:-}
cmake --build "$build" -j "$(nproc)" --target report_log_generator vororuder-report > /dev/null
work=$build/report-bench
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

start=$(date +%s.%N)
"$build/bench/report_log_generator" "$work" "$commands" "$step_ms" $exchange
generated=$(date +%s.%N)
raw=$work/RAW_20240301000000.csv
bin=$work/BIN_20240301000000.csv
exc=$work/EXC_20240301000000.csv
judged=()
if [ -n "$exchange" ]; then
  printf '12,34,56,78,90\r\n#> 4F,4B,0A within 5\r\n' > "$work/list.cmd"
  judged=(--expect "$work/list.cmd")
fi
log_bytes=$(($(stat -c %s "$raw") + $(stat -c %s "$bin") + $( [ -f "$exc" ] && stat -c %s "$exc" || echo 0)))
# Read from the page cache as far as it holds them, as right after a run; wc -l first, which
# also brings them into the cache.
logs=("$raw" "$bin")
[ -f "$exc" ] && logs+=("$exc")
wc -l "${logs[@]}" > /dev/null
wc_start=$(date +%s.%N)
wc -l "${logs[@]}" > /dev/null
wc_end=$(date +%s.%N)
/usr/bin/time -v -o "$work/time.txt" "$build/tools/report/vororuder-report" "$raw" "${judged[@]}" \
  -o "$work/page.html" --json "$work/summary.json" > /dev/null
seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
  n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time.txt")
rss_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
page_bytes=$(stat -c %s "$work/page.html")
commands_seen=$(sed -n 's/^  "commands": \([0-9]*\),$/\1/p' "$work/summary.json")
awk -v c="$commands" -v seen="$commands_seen" -v raw="$(stat -c %s "$raw")" -v logs="$log_bytes" \
    -v gen_start="$start" -v gen_end="$generated" -v s="$seconds" -v rss="$rss_kb" \
    -v page="$page_bytes" -v wc_start="$wc_start" -v wc_end="$wc_end" \
    -v json="$build/report_bench.json" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
  wc_s = wc_end - wc_start; mbs = logs / 1e6 / s; wc_mbs = logs / 1e6 / wc_s
  printf "run report: %d commands (report counted %d), RAW %.2f GB, logs %.2f GB (generated in %.1f s)\n", c, seen, raw / 1e9, logs / 1e9, gen_end - gen_start
  printf "  page in %.1f s: %.0f MB/s of log, peak RSS %.1f MB, page %.0f KB; wc -l %.0f MB/s, report / wc -l %.3f (load %s)\n", s, mbs, rss / 1024, page / 1024, wc_mbs, mbs / wc_mbs, load
  printf "{\"commands\": %d, \"log_bytes\": %.0f, \"seconds\": %.3f, \"mb_per_s\": %.1f, \"peak_rss_mb\": %.1f, \"wc_mb_per_s\": %.1f, \"ratio_to_wc\": %.4f, \"load\": \"%s\"}\n", c, logs, s, mbs, rss / 1024, wc_mbs, mbs / wc_mbs, load > json
}'
[ "$commands_seen" = "$commands" ] || { echo "report_bench: the report counted $commands_seen commands" >&2; exit 1; }
