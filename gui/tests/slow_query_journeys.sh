# Database statements that never end, on the real display of slow_script_test.sh (sourced
# there inside the X session, after its own journeys; uses its helpers questions, asked,
# pressNewest, stopByReturn, tickedOnAfterStops, programWindow, altF4 and fileExit):
#  - the browser (and the page editor, for the SQLite page) opens a page whose timer chain,
#    at its third tick, runs an endless query in a timeout of its own, once through a SQLite
#    object and once through an ODBC object (the SQLite ODBC driver, registered in a private
#    odbcinst.ini): the slow-script question (脚本运行时间过长)
#    comes up, Return stops the query, the chain ticks on; the debug log tells the stop of
#    the script and the reason the statement failed; Alt+F4 (File, Exit in the editor) then
#    ends the program;
#  - a page whose worker thread runs an endless query goes on ticking meanwhile and ends the
#    browser with $$main->exit() five ticks after the worker began it: the browser ends;
#  - the script tool's "Test YUB Script" of a typed endless query is asked about, stopped by
#    Return, and the typed text is kept: Test runs it again and is stopped the same way.
#   queryJourneys <yubBrowser> <yubSCADA_Tool> <yubScriptTool>   (the work folder is $work)

# The SQL of every journey: a count without end.
endlessSql='WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c'

# writeQueryPage FILE OPENER: a page whose chain ticks (T at each, B at the first, A at the
# sixth) and at its third tick runs the endless query (S) on the object OPENER makes.
writeQueryPage() {
  qlog="Z:$work/query-probe.log"
  printf '%s\r\n' \
    '$n = 0;' \
    "\$spin = \"appendTextFile('$qlog', 'S'); \$d = $2; \$r = newArray(); \$d->query('$endlessSql', \$r);\";" \
    "\$tick = \"\$n = \$n + 1; appendTextFile('$qlog', 'T'); if (\$n == 1) { appendTextFile('$qlog', 'B'); } if (\$n == 6) { appendTextFile('$qlog', 'A'); } if (\$n == 3) { \$\$scadaWnd->setTimeout(0, \$spin); } \$\$scadaWnd->setTimeout(50, \$tick);\";" \
    '$$scadaWnd->setTimeout(50, $tick);' \
    '#begin design scada' '<LDL>' '%	$$I' '[type]	brick_combination' '</LDL>' \
    '#end design scada' >"$work/run/$1"
}

queryJourneys() {
  qbrowser=$1 qeditor=$2 qtool=$3
  qprobe=$work/query-probe.log
  qmarks() { tr -cd "$1" 2>/dev/null <"$qprobe" | wc -c; }
  # The ODBC object finds the SQLite ODBC driver under the name the pages use.
  driver=
  for candidate in /usr/lib/*/odbc/libsqlite3odbc.so /usr/lib/odbc/libsqlite3odbc.so; do
    [ -e "$candidate" ] && driver=$candidate
  done
  [ -n "$driver" ] || fail "the SQLite ODBC driver is missing (./yub installs libsqliteodbc)"
  mkdir -p "$work/odbc"
  printf '[SQLite3]\nDriver=%s\n' "$driver" >"$work/odbc/odbcinst.ini"
  export ODBCSYSINI="$work/odbc"

  writeQueryPage sqlite-query.sca "Util::newSQLite3Obj(':memory:')"
  writeQueryPage odbc-query.sca "Util::newOdbcObj('DRIVER=SQLite3;Database=:memory:')"

  # queryPage NAME PROGRAM PAGE-ARGUMENT PAGE KIND LEAVE: the program shows the page; every
  # copy of it (the editor shows two: its design and preview tabs) runs its query, which is
  # asked about and stopped by Return (pressed again each second while a question stays: a
  # box just mapped may not take keys yet), and ticks on; LEAVE (altF4 or fileExit of
  # slow_script_test.sh) then ends the program. One stop line and one reason line for each.
  queryPage() {
    name=$1 program=$2 argument=$3 page=$4 kind=$5 leave=$6
    rm -f "$qprobe" "$work/debug-$name-$page.log"
    (cd "$work/run" && exec env YUB_DEBUG_LOG=$work/debug-$name-$page.log "$program" "$argument" \
      >"$work/out-$name-$page" 2>"$work/stderr-$name-$page") &
    pid=$!
    querying() { [ "$(qmarks S)" -ge 1 ]; }
    waitFor querying || { kill "$pid"; fail "$name: $page: the page never began its query"; }
    waitFor asked || { kill "$pid"; fail "$name: $page: no question came up"; }
    polls=0
    waitFor tickedOnAfterStops qmarks || {
      kill "$pid"
      fail "$name: $page: not every copy of the page ticked on after its query was stopped" \
        "($(questions | wc -l) questions open; marks: $(tr -cd BSA <"$qprobe"))"
    }
    waitFor programWindow "$name" || { kill "$pid"; fail "$name: $page: its window is not shown"; }
    xdotool windowfocus --sync "$window"
    $leave
    waitFor ended "$pid" || { kill "$pid"; fail "$name: $page: $leave did not end the program"; }
    debugLog=$work/debug-$name-$page.log
    queries=$(qmarks S)
    [ "$(grep -c "^YUB Script Err-- stopped by the user: .*$page" "$debugLog")" -eq "$queries" ] ||
      fail "$name: $page: not one stop line naming the page for each of the $queries queries: $(cat "$debugLog")"
    [ "$(grep -c "^DS: $kind query: the statement was stopped before it ended" "$debugLog")" -eq "$queries" ] ||
      fail "$name: $page: not one line telling why each query failed: $(cat "$debugLog")"
    echo "$name: $page: $queries queries stopped, ticked on, ended"
  }
  queryPage yubBrowser "$qbrowser" sqlite-query.sca sqlite-query.sca SQLite3 altF4
  queryPage yubBrowser "$qbrowser" odbc-query.sca odbc-query.sca ODBC altF4
  queryPage yubSCADA_Tool "$qeditor" "$work/run/sqlite-query.sca" sqlite-query.sca SQLite3 fileExit

  # A worker's endless query: the page ticks on meanwhile (X: five ticks after the worker
  # began its query) and then ends the browser, whose end stops the worker's query.
  qlog="Z:$qprobe"
  printf '%s\r\n' \
    '$n = 0; $m = 0;' \
    "\$job = \"\$\$main->set('queryBegun', 1); \$d = Util::newSQLite3Obj(':memory:'); \$r = newArray(); \$d->query('$endlessSql', \$r);\";" \
    "\$tick = \"\$n = \$n + 1; appendTextFile('$qlog', 'T'); if (\$n == 1) { \$\$scadaWnd->asynRunScript(\$job); } if (\$\$main->get('queryBegun') == 1) { \$m = \$m + 1; } if (\$m == 5) { appendTextFile('$qlog', 'X'); \$\$main->exit(); } \$\$scadaWnd->setTimeout(50, \$tick);\";" \
    '$$scadaWnd->setTimeout(50, $tick);' \
    '#begin design scada' '<LDL>' '%	$$I' '[type]	brick_combination' '</LDL>' \
    '#end design scada' >"$work/run/worker-query.sca"
  rm -f "$qprobe" "$work/debug-worker-query.log"
  (cd "$work/run" && exec env YUB_DEBUG_LOG=$work/debug-worker-query.log "$qbrowser" worker-query.sca \
    >"$work/out-worker-query" 2>"$work/stderr-worker-query") &
  pid=$!
  exiting() { [ "$(qmarks X)" -ge 1 ]; }
  waitFor exiting || { kill "$pid"; fail "worker-query.sca: the page stopped ticking while its worker queried"; }
  waitFor ended "$pid" || { kill "$pid"; fail "worker-query.sca: \$\$main->exit() did not end the browser"; }
  grep -q "^DS: SQLite3 query: the statement was stopped before it ended" "$work/debug-worker-query.log" ||
    fail "worker-query.sca: the browser's end did not stop the worker's query: $(cat "$work/debug-worker-query.log")"
  ! grep -q "abandoned" "$work/debug-worker-query.log" ||
    fail "worker-query.sca: the worker had to be abandoned: $(cat "$work/debug-worker-query.log")"
  echo "yubBrowser: worker-query.sca: ticked on while its worker queried, then ended"

  # The script tool: a typed endless query, run twice by "Test YUB Script".
  shot=$work/query-tool-shot.png
  rm -f "$shot" "$shot.txt"
  (cd "$work/run" && exec env YUB_SCREENSHOT="$shot" "$qtool" 2>"$work/stderr-query-tool") &
  pid=$!
  window=$(timeout 180 xdotool search --sync --onlyvisible --name "^yubScriptTool\$" | head -n 1)
  [ -n "$window" ] || { kill "$pid"; fail "the script tool's window was never mapped (query)"; }
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 570 100 click 1
  xdotool key ctrl+a
  querySql="<% print \"before\"; \$d = Util::newSQLite3Obj(\":memory:\"); \$r = newArray(); \$d->query(\"$endlessSql\", \$r); %>"
  typeText "$querySql"
  typedText "$querySql" "the endless query script"
  stoppedShown() { grep -q "YUB Script Err-- stopped by the user: .*line 1" "$shot.txt" 2>/dev/null; }
  for run in 1 2; do
    rm -f "$shot.txt"
    xdotool mousemove --window "$window" 323 33 click 1
    stopByReturn "script tool, query run $run" || { kill "$pid"; exit 1; }
    waitFor stoppedShown ||
      { kill "$pid"; fail "script tool, query run $run: the pane does not tell the stop: $(cat "$shot.txt" 2>/dev/null)"; }
    grep -q "^before" "$shot.txt" || { kill "$pid"; fail "the pane lost what the query script printed"; }
  done
  xdotool key Escape
  toolAsked() { ended "$pid" || [ "$(xdotool search --onlyvisible --name "^yubScriptTool\$" | wc -l)" -ge 2 ]; }
  waitFor toolAsked
  if ! ended "$pid"; then
    focusDialog "$window" --name "^yubScriptTool\$"
    xdotool key n
  fi
  waitFor ended "$pid" || { kill "$pid"; fail "Escape did not end the script tool (query)"; }
  echo "yubScriptTool: the typed query was stopped twice, ended"
}
