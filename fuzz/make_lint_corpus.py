#!/usr/bin/env python3
# make_lint_corpus.py - writes the seed inputs of the list doctor's fuzz target into
# lint_corpus/seeds: the three sample lists and small made-up lists, each holding the
# kinds of mistake a hand-edited list has. Input layout: one byte that picks the block
# size the file is read in (below 0xF0: 1 + byte % 64 bytes; else 1 MiB), then the list.
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT = os.path.join(HERE, "lint_corpus", "seeds")

UTF8 = '<?xml version="1.0" encoding="UTF-8"?>\n'
SJIS = '<?xml version="1.0" encoding="Shift_JIS"?>\n'


def entry(crc, title="星の旅", maker="社", genre="パズル", price="1,980円",
          date="2005年3月5日", country="7", number="12", year="1999"):
    return (f"<GAME><ROMCRC>{crc}</ROMCRC><TITLE>{title}</TITLE><PUBLISHER>{maker}</PUBLISHER>"
            f"<SOURCEROM>{genre}</SOURCEROM><IM2CRC>{price}</IM2CRC><IM1CRC>{date}</IM1CRC>"
            f"<LOCATION>{country}</LOCATION><RELEASENUMBER>{number}</RELEASENUMBER>"
            f"<SAVETYPE>{year}</SAVETYPE></GAME>")


SEEDS = {
    "clean_utf8": UTF8 + "<DATAFILE>\n" + entry("1234ABCD") + "\n" + entry("0000BEEF", title="A &amp; B") + "\n</DATAFILE>\n",
    "traps": UTF8 + "\n".join([
        entry("123456789"),
        entry("00001234"), entry("1234"),
        entry("CAFE0001", title="<![CDATA[星 & 月]]>"),
        "<GAME><ROMCRC>CAFE0002</ROMCRC><TITLE>星の\n    旅</TITLE><IM2CRC/></GAME>",
        entry("CAFE0003", title="&amp;amp; &#233; &eacute; & x"),
        entry("CAFE0004", price="1，980円", date="2005年2月30日"),
        entry("CAFE0005", price="オープン価格", date=" 2005年3月5日 ", country="99x", year="19x"),
        entry("CAFE0006", title="\u2460\u00e9\U0001F600 ～ 〜"),
        "<!-- " + entry("CAFE0007") + " -->", entry("CAFE0007"),
        "<!-- lint-ignore: date-form, no-such-code -->", entry("CAFE0008", date="March"),
        "<game>" + entry("CAFE0009")[6:], "<GAME id=\"2\"><ROMCRC>CAFE000A</ROMCRC></GAME>",
        "<GAME><TITLE>no key</TITLE></GAME>", "<GAME><ROMCRC>CAFE000B",
    ]) + "\n",
    "cr_only": UTF8.replace("\n", "\r") + entry("1111AAAA") + "\r" + entry("1111AAAA", title="twin") + "\r",
    "crlf_comment_first": "<!-- UTF-8 版から変換 -->\r\n" + entry("2222BBBB") + "\r\n",
    "nul_inside": UTF8 + entry("3333CCCC") + "\n\0" + entry("4444DDDD") + "\n",
    "utf16": "\ufeff<GAME>",
    "bare_markers": "<GAME>\n" * 40,
}

SJIS_SEEDS = {
    "sjis_declared_utf8": UTF8 + entry("5555EEEE") + "\n" + entry("6666FFFF", title="月の海") + "\n",
    "sjis_clean": SJIS + entry("7777AAAA") + "\n",
}


def write(name, data, block):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bytes([block]) + data)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Blocks of 1, 7 and 64 bytes, and 1 MiB, shared among the seeds.
    blocks = [0, 6, 63, 0xF0]
    for i, (name, text) in enumerate(sorted(SEEDS.items())):
        write(name, text.encode("utf-8"), blocks[i % len(blocks)])
    for i, (name, text) in enumerate(sorted(SJIS_SEEDS.items())):
        write(name, text.encode("cp932"), blocks[(i + 1) % len(blocks)])
    for i, sample in enumerate(sorted(os.listdir(os.path.join(ROOT, "samples")))):
        with open(os.path.join(ROOT, "samples", sample), "rb") as f:
            write("sample_" + os.path.splitext(sample)[0].replace("-", "_"), f.read(), blocks[(i + 2) % len(blocks)])


if __name__ == "__main__":
    main()
