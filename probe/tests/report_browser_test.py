#!/usr/bin/python3
"""report_browser_test.py PROBE OUTDIR - the HTML report in a real browser.

Makes lists of its own (planted mistakes, a clean code-page-932 list, hostile titles; the
repository's samples besides), writes each one's report with the probe and opens it in
headless Chromium through Selenium, all three Debian's own. Checks that the page makes no
request and logs no error, that its counts and diagnostics are --lint's, its rows the
table's (--json), that the search box and the filters work, that no title runs, and that
the save button gives --fix --output -'s bytes. A screenshot in each language is kept in
OUTDIR. Exits 77 (skipped) when Chromium, its driver or Selenium is missing.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

PROBE, OUTDIR = sys.argv[1], sys.argv[2]
SAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'samples')

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select
except ImportError:
    print('SKIP: python3-selenium is not installed (scripts/setup.sh installs it)')
    sys.exit(77)
CHROMIUM = shutil.which('chromium')
DRIVER = shutil.which('chromedriver')
if CHROMIUM is None or DRIVER is None:
    print('SKIP: chromium or chromium-driver is not installed (scripts/setup.sh installs them)')
    sys.exit(77)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAIL:', what)
    return condition


def entry(crc, title='Title', maker='Maker', genre='Action', price='1,000円', date='1997年5月9日',
          country='0', number='12', year='1997', extra=''):
    return ('<GAME>\n  <ROMCRC>%s</ROMCRC>\n  <TITLE>%s</TITLE>\n  <PUBLISHER>%s</PUBLISHER>\n'
            '  <SOURCEROM>%s</SOURCEROM>\n  <IM2CRC>%s</IM2CRC>\n  <IM1CRC>%s</IM1CRC>\n'
            '  <LOCATION>%s</LOCATION>\n  <RELEASENUMBER>%s</RELEASENUMBER>\n  <SAVETYPE>%s</SAVETYPE>\n%s</GAME>\n'
            % (crc, title, maker, genre, price, date, country, number, year, extra))


def planted_list():
    """Mistakes a maintainer makes, among clean entries."""
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<DATAFILE>\n'
    entries = [
        entry('11111111', 'ゲーム一', 'ミナモ電子'),
        entry('22222222', '日付の誤り', date='1997/05/09'),          # date-form, fixable
        entry('33333333', '存在しない月', date='1997年13月5日'),       # date-impossible
        entry('44444444', '国名', country='Japan'),                   # country-code
        entry('55555555', '全角', year='１９９７'),                      # full-width digits
        entry('66666666', 'Double &amp;amp; entity'),               # entity-double
        entry('77777777', '  空白のある値  '),                          # value-whitespace
        entry('11111111', '重複した CRC'),                              # crc-duplicate / shadowed
        entry('88888888', '第3版', number='(7)'),                     # release-number-start
        '<GAME>\n  <ROMCRC>99999999</ROMCRC>\n  <TITLE>要素がない</TITLE>\n</GAME>\n',  # element-missing
        entry('AAAAAAAA', 'クリーン', 'ハル工房'),
    ]
    return (head + ''.join(entries) + '</DATAFILE>\n').encode('utf-8')


def clean_cp932_list():
    """No declaration: the plug-in reads code page 932, and so it is written."""
    titles = ['ドラゴン伝説', '髙橋名人の冒険', '①番目の謎', '神奈川ｸｴｽﾄ', '﨑の物語']
    text = '<DATAFILE>\n' + ''.join(
        entry('%08X' % (0x1000 + i), t, 'ミナモ電子', 'ＲＰＧ', '%d円' % (1000 * (i + 1)),
              '199%d年%d月%d日' % (i, i + 1, i + 3), str(i), str(i + 1), str(1990 + i))
        for i, t in enumerate(titles)) + '</DATAFILE>\n'
    return text.encode('cp932')


HOSTILE = ['<script>window.__pwned=1</script>', '&lt;script&gt;window.__pwned=2&lt;/script&gt;',
           '&quot;&gt;&lt;img src=x onerror=window.__pwned=3&gt;', '&lt;/textarea&gt;&lt;b&gt;bold',
           'javascript:window.__pwned=4', '\u202Eevil\u202C title', '&lt;style&gt;*{display:none}&lt;/style&gt;']


def hostile_list():
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<DATAFILE>\n'
    body = ''.join(entry('%08X' % (0xBAD00 + i), t, maker='&lt;iframe src=x&gt;') for i, t in enumerate(HOSTILE))
    raw = (head + body).encode('utf-8')
    raw += entry('BAD000FF', 'bytes @@ here').encode('utf-8').replace(b'@@', b'\xff\xfe\x80')  # no UTF-8
    raw += entry('"><svg onload=window.__pwned=5>').encode('utf-8')
    raw += b'</DATAFILE>\n\x00<GAME><ROMCRC>AFTER</ROMCRC></GAME>\n'  # a NUL: the rest unread
    return raw


def run(args, **kwargs):
    return subprocess.run([PROBE] + args, capture_output=True, **kwargs)


def lint_of(path):
    """--lint's diagnostics as (line, code, severity) and its counts."""
    result = run(['--lint', '--lang', 'en', path])
    diagnostics = []
    for line in result.stdout.decode('utf-8').splitlines():
        m = re.match(r'^.*?:(\d+):\d+: (error|warning): .* \[([a-z0-9-]+)\]$', line)
        if check(m is not None, 'a --lint line that does not parse: %r' % line):
            diagnostics.append((int(m.group(1)), m.group(3), m.group(2)))
    summary = result.stderr.decode('utf-8')
    entries = int(re.search(r'in (\d+) entr', summary).group(1))
    return diagnostics, entries


def page(driver, path):
    driver.get_log('performance')  # what earlier pages left
    driver.get_log('browser')
    driver.get('file://' + path)
    driver.find_element(By.ID, 'entry-table')


def requests_made(driver, path):
    made = []
    for entry_ in driver.get_log('performance'):
        message = json.loads(entry_['message'])['message']
        if message['method'] == 'Network.requestWillBeSent':
            url = message['params']['request']['url']
            # The browser's own start page makes requests too: only the report's count.
            if message['params'].get('documentURL') == 'file://' + path and url != 'file://' + path:
                made.append(url)
    return made


def visible_crcs(driver):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#entry-table tbody tr')).filter(r => !r.hidden).map(r => r.dataset.crc);")


def check_report(driver, name, list_path, work, language='en', screenshot=None, hostile=False):
    report = os.path.join(work, name + '.' + language + '.html')
    result = run(['--report', '--lang', language, list_path, '--output', report])
    if not check(result.returncode == 0, '%s: --report failed: %s' % (name, result.stderr.decode('utf-8', 'replace'))):
        return
    page(driver, report)
    where = '%s (%s)' % (name, language)
    check(driver.execute_script('return document.documentElement.lang') == language, where + ': <html lang>')
    requests = requests_made(driver, report)
    check(requests == [], where + ': requests %r' % requests)
    errors = [e for e in driver.get_log('browser') if e['level'] == 'SEVERE']
    check(errors == [], where + ': console errors %r' % errors)

    if screenshot:
        driver.set_window_size(1280, 1400)
        driver.save_screenshot(os.path.join(OUTDIR, screenshot))

    # Counts and diagnostics: --lint's, each at its line.
    diagnostics, entries = lint_of(list_path)
    counts = driver.execute_script(
        "const c = {}; document.querySelectorAll('[data-count]').forEach(e => c[e.dataset.count] = Number(e.textContent)); return c;")
    check(counts == {'entries': entries, 'errors': sum(d[2] == 'error' for d in diagnostics),
                     'warnings': sum(d[2] == 'warning' for d in diagnostics)}, where + ': counts %r' % counts)
    shown = driver.execute_script(
        "return Array.from(document.querySelectorAll('[data-code][data-line]')).map(e => [Number(e.dataset.line), e.dataset.code, e.dataset.severity, !!document.getElementById(e.closest('article').id + '-L' + e.dataset.line)]);")
    check(Counter((l, c, s) for l, c, s, _ in shown) == Counter(diagnostics), where + ': diagnostics differ from --lint')
    check(all(at for *_, at in shown), where + ': a diagnostic whose line is not among its entry\'s lines')

    # Rows: the table's (--json), cell by cell.
    table = json.loads(run(['--json', list_path]).stdout.decode('utf-8'))['entries']
    rows = driver.execute_script(
        "return Array.from(document.querySelectorAll('tr[data-crc]')).map(r => [r.dataset.crc, Array.from(r.cells).slice(1).map(c => [Number(c.dataset.result), c.dataset.value])]);")
    expected = [[e['crc'], [[col['result'], col.get('error', str(col.get('value')))]
                            for col in e['columns'].values()]] for e in table]
    check(rows == expected, where + ': rows differ from the table\'s')

    # Search: CRC, title and maker, as a person types them.
    search = driver.find_element(By.CSS_SELECTOR, '[data-role="search"]')
    if table:
        probe_text = table[-1]['columns']['Title'].get('value', table[-1]['crc'])[:3] or table[-1]['crc']
        search.send_keys(probe_text)
        want = [e['crc'] for e in table if any(probe_text.lower() in str(v).lower() for v in
                (e['crc'], e['columns']['Title'].get('value', ''), e['columns']['Maker'].get('value', '')))]
        check(visible_crcs(driver) == want, where + ': search for %r shows %r' % (probe_text, visible_crcs(driver)))
        counter = driver.find_element(By.CSS_SELECTOR, '[data-role="shown"]').text
        check(str(len(want)) in counter and str(len(table)) in counter, where + ': the count of rows shown says %r' % counter)
        search.clear()
        search.send_keys('\u0008')
        driver.execute_script("arguments[0].value=''; arguments[0].dispatchEvent(new Event('input'));", search)
        check(len(visible_crcs(driver)) == len(table), where + ': clearing the search')

    # Filters: each keeps exactly the rows it names.
    select = Select(driver.find_element(By.CSS_SELECTOR, '[data-role="filter"]'))
    kinds = driver.execute_script(
        "return Array.from(document.querySelectorAll('tr[data-crc]')).map(r => [r.dataset.crc, r.dataset.severity, r.dataset.warnings, r.dataset.codes]);")
    for value in [o.get_attribute('value') for o in select.options]:
        select.select_by_value(value)
        if value == 'all':
            want = [k[0] for k in kinds]
        elif value in ('error', 'clean'):
            want = [k[0] for k in kinds if k[1] == value]
        elif value == 'warning':
            want = [k[0] for k in kinds if k[2] == 'yes']
        else:
            want = [k[0] for k in kinds if value[5:] in k[3].split()]
        check(visible_crcs(driver) == want, where + ': filter %s' % value)
        if name == 'planted' and value == 'code:date-form':
            check(want == ['22222222', '33333333'], where + ': the date-form filter shows %r' % want)
    select.select_by_value('all')
    lines_with_codes = {c for _, c, _ in diagnostics}
    check(len(select.options) == 4 + len(lines_with_codes), where + ': one filter per code found')

    # Sorting by a number column: ascending numbers, a failing cell after every value.
    if name == 'planted':
        driver.find_elements(By.CSS_SELECTOR, '#entry-table thead th')[8].find_element(By.TAG_NAME, 'button').click()
        years = driver.execute_script(
            "return Array.from(document.querySelectorAll('#entry-table tbody tr')).map(r => [r.cells[8].classList.contains('fail'), r.cells[8].dataset.value]);")
        values = [int(v) for failing, v in years if not failing]
        check(values == sorted(values) and [f for f, _ in years] == sorted(f for f, _ in years),
              where + ': sorted by Year: %r' % years)

    # Nothing from the list ran or became markup.
    if hostile:
        check(driver.execute_script('return window.__pwned') is None, where + ': a title ran')
        check(driver.execute_script("return document.querySelectorAll('img,svg,iframe,textarea,b,object,embed').length") == 0,
              where + ': a title became markup')
        check(driver.execute_script("return document.querySelectorAll('script:not([type]), style').length") == 2,
              where + ': scripts or styles beyond the page\'s own')
        text = driver.execute_script('return document.body.textContent')
        for title in ['<script>window.__pwned=1</script>', '"><img src=x onerror=window.__pwned=3>', '</textarea><b>bold']:
            check(title in text, where + ': %r not shown as text' % title)
        check('\u202e' not in text.lower(), where + ': a bidi control reached the text')

    # The save button: --fix --output -'s bytes, through the page's own Blob.
    fixed = run(['--fix', list_path, '--output', '-']).stdout
    button = driver.find_elements(By.CSS_SELECTOR, '[data-role="fixed-list"]')
    if check(len(button) == 1, where + ': no save button'):
        driver.execute_script("""
            window.__saved = null;
            const create = URL.createObjectURL;
            URL.createObjectURL = function (blob) { window.__saved = blob; return create.call(URL, blob); };
            HTMLAnchorElement.prototype.click = function () { window.__savedName = this.download; };""")
        button[0].click()
        saved = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            window.__saved.arrayBuffer().then(b => {
              let s = ''; new Uint8Array(b).forEach(x => s += String.fromCharCode(x)); done(btoa(s)); });""")
        check(base64.b64decode(saved) == fixed, where + ': the saved list is not --fix\'s')
        check(driver.execute_script('return window.__savedName') == name.replace('.xml', '') + '.fixed.xml',
              where + ': the name the list is saved as')


def main():
    os.makedirs(OUTDIR, exist_ok=True)
    work = tempfile.mkdtemp(prefix='quorvel-report-')
    lists = {'planted': planted_list(), 'clean-cp932': clean_cp932_list(), 'hostile': hostile_list()}
    paths = {}
    for name, data in lists.items():
        paths[name] = os.path.join(work, name + '.xml')
        with open(paths[name], 'wb') as f:
            f.write(data)
    check(run(['--lint', paths['clean-cp932']]).returncode == 0, 'the code-page-932 list is not clean')
    options = Options()
    for flag in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                 '--user-data-dir=' + os.path.join(work, 'profile'), '--lang=en'):
        options.add_argument(flag)
    options.binary_location = CHROMIUM
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL', 'performance': 'ALL'})
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    try:
        driver.set_script_timeout(30)
        check_report(driver, 'planted', paths['planted'], work, 'en', 'report-en.png')
        check_report(driver, 'planted', paths['planted'], work, 'ja', 'report-ja.png')
        check_report(driver, 'clean-cp932', paths['clean-cp932'], work)
        check_report(driver, 'hostile', paths['hostile'], work, hostile=True)
        for sample in ('games-utf8.xml', 'games-sjis.xml', 'lint-mistakes.xml'):
            check_report(driver, sample, os.path.abspath(os.path.join(SAMPLES, sample)), work)
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print('%d failures' % len(failures))
        return 1
    print('report in Chromium: all checks passed; screenshots in', OUTDIR)
    return 0


sys.exit(main())
