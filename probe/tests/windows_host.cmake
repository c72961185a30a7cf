# windows_host.cmake - the Windows probe as a Windows user meets it, under Wine: messages
# in the user's language (Wine's locale) or the one --lang names; a warning, once, where
# the ANSI code page is not 932; a failed write; and in a terminal's console, which the
# probe has to itself under Wine, no wait for a key.
# cmake -DPROBE=... -DEMULATOR=... -DSAMPLES=... -DSCRATCH=... -P windows_host.cmake
set(failures "")
set(list ${SAMPLES}/games-utf8.xml)
set(other_locale QUORVEL_WINE_LOCALE=en_US.UTF-8)

# run(NAME [ENV VAR=VALUE...] ARGS ...): the probe's status, output and errors in
# NAME_status, NAME_out and NAME_err.
function(run name)
  cmake_parse_arguments(PARSE_ARGV 1 run "" "OUTPUT_FILE" "ENV;ARGS")
  set(output_args OUTPUT_VARIABLE out)
  if(run_OUTPUT_FILE)
    set(output_args OUTPUT_FILE ${run_OUTPUT_FILE})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${run_ENV} ${EMULATOR} ${PROBE} ${run_ARGS}
                  ${output_args} ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
  set(${name}_status "${status}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect name status err_regex)
  if(NOT "${${name}_status}" STREQUAL "${status}")
    set(failures "${failures}${name}: exit ${${name}_status}, want ${status}: ${${name}_err}\n" PARENT_SCOPE)
  elseif(NOT "${${name}_err}" MATCHES "${err_regex}")
    set(failures "${failures}${name}: standard error does not match ${err_regex}:\n${${name}_err}\n" PARENT_SCOPE)
  endif()
endfunction()

# The user's language: Japanese where Wine's locale is, English elsewhere; --lang wins.
run(ja_error ARGS --frobnicate ${list})
expect(ja_error 2 "^quorvel-probe: 不明なオプションです: --frobnicate\n使い方は ")
run(en_error ENV ${other_locale} ARGS --frobnicate ${list})
expect(en_error 2 "^quorvel-probe: unknown option --frobnicate\nTry ")
run(lang_en ENV ARGS --frobnicate --lang en ${list})
expect(lang_en 2 "^quorvel-probe: unknown option --frobnicate\n")

# Code page 932: no warning, the summary in Japanese.
run(cp932 ARGS --csv ${list})
expect(cp932 0 "^17 件、呼び出し 234 回、所要時間 [0-9.]+ ms\n$")

# Another code page: the warning, once, before anything else; and the table shows what a
# host there would show.
run(cp1252 ENV ${other_locale} ARGS --csv ${list})
expect(cp1252 0 "^quorvel-probe: warning: this Windows runs programs that are not Unicode in code page 1252, not in 932 \\(Japanese\\)\\. [^\n]* under Wine, run with LC_ALL=ja_JP\\.UTF-8\\.\n17 entries, 234 calls, whole fill [0-9.]+ ms\n$")
if(NOT cp1252_out MATCHES "\n3F1A0C27,\\?+,\\?+,\\?+,\"4,800\\?\",NoValue,")
  string(APPEND failures "cp1252: not what a host there shows:\n${cp1252_out}\n")
endif()
run(cp1252_ja ENV ${other_locale} ARGS --lang ja --csv ${list})
expect(cp1252_ja 0 "^quorvel-probe: 警告: この Windows では非 Unicode プログラムのコードページが 932 \\(日本語\\) ではなく 1252 です。[^\n]*\n17 件、")
# Without a plug-in, nothing to warn of.
run(cp1252_help ENV ${other_locale} ARGS --help)
expect(cp1252_help 0 "^$")

# A write that fails: its own status and the reason.
run(full OUTPUT_FILE /dev/full ARGS ${list})
expect(full 4 "^quorvel-probe: 出力を書き込めませんでした: デバイスに空き領域がありません\n$")

# Names that code page 932 lacks a character of (é), beside Japanese and spaces: the
# probe takes its command line in UTF-16 and opens files and loads its plug-in by their
# UTF-16 names, so it finds the list, the plug-in beside itself, and names both rightly.
set(odd "${SCRATCH}/Outils é ツール")
file(REMOVE_RECURSE "${odd}")
file(MAKE_DIRECTORY "${odd}")
get_filename_component(probe_dir "${PROBE}" DIRECTORY)
get_filename_component(probe_name "${PROBE}" NAME)
file(COPY "${PROBE}" "${probe_dir}/Quorvel.dll" DESTINATION "${odd}")
configure_file("${list}" "${odd}/Pokémon リスト.xml" COPYONLY)
set(shipped_probe "${PROBE}")
set(PROBE "${odd}/${probe_name}")
run(odd_fill ARGS --csv "${odd}/Pokémon リスト.xml")
expect(odd_fill 0 "^17 件、呼び出し 234 回")
run(odd_lint ARGS --lint --lang en "${odd}/Pokémon リスト.xml")
expect(odd_lint 1 "Outils é ツール/Pokémon リスト\\.xml: [0-9]+ errors, [0-9]+ warnings in 17 entries\n$")
run(odd_missing ARGS --lang en "${odd}/ないé.xml")
expect(odd_missing 3 "^quorvel-probe: cannot open [^\n]*Outils é ツール/ないé\\.xml: ")
run(odd_plugin ARGS --csv --plugin "${odd}/Quorvel.dll" "${odd}/Pokémon リスト.xml")
expect(odd_plugin 0 "^17 件、")
set(PROBE "${shipped_probe}")

# The tag-jump lines (--format msvc) through a pipe, as Sakura Editor and NppExec read
# them: in the console's code page, 932 here (年 as 94 4E), the list named as given; the
# compiler-style lines stay UTF-8 (年 as E5 B9 B4).
string(HEX "年" year_utf8)
run(msvc ARGS --lint --format msvc ${list})
string(HEX "${msvc_out}" msvc_hex)
if(NOT msvc_status EQUAL 1 OR NOT msvc_out MATCHES "^[^\n]*games-utf8\\.xml\\(48,11\\): error date-form: A0B1C2D3: IM1CRC ")
  string(APPEND failures "msvc: exit ${msvc_status}, not the tag-jump form:\n${msvc_out}\n")
elseif(NOT msvc_hex MATCHES "944e" OR msvc_hex MATCHES "${year_utf8}")
  string(APPEND failures "msvc: not in code page 932: ${msvc_hex}\n")
endif()
run(gcc ARGS --lint ${list})
string(HEX "${gcc_out}" gcc_hex)
if(NOT gcc_hex MATCHES "${year_utf8}")
  string(APPEND failures "gcc: not in UTF-8:\n${gcc_out}\n")
endif()

# A terminal under Wine gives the probe a console of its own, as Explorer does on Windows,
# but the terminal stays open: the table is shown and nothing waits for a key.
find_program(SCRIPT script)
if(SCRIPT)
  string(REPLACE ";" " " command "${EMULATOR} ${PROBE} ${list}")
  execute_process(COMMAND ${SCRIPT} -qec "${command}" /dev/null INPUT_FILE /dev/null
                  OUTPUT_VARIABLE terminal RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0 OR NOT terminal MATCHES "17 件、呼び出し 234 回")
    string(APPEND failures "terminal: exit ${status}:\n${terminal}\n")
  elseif(terminal MATCHES "何かキーを押すと閉じます")
    string(APPEND failures "terminal: the probe waited for a key in a terminal:\n${terminal}\n")
  endif()
else()
  message(STATUS "no script(1) here: the terminal's console is not tried")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the Windows probe's language, code page warning, failed write and console as expected")
