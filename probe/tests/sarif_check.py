#!/usr/bin/python3
"""sarif_check.py - quorvel-probe --lint --format sarif, held to what code scanning needs.

On lists of planted mistakes made here (in a temporary folder, never in the repository),
in UTF-8 and in code page 932, in both languages:
  - the document has the properties SARIF 2.1.0 and GitHub code scanning require: $schema,
    version, the driver's name, information URI and rules (each with its short and full
    description, help as text and markdown, help URI and default level), and results
    with their rule (by id and index), level, message, a location relative to the working
    folder (uriBaseId %SRCROOT%), a region and a fingerprint;
  - every diagnostic of --lint --json is there, with its rule, line, column and CRC, and
    no other;
  - the fingerprints stay the same when unrelated lines are added above the mistakes, and
    in the other language; a mistake written otherwise is another fingerprint.
Run by ctest: /usr/bin/python3 sarif_check.py PROBE
"""
import collections
import json
import os
import re
import subprocess
import sys
import tempfile

PROBE = os.path.abspath(sys.argv[1])
FAILURES = []


def fail(message):
    FAILURES.append(message)


ELEMENTS = ["TITLE", "PUBLISHER", "SOURCEROM", "IM2CRC", "IM1CRC", "LOCATION", "RELEASENUMBER", "SAVETYPE"]


def entry(crc, **values):
    fields = {"TITLE": "星の旅", "PUBLISHER": "灯台舎", "SOURCEROM": "パズル", "IM2CRC": "1,980円",
              "IM1CRC": "2005年3月5日", "LOCATION": "7", "RELEASENUMBER": "12", "SAVETYPE": "2005"}
    fields.update(values)
    lines = ["<GAME>", "  <ROMCRC>%s</ROMCRC>" % crc]
    for name in ELEMENTS:
        if fields.get(name) is not None:
            lines.append("  <%s>%s</%s>" % (name, fields[name], name))
    return lines + ["</GAME>"]


def planted():
    """Entries with mistakes the doctor names, two of them written alike (same code, CRC
    and line text: only their order tells them apart), among clean ones."""
    entries = [
        entry("0A1B2C3D"),
        entry("11111111", IM1CRC="1997/05/09"),
        entry("22222222", LOCATION="日本"),
        entry("33333333", SAVETYPE="1849"),
        entry("44444444", TITLE="Salt &amp;amp; Pepper"),
        entry("55555555", PUBLISHER=None),
        entry("6666666G"),
        entry("77777777", IM1CRC="2005年2月30日"),
        entry("88888888", RELEASENUMBER="(7)"),
        entry("0A1B2C3D", TITLE="二度目"),  # crc-duplicate
        entry("99999999", IM1CRC="1997/05/09", LOCATION="9 UK"),
        entry("99999999", IM1CRC="1997/05/09", LOCATION="9 UK"),  # the same again, a duplicate too
        entry("ABCDEF01", TITLE="Heart ♥ Beat"),
    ]
    return entries


def write_list(path, entries, encoding, above=()):
    declaration = '<?xml version="1.0" encoding="%s"?>' % ("UTF-8" if encoding == "utf-8" else "Shift_JIS")
    lines = [declaration, "<DATAFILE>"] + list(above)
    for e in entries:
        lines += e
    lines.append("</DATAFILE>")
    text = "\r\n".join(lines) + "\r\n"
    with open(path, "wb") as out:
        out.write(text.encode(encoding, errors="replace" if encoding != "utf-8" else "strict"))


def run(args, cwd):
    done = subprocess.run([PROBE] + args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 1:
        fail("%s: exit status %d, want 1: %s" % (" ".join(args), done.returncode, done.stderr.decode()))
    try:
        return json.loads(done.stdout.decode("utf-8"))
    except ValueError as error:
        fail("%s: not JSON (%s):\n%s" % (" ".join(args), error, done.stdout[:2000]))
        return None


def need(obj, path, kind=None):
    """The value at a dotted path, reported when missing or of another type."""
    value = obj
    for part in path.split("."):
        if isinstance(value, dict) and part in value:
            value = value[part]
        else:
            fail("missing %s" % path)
            return None
    if kind is not None and not isinstance(value, kind):
        fail("%s is %r, not %s" % (path, value, kind.__name__))
        return None
    return value


def check_document(sarif, where, uri):
    """The properties SARIF 2.1.0 and code scanning require; the results by rule."""
    if need(sarif, "version") != "2.1.0":
        fail("%s: version is not 2.1.0" % where)
    if not str(need(sarif, "$schema", str) or "").startswith("https://"):
        fail("%s: no $schema URI" % where)
    runs = need(sarif, "runs", list) or [{}]
    if len(runs) != 1:
        fail("%s: %d runs, want 1" % (where, len(runs)))
    run0 = runs[0]
    driver = need(run0, "tool.driver", dict) or {}
    if driver.get("name") != "quorvel-probe":
        fail("%s: driver name %r" % (where, driver.get("name")))
    if "informationUri" in driver and not re.match(r"^https?://", str(driver["informationUri"])):
        fail("%s: informationUri is no absolute URI" % where)
    rules = driver.get("rules") or []
    ids = [r.get("id") for r in rules]
    if len(set(ids)) != len(ids) or not ids:
        fail("%s: rule ids missing or repeated: %r" % (where, ids))
    for rule in rules:
        for path in ("shortDescription.text", "fullDescription.text", "help.text", "help.markdown"):
            if not need(rule, path, str):
                fail("%s: rule %s has an empty %s" % (where, rule.get("id"), path))
        if "helpUri" in rule and not re.match(r"^https?://", str(rule["helpUri"])):
            fail("%s: rule %s has no help URI" % (where, rule.get("id")))
        if need(rule, "defaultConfiguration.level") not in ("error", "warning"):
            fail("%s: rule %s has no default level" % (where, rule.get("id")))
        if "<GAME>" in rule["help"]["markdown"]:
            fail("%s: rule %s: markdown would take <GAME> for HTML" % (where, rule.get("id")))
    results = need(run0, "results", list) or []
    for result in results:
        rule_id = result.get("ruleId")
        index = result.get("ruleIndex")
        if not isinstance(index, int) or index >= len(rules) or rules[index]["id"] != rule_id:
            fail("%s: result %s has ruleIndex %r of another rule" % (where, rule_id, index))
            continue
        if result.get("level") != rules[index]["defaultConfiguration"]["level"]:
            fail("%s: result %s level %r" % (where, rule_id, result.get("level")))
        if not need(result, "message.text", str):
            fail("%s: result %s without a message" % (where, rule_id))
        locations = result.get("locations") or [{}]
        artifact = need(locations[0], "physicalLocation.artifactLocation", dict) or {}
        if artifact.get("uri") != uri or artifact.get("uriBaseId") != "%SRCROOT%":
            fail("%s: result %s at %r, want %r under %%SRCROOT%%" % (where, rule_id, artifact, uri))
        region = need(locations[0], "physicalLocation.region", dict) or {}
        if not (isinstance(region.get("startLine"), int) and region["startLine"] >= 1 and
                isinstance(region.get("startColumn"), int) and region["startColumn"] >= 1):
            fail("%s: result %s region %r" % (where, rule_id, region))
        if "endLine" in region and (region["endLine"], region.get("endColumn", 0)) < (region["startLine"], region["startColumn"]):
            fail("%s: result %s ends before it starts: %r" % (where, rule_id, region))
        prints = result.get("partialFingerprints") or {}
        if len(prints) != 1 or not all(re.match(r"^[0-9a-f]{16}$", v) for v in prints.values()):
            fail("%s: result %s fingerprints %r" % (where, rule_id, prints))
    fingerprints = [fingerprint(r) for r in results]
    if len(set(fingerprints)) != len(fingerprints):
        fail("%s: two results share a fingerprint" % where)
    return results


def fingerprint(result):
    return tuple(sorted((result.get("partialFingerprints") or {}).values()))


def key_of_result(result):
    region = result["locations"][0]["physicalLocation"]["region"]
    crc = result.get("properties", {}).get("crc")
    return (result["ruleId"], region["startLine"], region["startColumn"], crc)


def compare_with_json(results, lint, where):
    """Every diagnostic of --lint --json is a result, and no result is anything else."""
    want = collections.Counter((d["code"], d["line"], d["column"], d["crc"]) for d in lint["diagnostics"])
    got = collections.Counter(key_of_result(r) for r in results)
    if want != got:
        fail("%s: SARIF and --json differ:\nonly in --json %r\nonly in SARIF %r" % (where, want - got, got - want))
    messages = collections.Counter(d["message"] if d["crc"] == "-" else d["crc"] + ": " + d["message"]
                                   for d in lint["diagnostics"])
    if messages != collections.Counter(r["message"]["text"] for r in results):
        fail("%s: the messages differ from --json's" % where)
    if len(lint["diagnostics"]) < 12:
        fail("%s: only %d diagnostics for the planted mistakes" % (where, len(lint["diagnostics"])))


def prints_by_rule(results):
    return collections.Counter((r["ruleId"], r.get("properties", {}).get("crc"), fingerprint(r)) for r in results)


def main():
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "lists"))
        for encoding in ("utf-8", "cp932"):
            name = "lists/planted-%s.xml" % encoding
            path = os.path.join(work, name)
            write_list(path, planted(), encoding)
            baseline = {}
            for lang in ("en", "ja"):
                where = "%s (%s)" % (name, lang)
                sarif = run(["--lang", lang, "--lint", "--format", "sarif", name], work)
                lint = run(["--lang", lang, "--lint", "--json", name], work)
                if sarif is None or lint is None:
                    continue
                results = check_document(sarif, where, name)
                compare_with_json(results, lint, where)
                language = sarif["runs"][0].get("language")
                if language != ("ja-JP" if lang == "ja" else "en-US"):
                    fail("%s: run language %r" % (where, language))
                baseline[lang] = prints_by_rule(results)
                # The list named by an absolute path inside the working folder: the same URI.
                absolute = run(["--lang", lang, "--lint", "--format", "sarif", path], work)
                if absolute is not None:
                    check_document(absolute, where + " by its absolute path", name)
            if baseline.get("en") != baseline.get("ja"):
                fail("%s: the fingerprints change with the language" % name)
            # Unrelated lines above every mistake: a comment, blank lines, a clean entry.
            above = ["<!-- added above: nothing to do with the mistakes -->", "", ""] + entry("FEEDFACE", TITLE="新しい")
            write_list(path, planted(), encoding, above)
            moved = run(["--lint", "--format", "sarif", name], work)
            if moved is not None:
                results = check_document(moved, name + " with lines above", name)
                if prints_by_rule(results) != baseline.get("en"):
                    fail("%s: fingerprints changed when lines were added above:\n%r\n%r" %
                         (name, prints_by_rule(results), baseline.get("en")))
                lines = sorted(r["locations"][0]["physicalLocation"]["region"]["startLine"] for r in results)
                if not lines or lines[0] <= len(above):
                    fail("%s: the results did not move down with the lines above" % name)
            # A mistake written otherwise is another alert: its fingerprint is new.
            changed = planted()
            changed[1] = entry("11111111", IM1CRC="1997-05-09")
            write_list(path, changed, encoding)
            other = run(["--lint", "--format", "sarif", name], work)
            if other is not None:
                new = prints_by_rule(check_document(other, name + " changed", name))
                date_forms = lambda prints: {k for k in prints if k[0] == "date-form" and k[1] == "11111111"}
                if date_forms(new) == date_forms(baseline.get("en", {})) or not date_forms(new):
                    fail("%s: the fingerprint did not follow the faulty line's text" % name)
    if FAILURES:
        print("\n".join(FAILURES))
        sys.exit(1)
    print("SARIF as code scanning needs it, fingerprints stable")


if __name__ == "__main__":
    main()
