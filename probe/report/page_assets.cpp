// page_assets.cpp - the style and the script, fixed texts: everything that varies (the
// words in the page's language, the data) stands in the markup, so that the hashes in the
// policy stay the same whatever the list.
#include "report/page_assets.h"

#include "report/base64.h"
#include "report/sha256.h"

namespace quorvel::probe::report {
namespace {

constexpr char kStyle[] = R"css(
:root{--ink:#1d2430;--muted:#5b6472;--line:#d8dde5;--bg:#f6f7f9;--err:#b3261e;--errbg:#fde8e6;--warn:#8a5a00;--warnbg:#fff4d6;--ok:#1e6b35;--hit:#fff1a8}
*{box-sizing:border-box}
body{margin:0;font:14px/1.5 system-ui,"Segoe UI","Yu Gothic UI","Meiryo",sans-serif;color:var(--ink);background:var(--bg)}
header,main{max-width:1280px;margin:0 auto;padding:12px 20px}
header{background:#fff;border-bottom:1px solid var(--line)}
h1{font-size:20px;margin:4px 0 10px}
h2{font-size:17px;margin:22px 0 8px;border-bottom:2px solid var(--line);padding-bottom:3px}
h3{font-size:15px;margin:0 0 6px}
a{color:#1a5fb4}
dl.facts{display:grid;grid-template-columns:max-content 1fr;gap:2px 14px;margin:0 0 10px}
dl.facts dt{color:var(--muted)}
dl.facts dd{margin:0;overflow-wrap:anywhere}
.big{font-weight:600}
.err{color:var(--err)}.warn{color:var(--warn)}.ok{color:var(--ok)}
table{border-collapse:collapse;background:#fff}
th,td{border:1px solid var(--line);padding:3px 7px;text-align:left;vertical-align:top;overflow-wrap:anywhere}
th{background:#eef1f5;font-weight:600}
th button{all:unset;cursor:pointer}
th button::after{content:" \2195";color:var(--muted)}
th[aria-sort=ascending] button::after{content:" \2191"}
th[aria-sort=descending] button::after{content:" \2193"}
td.fail{background:var(--errbg);color:var(--err);font-weight:600}
.entry{background:#fff;border:1px solid var(--line);border-left:4px solid var(--warn);border-radius:4px;padding:10px 14px;margin:0 0 14px}
.entry.has-error{border-left-color:var(--err)}
.entry:target{outline:2px solid #1a5fb4}
.entry .back{float:right;font-size:13px}
ul.diagnostics{list-style:none;padding:0;margin:0 0 8px}
ul.diagnostics li{padding:3px 0}
ul.diagnostics li:target{background:var(--hit)}
.sev{display:inline-block;min-width:4.5em;font-weight:600}
.sev.error{color:var(--err)}.sev.warning{color:var(--warn)}
code,pre,.mono{font-family:ui-monospace,"Cascadia Mono","MS Gothic",Consolas,monospace;font-size:13px}
pre{margin:4px 0 8px;padding:6px 0;background:#fafbfc;border:1px solid var(--line);overflow-x:auto;white-space:pre}
pre .l{display:block;padding:0 10px 0 0}
pre .n{display:inline-block;min-width:4.5em;padding-right:10px;text-align:right;color:var(--muted);user-select:none}
pre .l.hit{background:var(--hit)}
pre mark{background:#ffd24d;border-bottom:2px solid var(--err)}
pre .l.del{background:#ffebe9}pre .l.ins{background:#e6ffec}
.change{display:grid;grid-template-columns:1fr 1fr;gap:8px}
.change>div{min-width:0}
.change h4,.host h4,.src h4{margin:6px 0 0;font-size:13px;color:var(--muted);font-weight:600}
.host table{font-size:13px}
.controls{display:flex;flex-wrap:wrap;gap:8px 16px;align-items:center;margin:0 0 8px}
.controls input{min-width:22em;padding:4px 6px}
.save{margin:8px 0}
.save button{font:inherit;padding:5px 12px;cursor:pointer}
#entry-table{width:100%;font-size:13px}
#entry-table tr.error td:first-child{box-shadow:inset 4px 0 var(--err)}
#entry-table tr.warning td:first-child{box-shadow:inset 4px 0 var(--warn)}
.note{color:var(--muted)}
dl.codes dt{font-weight:600;margin-top:6px}
dl.codes dt:target{background:var(--hit)}
dl.codes dd{margin:0 0 0 1.5em}
@media print{
 body{background:#fff;font-size:11px}
 .controls,.save,.back,th button::after{display:none}
 .entry{break-inside:avoid;border:1px solid #999;border-left-width:4px}
 pre{white-space:pre-wrap}
 a{color:inherit;text-decoration:none}
}
)css";

constexpr char kScript[] = R"js(
'use strict';
(function () {
  const table = document.getElementById('entry-table');
  const search = document.querySelector('[data-role="search"]');
  const filter = document.querySelector('[data-role="filter"]');
  const shown = document.querySelector('[data-role="shown"]');
  const rows = table ? Array.from(table.tBodies[0].rows) : [];
  // Each row's searchable text once: its CRC, title and maker.
  const keys = rows.map(function (row) {
    return [row.cells[0], row.cells[1], row.cells[2]].map(function (cell) {
      return cell.textContent;
    }).join('\n').toLowerCase();
  });
  function matches(row, choice) {
    if (choice === 'all') return true;
    if (choice === 'error' || choice === 'warning' || choice === 'clean') {
      return row.dataset.severity === choice || (choice === 'warning' && row.dataset.warnings === 'yes');
    }
    return (' ' + (row.dataset.codes || '') + ' ').indexOf(' ' + choice.slice(5) + ' ') >= 0;
  }
  function apply() {
    const query = search ? search.value.trim().toLowerCase() : '';
    const choice = filter ? filter.value : 'all';
    let count = 0;
    rows.forEach(function (row, i) {
      const visible = (query === '' || keys[i].indexOf(query) >= 0) && matches(row, choice);
      row.hidden = !visible;
      if (visible) count++;
    });
    if (shown) {
      shown.textContent = shown.dataset.template.replace('{0}', String(count)).replace('{1}', String(rows.length));
    }
  }
  if (search) search.addEventListener('input', apply);
  if (filter) filter.addEventListener('change', apply);
  // Sorting: numbers as numbers (ImgNum, Year), a failing cell after every value.
  if (table) {
    const heads = Array.from(table.tHead.rows[0].cells);
    heads.forEach(function (head, column) {
      const button = head.querySelector('button');
      if (!button) return;
      button.addEventListener('click', function () {
        const ascending = head.getAttribute('aria-sort') !== 'ascending';
        heads.forEach(function (h) { h.removeAttribute('aria-sort'); });
        head.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
        const numeric = head.dataset.numeric === 'yes';
        const order = rows.map(function (row, i) { return i; });
        function value(i) {
          const cell = rows[i].cells[column];
          return { fails: cell.classList.contains('fail'), text: cell.dataset.value !== undefined ? cell.dataset.value : cell.textContent };
        }
        const values = order.map(value);
        order.sort(function (a, b) {
          const x = values[a], y = values[b];
          let c = 0;
          if (x.fails !== y.fails) c = x.fails ? 1 : -1;
          else if (numeric && !x.fails) c = Number(x.text) - Number(y.text);
          else c = x.text < y.text ? -1 : x.text > y.text ? 1 : 0;
          if (c === 0) c = a - b;
          return ascending || x.fails !== y.fails ? c : -c;
        });
        const body = table.tBodies[0];
        order.forEach(function (i) { body.appendChild(rows[i]); });
      });
    });
  }
  // The corrected list: the exact bytes --fix writes, embedded as base64.
  const data = document.getElementById('fixed-list');
  function fixedListBytes() {
    if (!data) return null;
    const text = atob(data.textContent.replace(/\s+/g, ''));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  window.quorvelFixedList = fixedListBytes;
  const save = document.querySelector('[data-role="fixed-list"]');
  if (save && data) {
    save.addEventListener('click', function () {
      const blob = new Blob([fixedListBytes()], { type: 'application/octet-stream' });
      const url = URL.createObjectURL(blob);
      const link = document.createElement('a');
      link.href = url;
      link.download = data.dataset.name || 'fixed.xml';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    });
  }
  apply();
})();
)js";

std::string Source(const char *text) { return text; }

std::string HashSource(const std::string &text) {
  const auto digest = Sha256(text);
  return "'sha256-" + Base64(std::string_view(reinterpret_cast<const char *>(digest.data()), digest.size())) + "'";
}

}  // namespace

const std::string &PageStyle() {
  static const std::string style = Source(kStyle);
  return style;
}

const std::string &PageScript() {
  static const std::string script = Source(kScript);
  return script;
}

const std::string &ContentSecurityPolicy() {
  static const std::string policy = "default-src 'none'; script-src " + HashSource(PageScript()) +
                                    "; style-src " + HashSource(PageStyle()) +
                                    "; base-uri 'none'; form-action 'none'";
  return policy;
}

}  // namespace quorvel::probe::report
