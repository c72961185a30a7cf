#!/usr/bin/python3
"""lsp_latency.py PROBE LIST [CHANGES] - how soon quorvel-probe --lsp publishes the
diagnostics of a large list after a change, and its memory.

Opens LIST (make one with tools/samples/make_lint_list.py /tmp/10mb.xml 10), in UTF-8 and
then as code page 932 (the same text, the server told by the file's bytes), makes CHANGES
single-character edits (default 5) one at a time, each waiting for its diagnostics, and
prints for each the time from sending the change to the diagnostics' arrival (the server
waits 200 ms of quiet first, which is included), then the server's peak resident memory.

    python3 bench/lsp_latency.py build/native/quorvel-probe /tmp/10mb.xml
"""
import json
import os
import subprocess
import sys
import tempfile
import time


def frame(obj):
    body = json.dumps(obj, ensure_ascii=False).encode('utf-8')
    return b'Content-Length: %d\r\n\r\n' % len(body) + body


def recv(p):
    header = b''
    while not header.endswith(b'\r\n\r\n'):
        header += p.stdout.read(1)
    length = int(header.split(b':')[1])
    return json.loads(p.stdout.read(length))


def peak_kb(pid):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith('VmHWM:'):
                return int(line.split()[1])
    return 0


def run(probe, path, text, changes):
    p = subprocess.Popen([probe, '--lsp'], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    p.stdin.write(frame({'jsonrpc': '2.0', 'id': 1, 'method': 'initialize', 'params': {'capabilities': {}}}))
    p.stdin.flush()
    recv(p)
    uri = 'file://' + path
    start = time.monotonic()
    p.stdin.write(frame({'jsonrpc': '2.0', 'method': 'textDocument/didOpen', 'params': {
        'textDocument': {'uri': uri, 'languageId': 'xml', 'version': 1, 'text': text}}}))
    p.stdin.flush()
    published = recv(p)
    print('  open: %d diagnostics in %.3f s' % (len(published['params']['diagnostics']), time.monotonic() - start))
    lines = text.count('\n')
    for k in range(changes):
        line = lines // 2 + k * 7
        start = time.monotonic()
        p.stdin.write(frame({'jsonrpc': '2.0', 'method': 'textDocument/didChange', 'params': {
            'textDocument': {'uri': uri, 'version': 2 + k},
            'contentChanges': [{'range': {'start': {'line': line, 'character': 0}, 'end': {'line': line, 'character': 0}},
                                'text': ' '}]}}))
        p.stdin.flush()
        published = recv(p)
        print('  change %d: %d diagnostics after %.3f s' % (k + 1, len(published['params']['diagnostics']),
                                                            time.monotonic() - start))
    print('  peak memory %d MB' % (peak_kb(p.pid) // 1024))
    p.stdin.close()
    p.wait()


def main():
    probe, path = sys.argv[1], os.path.abspath(sys.argv[2])
    changes = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with open(path, encoding='utf-8') as f:
        text = f.read()
    print('%s, %.1f MB, UTF-8:' % (path, os.path.getsize(path) / 1e6))
    run(probe, path, text, changes)
    with tempfile.NamedTemporaryFile(suffix='.xml', delete=False) as f:
        f.write(text.replace('encoding="UTF-8"', 'encoding="Shift_JIS"').encode('cp932'))
        sjis = f.name
    try:
        print('the same as code page 932:')
        run(probe, sjis, text.replace('encoding="UTF-8"', 'encoding="Shift_JIS"'), changes)
    finally:
        os.remove(sjis)


if __name__ == '__main__':
    main()
