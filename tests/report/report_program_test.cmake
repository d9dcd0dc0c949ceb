# The report program on a small log pair, as an operator runs it: on Linux directly, in the
# Windows build through Wine (EMULATOR). The pair has a CP932 header as Windows writes it, a BIN
# log stamped one second after the RAW log, an answer that looks like a stamp, 00 0A FF in a
# command and an answer, and a command without an answer. Then the refusals: a folder, a log
# without its partner, a file that is no log; each exits with 2, names the file on standard
# error and leaves no page.
#   cmake -DREPORT=EXE [-DEMULATOR=WINE] -DLOGS=DIR -DWORK=DIR -P report_program_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${LOGS}/RAW_20240301140509.csv ${LOGS}/BIN_20240301140510.csv DESTINATION ${WORK})
set(failures 0)

# run(ARGS...): the report in WORK; sets status, out and err.
function(run)
  execute_process(COMMAND ${EMULATOR} ${REPORT} ${ARGN} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 60)
  set(status ${code} PARENT_SCOPE)
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()

# expect(WHAT CONDITION...): CONDITION as if() takes it.
function(expect what)
  if(${ARGN})
    message(STATUS "ok   ${what}")
  else()
    message(SEND_ERROR "FAIL ${what}")
  endif()
endfunction()

run(RAW_20240301140509.csv --json summary.json --csv commands.csv)
expect("the pair gives a page (status ${status}: ${err})" status EQUAL 0)
expect("the page beside the logs" EXISTS ${WORK}/20240301140509.report.html)
file(READ ${WORK}/summary.json summary)
foreach(field "\"commands\": 3," "\"bytes_received\": 22," "\"answer_windows\": 3,"
              "\"empty_answers\": 1," "\"header\": \"#ログ\"," "\"still_open\": false,"
              "\"hex\": \"31 2E 30 30 30 30 30 30 2C 31 34 3A 30 35 3A 31 31 2C\"")
  string(FIND "${summary}" "${field}" at)
  expect("summary holds ${field}" NOT at EQUAL -1)
endforeach()
string(REGEX MATCHALL "\"[a-z_]+\": {\"count\": 0," clean "${summary}")
list(LENGTH clean clean_kinds)
expect("no integrity finding of any of the 7 kinds (${clean_kinds} clean)" clean_kinds EQUAL 7)
file(STRINGS ${WORK}/commands.csv rows)
list(LENGTH rows row_count)
expect("a CSV row per command, under its header (${row_count} rows)" row_count EQUAL 4)

# Opened from the BIN log, the same page.
file(REMOVE ${WORK}/20240301140509.report.html)
run(BIN_20240301140510.csv)
expect("the BIN log finds its RAW log (status ${status}: ${err})" status EQUAL 0)
expect("... and writes the same page" EXISTS ${WORK}/20240301140509.report.html)
file(REMOVE ${WORK}/20240301140509.report.html)

# Standard output: the page, the JSON or the CSV, one of them at a time.
run(RAW_20240301140509.csv -o -)
string(FIND "${out}" "<!DOCTYPE html>" page_at)
expect("-o - writes the page to standard output (status ${status})" status EQUAL 0 AND page_at EQUAL 0)
expect("... and no file named -" NOT EXISTS ${WORK}/-)
run(RAW_20240301140509.csv --json - -o page.html)
string(FIND "${out}" "\"commands\": 3," json_at)
expect("--json - writes the JSON to standard output" status EQUAL 0 AND NOT json_at EQUAL -1)
run(RAW_20240301140509.csv --csv - -o page.html)
string(FIND "${out}" "index,connection," csv_at)
expect("--csv - writes the CSV to standard output" status EQUAL 0 AND csv_at EQUAL 0)
run(RAW_20240301140509.csv --csv - --json -)
expect("two outputs to standard output are refused (${status})" status EQUAL 2)
file(REMOVE ${WORK}/page.html)

# Two plain logs, in either order, told apart by what they hold.
foreach(order "RAW_20240301140509.csv;BIN_20240301140510.csv" "BIN_20240301140510.csv;RAW_20240301140509.csv")
  run(${order} --json pair.json -o pair.html)
  file(READ ${WORK}/pair.json pair_summary)
  string(FIND "${pair_summary}" "\"raw_file\": \"RAW_20240301140509.csv\"" raw_named)
  expect("two logs as ${order} (status ${status}: ${err})" status EQUAL 0 AND NOT raw_named EQUAL -1)
  file(REMOVE ${WORK}/pair.json ${WORK}/pair.html)
endforeach()
run(RAW_20240301140509.csv RAW_20240301140509.csv)
expect("two RAW logs are refused (${status}: ${err})" status EQUAL 2)

# A command list with expectation lines: the first answer met, the second (to FF 0A) wrong in its fourth
# byte, the third missing. A list that cannot be read is refused naming the file and the line.
file(WRITE ${WORK}/answers.txt "31,32,33\r\n#> 31,*\r\nFF,0A\r\n#> 00,FF,0D,0B\r\n41\r\n#> 4F\r\n")
run(RAW_20240301140509.csv --expect answers.txt --json expected.json -o expected.html)
expect("--expect judges the answers (status ${status}: ${err})" status EQUAL 0)
file(READ ${WORK}/expected.json expected_summary)
foreach(field "\"checked\": 3, \"met\": 1, \"not_met\": 2, \"wrong_bytes\": 1, \"missing\": 1,"
              "{\"record\": 2, \"csv_row\": 3, \"clock\": \"14:05:11\""
              "\"received_hex\": \"00 FF 0D 0A\", \"received_bytes\": 4, \"first_difference\": 3}")
  string(FIND "${expected_summary}" "${field}" at)
  expect("expected answers hold ${field}" NOT at EQUAL -1)
endforeach()
file(WRITE ${WORK}/bad_answers.txt "31\r\n#> 4F,zz\r\n")
foreach(bad bad_answers.txt no_answers.txt)
  run(RAW_20240301140509.csv --expect ${bad} -o refused.html)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines line_count)
  string(FIND "${err}" "${bad}" named)
  expect("--expect ${bad}: status 2, one line naming it (${status}: ${err})"
         status EQUAL 2 AND line_count EQUAL 1 AND NOT named EQUAL -1)
endforeach()
run(RAW_20240301140509.csv --expect bad_answers.txt -o refused.html)
string(FIND "${err}" "bad_answers.txt: 2行目: " line_named)
expect("... and the line of the list (${err})" NOT line_named EQUAL -1)
expect("... and no page" NOT EXISTS ${WORK}/refused.html)
file(REMOVE ${WORK}/expected.json ${WORK}/expected.html)

file(MAKE_DIRECTORY ${WORK}/RAW_20240301150000.csv)
file(WRITE ${WORK}/RAW_20240301160000.csv "#\r\n1.000000,16:00:01,CMD,1")
file(WRITE ${WORK}/RAW_20240301170000.csv "no log at all")
file(WRITE ${WORK}/BIN_20240301170000.csv "")
foreach(bad RAW_20240301150000.csv RAW_20240301160000.csv RAW_20240301170000.csv nothing.csv)
  run(${bad})
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines line_count)
  string(FIND "${err}" "${bad}" named)
  expect("${bad}: status 2 (${status})" status EQUAL 2)
  expect("${bad}: one line naming it (${err})" line_count EQUAL 1 AND NOT named EQUAL -1)
endforeach()
file(GLOB pages ${WORK}/*.html ${WORK}/*.part*)
expect("no page and no temporary file left by the refusals (${pages})" NOT pages)
