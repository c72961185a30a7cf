#!/usr/bin/env python3
"""make_lint_list.py OUT [MEGABYTES] - a made-up game list for timing `quorvel-probe --lint`.

Entries of about 340 bytes in UTF-8 with every column element; one in 997 has a month 13
and one in 1,009 a country written as a word, so that the lint has something to report.
The default size is 100 MB:

    python3 tools/samples/make_lint_list.py /tmp/big.xml
    time build/native/quorvel-probe --lint /tmp/big.xml >/dev/null
"""
import sys

out_path = sys.argv[1]
target = int(float(sys.argv[2]) * 1000 * 1000) if len(sys.argv) > 2 else 100 * 1000 * 1000
with open(out_path, 'w', encoding='utf-8', newline='\n') as out:
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n<DATAFILE>\n')
    size = 0
    i = 0
    while size < target:
        date = '%d年%d月%d日' % (1980 + i % 40, 1 + i % 12, 1 + i % 28)
        if i % 997 == 0:
            date = '%d年13月5日' % (1980 + i % 40)
        location = str(i % 26) if i % 1009 else 'Japan'
        entry = ('<GAME>\n  <ROMCRC>%08X</ROMCRC>\n  <TITLE>ゲーム第%d作 &amp; 続編</TITLE>\n'
                 '  <PUBLISHER>ミナモ電子遊戯 %d</PUBLISHER>\n  <SOURCEROM>アクション</SOURCEROM>\n'
                 '  <IM2CRC>%d,%03d円</IM2CRC>\n  <IM1CRC>%s</IM1CRC>\n  <LOCATION>%s</LOCATION>\n'
                 '  <RELEASENUMBER>%d</RELEASENUMBER>\n  <SAVETYPE>%d</SAVETYPE>\n</GAME>\n') % (
            (i * 2654435761) & 0xFFFFFFFF, i, i % 97, 1 + i % 9, i % 1000, date, location, i,
            1980 + i % 40)
        out.write(entry)
        size += len(entry.encode('utf-8'))
        i += 1
    out.write('</DATAFILE>\n')
print(i, 'entries')
