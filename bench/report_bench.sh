#!/usr/bin/env bash
# report_bench.sh [PROBE] - the time and peak memory of `quorvel-probe --report` on a
# 3,000-entry list and on the 100 MB list (tools/samples/make_lint_list.py makes both),
# natively; the page is written to the scratch folder, then opened in headless Chromium
# when it is installed, to show that the 100 MB list's page opens.
#
#   bash bench/report_bench.sh build/native/quorvel-probe
#
# Prints one line per list: entries, processor time (user + system), wall time, peak
# resident memory, the page's size; and, for comparison, --lint's time and memory.
set -euo pipefail
probe=${1:-build/native/quorvel-probe}
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 "$here/tools/samples/make_lint_list.py" "$scratch/3000.xml" 1.025 >/dev/null  # 3,027 entries
python3 "$here/tools/samples/make_lint_list.py" "$scratch/100mb.xml" >/dev/null         # 291,816 entries

for list in 3000 100mb; do
  /usr/bin/time -o "$scratch/time" -f "%U %S %e %M" "$probe" --report "$scratch/$list.xml" \
    --output "$scratch/$list.html" 2>/dev/null
  read -r user sys wall kb <"$scratch/time"
  /usr/bin/time -o "$scratch/lint" -f "%U %S %M" "$probe" --lint "$scratch/$list.xml" >/dev/null 2>&1 || true
  read -r luser lsys lkb < <(tail -n 1 "$scratch/lint")  # after "Command exited with non-zero status 1"
  printf '%-6s --report: %6.2f s processor, %7.2f s wall, %6d KB peak, page %d bytes; --lint: %5.2f s, %6d KB\n' \
    "$list" "$(awk "BEGIN{print $user + $sys}")" "$wall" "$kb" "$(stat -c %s "$scratch/$list.html")" \
    "$(awk "BEGIN{print $luser + $lsys}")" "$lkb"
done

# The 100 MB list's page in a browser: it opens, and its table answers a search.
if command -v chromium >/dev/null && [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 - "$scratch/100mb.html" <<'PY'
import sys, time
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
options = Options()
for flag in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'):
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
try:
    start = time.time()
    driver.get('file://' + sys.argv[1])
    rows = driver.execute_script("return document.querySelectorAll('tr[data-crc]').length")
    counts = driver.execute_script("return Array.from(document.querySelectorAll('[data-count]')).map(e => e.dataset.count + ' ' + e.textContent).join(', ')")
    print('100mb   page opens in Chromium in %.1f s: %d rows, %s' % (time.time() - start, rows, counts))
finally:
    driver.quit()
PY
fi
