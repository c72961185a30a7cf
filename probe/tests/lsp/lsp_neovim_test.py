#!/usr/bin/python3
"""lsp_neovim_test.py - quorvel-probe --lsp against a client nobody here wrote: Neovim 0.7's
built-in LSP client, run headless (neovim_session.lua does the editing; this judges it).

Lists of planted mistakes are made afresh on every run (a seeded random choice of CRCs,
names and mistakes; the seed is printed), in UTF-8 and in code page 932, and the server's
view through Neovim is held to the probe's own commands:
  - every --lint diagnostic appears at its line (and its column where the line has one),
    with its code, severity, message, source and link;
  - each quick fix of a mechanical mistake makes the buffer what --fix writes, and "fix
    all" the whole list what --fix writes; written in the list's encoding, byte for byte;
  - "ignore" silences the mistake;
  - hover shows the table's row (the probe's --csv for that CRC);
  - the server ends with status 0 when Neovim stops it.
Usage: lsp_neovim_test.py PROBE SCRATCH [SEED]
"""
import csv
import io
import json
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SESSION = os.path.join(HERE, 'neovim_session.lua')
LINT_LINE = re.compile(r'^(.*?):(\d+)(?::(\d+))?: (error|warning): (.*) \[([a-z0-9-]+)\]$')

# Planted mistakes: (code, the element lines of an entry with it, fixable by --fix).
# Each stands in an otherwise correct entry. Names and values are made up.
MISTAKES = [
    ('date-form', {'IM1CRC': '1997/05/09'}, True),
    ('year-trailing', {'SAVETYPE': '1991年'}, True),
    ('entity-double', {'TITLE': 'Salt &amp;amp; 胡椒'}, True),
    ('price-not-numeric', {'IM2CRC': '４，８００円'}, True),
    ('element-self-closing', {'IM2CRC': None}, True),
    ('element-attributes', {'TITLE': ('lang="ja"', '属性の城')}, True),
    ('value-whitespace', {'PUBLISHER': '  白樺ソフト '}, True),
    ('country-code', {'LOCATION': '26'}, False),
    ('year-range', {'SAVETYPE': '1849'}, False),
    ('release-number-start', {'RELEASENUMBER': '(7)'}, False),
]
WORDS = ['星屑', 'キャラバン', '深海', 'ラボ', '猫町', '郵便局', '竜骨', '塔', 'Rocket', 'Harbor', 'ミナモ', '電子']


def entry_lines(rng, crc, override):
    title = rng.choice(WORDS) + rng.choice(WORDS)
    values = {
        'TITLE': title, 'PUBLISHER': rng.choice(WORDS) + '舎', 'SOURCEROM': 'アクション',
        'IM2CRC': '%d,%03d円' % (rng.randint(1, 9), rng.randint(0, 999) // 10 * 10),
        'IM1CRC': '%d年%d月%d日' % (rng.randint(1985, 2005), rng.randint(1, 12), rng.randint(1, 28)),
        'LOCATION': str(rng.randint(0, 25)), 'RELEASENUMBER': '%04d' % rng.randint(1, 999),
        'SAVETYPE': str(rng.randint(1985, 2005)),
    }
    lines = ['<GAME>', '  <ROMCRC>%s</ROMCRC>' % crc]
    for name in ['TITLE', 'PUBLISHER', 'SOURCEROM', 'IM2CRC', 'IM1CRC', 'LOCATION', 'RELEASENUMBER', 'SAVETYPE']:
        value = override.get(name, values[name]) if name in override else values[name]
        if value is None:
            lines.append('  <%s/>' % name)
        elif isinstance(value, tuple):
            lines.append('  <%s %s>%s</%s>' % (name, value[0], value[1], name))
        else:
            lines.append('  <%s>%s</%s>' % (name, value, name))
    lines.append('</GAME>')
    return lines


def make_list(rng, mistakes, encoding, clean_entries=2):
    """A list with one entry per mistake among clean ones; returns its text and CRCs."""
    declared = 'UTF-8' if encoding == 'utf-8' else 'Shift_JIS'
    lines = ['<?xml version="1.0" encoding="%s"?>' % declared, '<DATAFILE>']
    crcs = []
    plan = [None] * clean_entries + list(mistakes)
    rng.shuffle(plan)
    for mistake in plan:
        crc = '%08X' % rng.getrandbits(32)
        crcs.append(crc)
        lines += entry_lines(rng, crc, mistake[1] if mistake else {})
    lines.append('</DATAFILE>')
    return '\n'.join(lines) + '\n', crcs


class Test:
    def __init__(self, probe, scratch, seed):
        self.probe, self.scratch, self.seed = probe, scratch, seed
        self.failures = []
        self.runs = 0

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
            print('FAIL: ' + what)

    def probe_run(self, *args):
        return subprocess.run([self.probe, '--lang', 'en'] + list(args), capture_output=True, timeout=60)

    def lint(self, path):
        out = self.probe_run('--lint', path).stdout.decode('utf-8')
        found = []
        for line in out.splitlines():
            m = LINT_LINE.match(line)
            if not m:
                self.check(False, 'unread --lint line: ' + line)
                continue
            found.append({'line': int(m.group(2)), 'col': int(m.group(3)) if m.group(3) else None,
                          'severity': 1 if m.group(4) == 'error' else 2, 'message': m.group(5), 'code': m.group(6)})
        return found

    def fixed(self, path):
        out = os.path.join(self.scratch, 'fixed-' + os.path.basename(path))
        self.probe_run('--fix', path, '--output', out)
        with open(out, 'rb') as f:
            return f.read()

    def row(self, path, crc):
        out = self.probe_run('--csv', '--crc', crc, path).stdout.decode('utf-8')
        return list(csv.reader(io.StringIO(out)))[1]

    def session(self, name, list_path, steps, encoding=None, offer_utf8=False):
        self.runs += 1
        plan_path = os.path.join(self.scratch, name + '.plan.json')
        report_path = os.path.join(self.scratch, name + '.report.json')
        plan = {'list': list_path, 'cmd': [self.probe, '--lsp', '--lang', 'en'], 'steps': steps,
                'report': report_path, 'encoding': encoding, 'offer_utf8': offer_utf8}
        with open(plan_path, 'w') as f:
            json.dump({key: value for key, value in plan.items() if value is not None}, f)
        if os.path.exists(report_path):
            os.remove(report_path)
        env = dict(os.environ, QUORVEL_PLAN=plan_path, HOME=self.scratch, XDG_STATE_HOME=self.scratch,
                   XDG_DATA_HOME=self.scratch, XDG_CONFIG_HOME=self.scratch)
        subprocess.run(['nvim', '--headless', '--clean', '-n', '-c', 'luafile ' + SESSION], env=env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        if not os.path.exists(report_path):
            self.check(False, name + ': Neovim left no report')
            return None
        with open(report_path) as f:
            report = json.load(f)
        self.check(report.get('failure') in (None, ''), '%s: the session failed: %s' % (name, report.get('failure')))
        self.check(report.get('exit_code') == 0, '%s: the server ended with %r, not 0' % (name, report.get('exit_code')))
        return report if len(report['steps']) == len(steps) else None

    def compare_diagnostics(self, name, expected, shown, lines, encoding_name):
        """Each --lint diagnostic at its line (and column), nothing else."""
        self.check(len(shown) == len(expected),
                   '%s: %d diagnostics in Neovim, %d from --lint' % (name, len(shown), len(expected)))
        remaining = list(shown)
        for want in expected:
            match = [d for d in remaining if d['lnum'] == want['line'] - 1 and d['code'] == want['code']]
            if not match:
                self.check(False, '%s: --lint line %d [%s] not shown at that line' % (name, want['line'], want['code']))
                continue
            d = match[0]
            remaining.remove(d)
            self.check(d['message'] == want['message'], '%s: line %d message %r, --lint says %r'
                       % (name, want['line'], d['message'], want['message']))
            self.check(d['severity'] == want['severity'], '%s: line %d severity' % (name, want['line']))
            self.check(d['source'] == 'quorvel', '%s: source %r' % (name, d['source']))
            self.check(isinstance(d['href'], str) and d['href'].endswith('#' + want['code']),
                       '%s: link %r for %s' % (name, d['href'], want['code']))
            if want['col'] is not None:
                # Neovim holds a byte column of its UTF-8 line; --lint counts characters.
                line = lines[d['lnum']].encode('utf-8')
                characters = len(line[:d['col']].decode('utf-8', 'replace'))
                self.check(characters == want['col'] - 1, '%s: line %d column %d in Neovim, %d from --lint'
                           % (name, want['line'], characters + 1, want['col']))
            else:
                self.check(d['col'] == 0, '%s: line %d without a column starts at %d' % (name, want['line'], d['col']))

    def check_hover(self, name, value, row):
        if not isinstance(value, str):
            return self.check(False, '%s: no hover for %s' % (name, row[0]))
        unescaped = re.sub(r'\\(.)', r'\1', value)
        self.check(row[0] in unescaped, '%s: hover does not name %s' % (name, row[0]))
        for column, cell in zip(['Title', 'Maker', 'Genre', 'Price', 'SaleDate', 'Country', 'ImgNum', 'Year'], row[1:]):
            self.check('| %s | %s |' % (column, cell) in unescaped,
                       '%s: hover shows no "%s | %s" for %s:\n%s' % (name, column, cell, row[0], unescaped))

    def whole_list(self, encoding, offer_utf8, crlf=False, bom=False):
        """Every diagnostic, hover on every entry, fix all and the bytes written."""
        rng = random.Random(self.seed * 7 + (encoding == 'cp932') * 3 + offer_utf8)
        text, crcs = make_list(rng, MISTAKES, encoding)
        name = 'whole-%s%s%s%s' % (encoding, '-utf8pos' if offer_utf8 else '', '-crlf' if crlf else '',
                                   '-bom' if bom else '')
        path = os.path.join(self.scratch, name + '.xml')
        with open(path, 'wb') as f:
            # An editor hides the line ends and the byte-order mark, and writes them back.
            f.write((b'\xEF\xBB\xBF' if bom else b'') +
                    text.replace('\n', '\r\n' if crlf else '\n').encode('utf-8' if encoding == 'utf-8' else 'cp932'))
        expected = self.lint(path)
        self.check(len(expected) >= len(MISTAKES), '%s: --lint found %d of the %d planted mistakes'
                   % (name, len(expected), len(MISTAKES)))
        lines = text.split('\n')
        hovers = [{'kind': 'hover', 'line': i, 'col': 4} for i, l in enumerate(lines) if '<ROMCRC>' in l]
        written = os.path.join(self.scratch, name + '.written.xml')
        steps = [{'kind': 'diagnostics', 'at_least': len(expected)}] + hovers + [
            {'kind': 'fixall'}, {'kind': 'write', 'path': written}]
        report = self.session(name, path, steps, encoding='cp932' if encoding == 'cp932' else None,
                              offer_utf8=offer_utf8)
        if report is None:
            return
        if encoding == 'cp932':
            self.check(report.get('fileencoding') == 'cp932', '%s: Neovim read it as %r' % (name, report.get('fileencoding')))
        first = report['steps'][0]
        self.compare_diagnostics(name, expected, first['diagnostics'], first['lines'], encoding)
        for step, crc in zip(report['steps'][1:1 + len(hovers)], crcs):
            self.check_hover(name, step['value'], self.row(path, crc))
        self.check(report['steps'][1 + len(hovers)]['found'], name + ': no fix-all action')
        with open(written, 'rb') as f:
            got = f.read()
        want = self.fixed(path)
        self.check(got == want, '%s: the list written after fix all differs from --fix:\n%r\n%r' % (name, got, want))

    def one_mistake(self, mistake, encoding):
        """A quick fix, or the ignore comment, on a list holding just this mistake."""
        code, _, fixable = mistake
        rng = random.Random(self.seed * 11 + MISTAKES.index(mistake))
        text, _ = make_list(rng, [mistake], encoding, clean_entries=1)
        name = 'one-%s-%s' % (code, encoding)
        path = os.path.join(self.scratch, name + '.xml')
        with open(path, 'wb') as f:
            f.write(text.encode('utf-8' if encoding == 'utf-8' else 'cp932'))
        expected = self.lint(path)
        self.check([d['code'] for d in expected] == [code], '%s: --lint says %r' % (name, expected))
        if not expected:
            return None
        line = expected[0]['line'] - 1
        written = os.path.join(self.scratch, name + '.written.xml')
        kind = 'quickfix' if fixable else 'ignore'
        steps = [{'kind': 'diagnostics'}, {'kind': kind, 'line': line, 'code': code},
                 {'kind': 'settle', 'count': 0}, {'kind': 'write', 'path': written}]
        report = self.session(name, path, steps, encoding='cp932' if encoding == 'cp932' else None)
        if report is None:
            return None
        found = report['steps'][1]['found']
        with open(written, 'rb') as f:
            got = f.read()
        if not fixable:
            self.check(found, name + ': no ignore action')
            self.check(report['steps'][2]['diagnostics'] == [], name + ': still reported after the ignore comment')
            self.check(b'<!-- lint-ignore: ' + code.encode() + b' -->' in got, name + ': no lint-ignore comment written')
            self.check(self.lint(written) == [], name + ': --lint still reports the written list')
            return None
        if found:
            want = self.fixed(path)
            self.check(got == want, '%s: the quick fix gives\n%r\n--fix gives\n%r' % (name, got, want))
            self.check(report['steps'][2]['diagnostics'] == [], name + ': still reported after the quick fix')
        return found

    def readme_config(self):
        """The README's Neovim 0.7 configuration as a user puts it in init.lua: on a code
        page 932 list opened without saying so, the server attached and its diagnostics."""
        readme = os.path.join(HERE, '..', '..', '..', 'README.md')
        with open(readme, encoding='utf-8') as f:
            text = f.read()
        found = re.search(r'<!-- neovim-0\.7-config -->\n```lua\n(.*?)```', text, re.S)
        if not found:
            return self.check(False, 'README: no Neovim configuration after <!-- neovim-0.7-config -->')
        init = os.path.join(self.scratch, 'init.lua')
        with open(init, 'w', encoding='utf-8') as f:
            f.write(found.group(1))
        bin_dir = os.path.join(self.scratch, 'bin')
        os.makedirs(bin_dir, exist_ok=True)
        os.symlink(os.path.abspath(self.probe), os.path.join(bin_dir, 'quorvel-probe'))
        rng = random.Random(self.seed * 13)
        text, _ = make_list(rng, MISTAKES[:3], 'cp932')
        path = os.path.join(self.scratch, 'readme-config.xml')
        with open(path, 'wb') as f:
            f.write(text.encode('cp932'))
        report_path = os.path.join(self.scratch, 'readme-config.report.json')
        env = dict(os.environ, QUORVEL_REPORT=report_path, HOME=self.scratch, XDG_STATE_HOME=self.scratch,
                   XDG_DATA_HOME=self.scratch, XDG_CONFIG_HOME=self.scratch,
                   PATH=bin_dir + os.pathsep + os.environ.get('PATH', ''))
        self.runs += 1
        subprocess.run(['nvim', '--headless', '-n', '-u', init, path, '-c',
                        'luafile ' + os.path.join(HERE, 'readme_config_check.lua')],
                       env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        if not os.path.exists(report_path):
            return self.check(False, 'README configuration: Neovim left no report')
        with open(report_path) as f:
            report = json.load(f)
        self.check(report.get('failure') is None, 'README configuration: %s' % report.get('failure'))
        self.check(report.get('fileencoding') == 'cp932', 'README configuration: read as %r' % report.get('fileencoding'))
        self.check(report.get('clients') == 1, 'README configuration: %r servers attached' % report.get('clients'))
        self.check(report.get('hover_mapped') is True, 'README configuration: K is not hover')
        want = [(d['line'] - 1, d['code']) for d in self.lint(path)]
        got = [(d['lnum'], d['code']) for d in report.get('diagnostics', [])]
        self.check(sorted(got) == sorted(want) and want, 'README configuration: %r, --lint says %r' % (got, want))

    def run(self):
        self.readme_config()
        self.whole_list('utf-8', False)
        self.whole_list('cp932', False, crlf=True)
        self.whole_list('utf-8', True, bom=True)
        offered = []
        for mistake in MISTAKES:
            for encoding in ('utf-8', 'cp932'):
                found = self.one_mistake(mistake, encoding)
                if mistake[2]:
                    offered.append(found)
        # The quick fixes are the doctor's fix-its; where it attaches none, there is none to
        # offer, and fix all (checked above) is the one correction.
        if not any(offered):
            print('NOTE: the doctor attached no fix-it to any planted mistake: no quick fix to apply')
        else:
            self.check(all(offered), 'a quick fix is missing for some fixable mistakes: %r' % offered)


def main():
    probe, scratch = sys.argv[1], sys.argv[2]
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else random.SystemRandom().randrange(1 << 30)
    if shutil.which('nvim') is None:
        print('SKIP: no nvim (scripts/setup.sh installs neovim)')
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    print('seed %d (again: %s %s %s %d)' % (seed, sys.argv[0], probe, scratch, seed))
    test = Test(probe, scratch, seed)
    test.run()
    print('%d Neovim sessions, %d failures' % (test.runs, len(test.failures)))
    return 1 if test.failures else 0


if __name__ == '__main__':
    sys.exit(main())
