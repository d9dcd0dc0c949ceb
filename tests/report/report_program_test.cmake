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
