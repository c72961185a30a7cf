#!/usr/bin/env python3
# make_corpus.py - writes the seed inputs of the differential fuzzer into corpus/seeds.
#
# Raw-mode seeds are small made-up game lists with the CRC asked about; structured-mode
# seeds are fixed byte patterns that the list builder turns into lists. Input layout:
# mode byte (odd: raw), crcKind selector, outSize selector, then for raw mode a length
# byte and the CRC, then the list text.
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "seeds")

UTF8 = '<?xml version="1.0" encoding="UTF-8"?>\n'
SJIS = '<?xml version="1.0" encoding="Shift_JIS"?>\n'


def game(crc, fields, marker="<GAME>"):
    body = "".join(f"  <{k}>{v}</{k}>\n" for k, v in fields)
    return f"{marker}\n  <ROMCRC>{crc}</ROMCRC>\n{body}</GAME>\n"


def raw(name, list_text, crc, crc_kind=0, size_sel=11, encoding="utf-8"):
    data = bytes([1, crc_kind, size_sel, len(crc)]) + crc.encode() + list_text.encode(encoding)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


FULL = [("TITLE", "Star Courier &amp; Co"), ("PUBLISHER", "Harbor Soft"),
        ("SOURCEROM", "Action"), ("IM2CRC", "1,980円"), ("IM1CRC", "2005年3月5日"),
        ("LOCATION", "7"), ("RELEASENUMBER", "0123"), ("SAVETYPE", "1999")]


def main():
    os.makedirs(OUT, exist_ok=True)
    # outSize selectors index the table in differential_fuzz.cpp; 200 + n is outSize n.
    raw("utf8_full_entry", UTF8 + "<DATAFILE>\n" + game("0A1B2C3D", FULL) + "</DATAFILE>\n", "a1b2c3d", 0, 11)
    raw("sjis_full_entry", SJIS + game("00001234", FULL), "1234", 0, 12, "cp932")
    raw("size_query", UTF8 + game("DEADBEEF", FULL), "DEADBEEF", 0, 0)
    raw("cut_on_lead_byte", SJIS + game("DEADBEEF", [("TITLE", "日本語のゲーム")]), "DEADBEEF", 0, 205, "cp932")
    raw("negative_out_size", UTF8 + game("DEADBEEF", FULL), "DEADBEEF", 0, 16)
    raw("crc_kind_1", UTF8 + game("00AB", [("TITLE", "Short")]), "ab", 2, 11)
    raw("crc_kind_other", UTF8 + game("ABCD", [("TITLE", "Plain")]), "ABCD", 3, 11)
    raw("padded_beats_plain", UTF8 + game("1234", [("TITLE", "plain")]) + game("00001234", [("TITLE", "padded")]), "1234", 0, 11)
    raw("field_in_next_entry", UTF8 + game("11111111", [("PUBLISHER", "A")]) + game("22222222", [("TITLE", "B")]), "11111111", 0, 11)
    raw("no_entry_marker", UTF8 + "<ROMCRC>11111111</ROMCRC><TITLE>x</TITLE>", "11111111", 0, 11)
    raw("entities", UTF8 + game("11111111", [("TITLE", "&amp;lt; &amp;amp; &lt;&gt;&quot;&apos; &#65; &")]), "11111111", 0, 11)
    raw("malformed_utf8", UTF8 + "<GAME><ROMCRC>11111111</ROMCRC><TITLE>", "11111111", 0, 11)
    with open(os.path.join(OUT, "malformed_utf8"), "ab") as f:
        f.write(b"\xe0\x80\x80 \xc0\xaf \xed\xa0\x80 \xf0\x41 \xff</TITLE></GAME>\xf0")
    raw("dates", SJIS + game("1", [("IM1CRC", "2001年1月1日")]) + game("2", [("IM1CRC", "平成17年3月5日")])
        + game("3", [("IM1CRC", "2005年3月上旬")]) + game("4", [("IM1CRC", "3月5日")]), "4", 99, 11, "cp932")
    raw("price_only_yen", SJIS + game("5", [("IM2CRC", ",円,,円")]), "5", 99, 11, "cp932")
    raw("country_edges", SJIS + game("6", [("LOCATION", "  +0025 Brazil")]), "6", 99, 11)
    raw("year_edges", SJIS + game("7", [("SAVETYPE", "2061"), ("RELEASENUMBER", "-5")]), "7", 99, 11)
    raw("lower_case_markup", '<?xml encoding="utf-8"?><game><romcrc>beef</romcrc><title>Low</title>', "BEEF", 3, 11)
    raw("long_value", UTF8 + game("12345678", [("IM2CRC", "9" * 300), ("TITLE", "x" * 300)]), "12345678", 0, 15)
    raw("empty", "", "", 0, 11)
    for i, pattern in enumerate([b"\x00" * 64, bytes(range(256)), b"\x02\x05" * 80, b"\x10\x33\x07" * 90]):
        with open(os.path.join(OUT, f"structured_{i}"), "wb") as f:
            f.write(pattern)


if __name__ == "__main__":
    main()
