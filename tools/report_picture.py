#!/usr/bin/python3
"""report_picture.py PROBE [OUT] - the picture of the report that README.md and the
release zip show (docs/report-example.png by default).

The report of samples/games-utf8.xml in Japanese, opened in headless Chromium (Debian's
chromium, chromium-driver and python3-selenium, with the IPA Gothic font) and its top
1,100 by 1,400 pixels saved. The page's date is fixed (SOURCE_DATE_EPOCH) and its paths
are relative, so the page is the same bytes on every machine; the picture depends on the
browser's version and fonts too, so it is made once and checked in, and the zip ships
that file (the same bytes for the same commit).

    /usr/bin/python3 tools/report_picture.py build/native/quorvel-probe
"""
import os
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
probe = os.path.abspath(sys.argv[1])
out = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(root, 'docs', 'report-example.png')
plugin = os.path.relpath(os.path.join(os.path.dirname(probe), 'libQuorvel.so'), root)
with tempfile.TemporaryDirectory() as scratch:
    page = os.path.join(scratch, 'games-utf8.report.html')
    subprocess.run([probe, '--report', '--lang', 'ja', '--plugin', plugin, 'samples/games-utf8.xml',
                    '--output', page], cwd=root, check=True,
                   env=dict(os.environ, SOURCE_DATE_EPOCH='1767225600'))
    options = Options()
    for flag in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                 '--hide-scrollbars', '--force-device-scale-factor=1', '--user-data-dir=' + os.path.join(scratch, 'profile')):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    try:
        driver.set_window_size(1100, 1400)
        driver.get('file://' + page)
        driver.save_screenshot(out)
    finally:
        driver.quit()
print('wrote', out)
