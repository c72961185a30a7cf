#!/usr/bin/python3
"""lsp_protocol_test.py - quorvel-probe --lsp at the protocol's level: framing however the
bytes arrive, an error reply for each kind of bad message (and the server going on),
cancellation, the wait for quiet after changes, shutdown, exit and the input closing.

Usage: lsp_protocol_test.py PROBE
"""
import json
import os
import select
import subprocess
import sys
import time

PROBE = sys.argv[1]
LIST = ('<?xml version="1.0" encoding="UTF-8"?>\n<DATAFILE>\n<GAME>\n  <ROMCRC>0A1B2C3D</ROMCRC>\n'
        '  <TITLE>星屑</TITLE>\n  <PUBLISHER>舎</PUBLISHER>\n  <SOURCEROM>RPG</SOURCEROM>\n'
        '  <IM2CRC>1,980円</IM2CRC>\n  <IM1CRC>1997/05/09</IM1CRC>\n  <LOCATION>7</LOCATION>\n'
        '  <RELEASENUMBER>1</RELEASENUMBER>\n  <SAVETYPE>1997</SAVETYPE>\n</GAME>\n</DATAFILE>\n')
URI = 'file:///nonexistent/quorvel-lsp-test.xml'
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print('FAIL: ' + what)


def frame(obj):
    body = obj if isinstance(obj, bytes) else json.dumps(obj).encode()
    return b'Content-Length: %d\r\n\r\n' % len(body) + body


class Server:
    def __init__(self):
        self.p = subprocess.Popen([PROBE, '--lsp', '--lang', 'en'], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b''

    def write(self, data):
        self.p.stdin.write(data)
        self.p.stdin.flush()

    def send(self, *objs):
        self.write(b''.join(frame(o) for o in objs))

    def recv(self, timeout=10.0):
        """The next message, or None when none comes in time or the output ends."""
        deadline = time.monotonic() + timeout
        while True:
            end = self.buffer.find(b'\r\n\r\n')
            if end >= 0:
                length = int(self.buffer[:end].split(b':')[1])
                if len(self.buffer) >= end + 4 + length:
                    body = self.buffer[end + 4:end + 4 + length]
                    self.buffer = self.buffer[end + 4 + length:]
                    return json.loads(body)
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.p.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self.p.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.buffer += chunk

    def initialize(self, capabilities=None):
        self.send({'jsonrpc': '2.0', 'id': 0, 'method': 'initialize', 'params': {'capabilities': capabilities or {}}})
        reply = self.recv()
        self.send({'jsonrpc': '2.0', 'method': 'initialized', 'params': {}})
        return reply

    def open(self, text=LIST, version=1):
        self.send({'jsonrpc': '2.0', 'method': 'textDocument/didOpen',
                   'params': {'textDocument': {'uri': URI, 'languageId': 'xml', 'version': version, 'text': text}}})
        return self.recv()

    def finish(self):
        self.p.stdin.close()
        return self.p.wait(timeout=10)


def error_code(reply):
    return reply and reply.get('error', {}).get('code')


def test_initialize_and_framing():
    s = Server()
    # A header split from its body, byte by byte, with a Content-Type and another case.
    body = json.dumps({'jsonrpc': '2.0', 'id': 1, 'method': 'initialize',
                       'params': {'capabilities': {'general': {'positionEncodings': ['utf-16', 'utf-8']}}}}).encode()
    data = b'content-length: %d\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n' % len(body) + body
    for i in range(len(data)):
        s.write(data[i:i + 1])
    reply = s.recv()
    caps = reply['result']['capabilities']
    check(caps.get('positionEncoding') == 'utf-8', 'utf-8 offered, %r chosen' % caps.get('positionEncoding'))
    check(caps.get('hoverProvider') is True, 'no hover')
    check(set(caps['codeActionProvider']['codeActionKinds']) == {'quickfix', 'source.fixAll'}, 'code action kinds')
    check(caps['textDocumentSync']['change'] in (1, 2) and caps['textDocumentSync']['openClose'], 'sync')
    # Two messages in one write, the second one's id a string: both answered in order.
    s.send({'jsonrpc': '2.0', 'id': 'a', 'method': 'no/such'}, {'jsonrpc': '2.0', 'id': 7, 'method': 'no/such'})
    first, second = s.recv(), s.recv()
    check(first['id'] == 'a' and second['id'] == 7, 'ids kept: %r %r' % (first, second))
    check(error_code(first) == -32601, 'unknown method: %r' % first)
    s.send({'jsonrpc': '2.0', 'id': 2, 'method': 'shutdown'})
    check(s.recv() == {'jsonrpc': '2.0', 'id': 2, 'result': None}, 'shutdown answered with null')
    s.send({'jsonrpc': '2.0', 'method': 'exit'})
    check(s.p.wait(timeout=10) == 0, 'exit after shutdown is status 0')

    s = Server()
    check(s.initialize({})['result']['capabilities'].get('positionEncoding') == 'utf-16',
          'utf-16 where the client offers nothing')
    check(s.finish() == 1, 'input closed without shutdown is status 1')


def test_bad_messages():
    s = Server()
    # Before initialize: a request is refused, a notification ignored.
    s.send({'jsonrpc': '2.0', 'id': 1, 'method': 'textDocument/hover', 'params': {}})
    check(error_code(s.recv()) == -32002, 'a request before initialize')
    s.initialize()
    cases = [
        (frame(b'{"jsonrpc": "2.0", "id": 3, "method": '), -32700, None),  # cut JSON
        (frame(b'\xff\xfe{}'), -32700, None),
        (frame(b'[' * 100000), -32700, None),  # nested past any stack
        (b'Content-Type: x\r\n\r\n', -32700, None),  # no Content-Length
        (b'Content-Length: 12x\r\n\r\n', -32700, None),
        (frame([1, 2]), -32600, None),  # a batch: not in this protocol
        (frame({'jsonrpc': '2.0', 'id': 5}), -32600, 5),  # no method
        (frame({'jsonrpc': '2.0', 'id': {'x': 1}, 'method': 'shutdown'}), -32600, None),
        (frame({'jsonrpc': '2.0', 'id': 6, 'method': 'textDocument/codeAction', 'params': {'range': 3}}), -32602, 6),
        (frame({'jsonrpc': '2.0', 'id': 8, 'method': 'textDocument/hover', 'params': []}), -32602, 8),
        (frame({'jsonrpc': '2.0', 'id': 9, 'method': 'workspace/symbol', 'params': {}}), -32601, 9),
    ]
    for data, code, id_ in cases:
        s.write(data)
        reply = s.recv()
        check(error_code(reply) == code and reply.get('id') == id_,
              'for %r: %r (expected code %d, id %r)' % (data[:60], reply, code, id_))
    # Unknown notifications and responses get nothing; the server still answers after all that.
    s.send({'jsonrpc': '2.0', 'method': '$/unknown', 'params': {}}, {'jsonrpc': '2.0', 'id': 99, 'result': None})
    published = s.open()
    check(published and published['method'] == 'textDocument/publishDiagnostics', 'no diagnostics after bad messages')
    check([d['code'] for d in published['params']['diagnostics']] == ['date-form'],
          'diagnostics: %r' % published['params']['diagnostics'])
    check(published['params'].get('version') == 1, 'version of the published diagnostics')
    s.send({'jsonrpc': '2.0', 'id': 10, 'method': 'shutdown'})
    s.recv()
    s.send({'jsonrpc': '2.0', 'id': 11, 'method': 'textDocument/hover', 'params': {}})
    check(error_code(s.recv()) == -32600, 'a request after shutdown')
    check(s.finish() == 0, 'input closed after shutdown is status 0')


def test_cancellation_and_debounce():
    s = Server()
    s.initialize()
    s.open()
    hover = {'jsonrpc': '2.0', 'id': 20, 'method': 'textDocument/hover',
             'params': {'textDocument': {'uri': URI}, 'position': {'line': 3, 'character': 4}}}
    s.send(hover, {'jsonrpc': '2.0', 'method': '$/cancelRequest', 'params': {'id': 20}})
    check(error_code(s.recv()) == -32800, 'a cancelled request answers RequestCancelled')
    s.send(dict(hover, id=21))
    reply = s.recv()
    check(reply['id'] == 21 and '0A1B2C3D' in reply['result']['contents']['value'], 'hover after: %r' % reply)
    # A burst of changes: one run once the client is quiet, for the last version.
    line = LIST.split('\n').index('  <IM1CRC>1997/05/09</IM1CRC>')
    changes = []
    for version, text in enumerate(['1997/05/1', '1997年5月9日', '1997年5月9', '1997年5月9日'], start=2):
        changes.append({'jsonrpc': '2.0', 'method': 'textDocument/didChange', 'params': {
            'textDocument': {'uri': URI, 'version': version},
            'contentChanges': [{'range': {'start': {'line': line, 'character': 0},
                                          'end': {'line': line + 1, 'character': 0}},
                                'text': '  <IM1CRC>%s</IM1CRC>\n' % text}]}})
    # The first change with a request behind it: the answer shows the change was read, and
    # no run may follow it before the client has been quiet for a while.
    s.send(changes[0], dict(hover, id=22))
    check(s.recv()['id'] == 22, 'the request after the first change')
    s.send(*changes[1:])
    published = s.recv()
    check(published['params']['version'] == 5 and published['params']['diagnostics'] == [],
          'after the burst: %r' % published)
    check(s.recv(timeout=0.6) is None, 'a second run for the same burst')
    s.send({'jsonrpc': '2.0', 'method': 'textDocument/didClose', 'params': {'textDocument': {'uri': URI}}})
    closed = s.recv()
    check(closed['params'] == {'uri': URI, 'diagnostics': []}, 'closing clears: %r' % closed)
    s.send({'jsonrpc': '2.0', 'method': 'exit'})
    check(s.p.wait(timeout=10) == 1, 'exit without shutdown is status 1')


def test_text_that_is_not_the_file():
    """A list opened in another encoding than its bytes (here code page 932 read as
    Latin-1) is judged as the editor would save it, and the user is told."""
    import tempfile
    with tempfile.NamedTemporaryFile(suffix='.xml', delete=False) as f:
        f.write(LIST.replace('UTF-8', 'Shift_JIS').encode('cp932'))
        path = f.name
    try:
        for text, warned in ((LIST.replace('UTF-8', 'Shift_JIS'), False),
                             (LIST.replace('UTF-8', 'Shift_JIS').encode('cp932').decode('latin-1'), True)):
            s = Server()
            s.initialize()
            s.send({'jsonrpc': '2.0', 'method': 'textDocument/didOpen', 'params': {'textDocument': {
                'uri': 'file://' + path, 'languageId': 'xml', 'version': 1, 'text': text}}})
            first = s.recv()
            if warned:
                check(first['method'] == 'window/showMessage' and first['params']['type'] == 2 and
                      path in first['params']['message'], 'no warning: %r' % first)
                first = s.recv()
            check(first['method'] == 'textDocument/publishDiagnostics', 'then the diagnostics: %r' % first)
            s.finish()
    finally:
        os.remove(path)


def main():
    test_text_that_is_not_the_file()
    test_initialize_and_framing()
    test_bad_messages()
    test_cancellation_and_debounce()
    print('%d failures' % len(failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
