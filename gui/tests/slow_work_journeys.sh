# Long native work, on the real display of slow_script_test.sh (sourced there inside the X
# session, after its own journeys; uses its helpers questions, asked, stopByReturn,
# tickedOnAfterStops, programWindow and altF4): the browser opens a page whose timer chain,
# at its third tick, starts in a timeout of its own one call whose work grows with its input:
#  - "Util::calFileCrc32" of a 1 TiB sparse file (made by truncate in the work folder);
#  - "Util::compressFile" of the same file into an archive in a folder of its own;
#  - "SE::compile" of a text that includes a file of a million statements 256 times.
# Unstopped, each call would outlast every wait of the test (a checksum of 64 GiB took
# minutes), so the question can only have come while it ran.
# The slow-script question (脚本运行时间过长) comes up while the call runs, Return stops it,
# the chain ticks on; the debug log tells one stop naming the page for each call; the stopped
# compressFile left nothing in the archive's folder; Alt+F4 then ends the browser. A page
# whose worker thread packs the same file goes on ticking meanwhile (the packing lets the
# script lock go) and ends the browser with $$main->exit() five ticks after the worker began
# it: the browser ends, its end stopping the packing, which leaves nothing behind.
#   workJourneys <yubBrowser>   (the work folder is $work)

workJourneys() {
  wbrowser=$1
  wprobe=$work/work-probe.log
  wlog="Z:$wprobe"
  wmarks() { tr -cd "$1" 2>/dev/null <"$wprobe" | wc -c; }
  big=$work/run/big.bin
  rm -f "$big"
  truncate -s 1T "$big" || fail "the work folder cannot hold a 1 TiB sparse file"
  mkdir -p "$work/archive"

  # writeWorkPage FILE CALL: a page whose chain ticks (T at each, B at the first, A at the
  # sixth) and at its third tick marks S and runs CALL (script text in single quotes only).
  writeWorkPage() {
    printf '%s\r\n' \
      '$n = 0;' \
      "\$spin = \"appendTextFile('$wlog', 'S'); $2\";" \
      "\$tick = \"\$n = \$n + 1; appendTextFile('$wlog', 'T'); if (\$n == 1) { appendTextFile('$wlog', 'B'); } if (\$n == 6) { appendTextFile('$wlog', 'A'); } if (\$n == 3) { \$\$scadaWnd->setTimeout(0, \$spin); } \$\$scadaWnd->setTimeout(50, \$tick);\";" \
      '$$scadaWnd->setTimeout(50, $tick);' \
      '#begin design scada' '<LDL>' '%	$$I' '[type]	brick_combination' '</LDL>' \
      '#end design scada' >"$work/run/$1"
  }
  writeWorkPage crc-work.sca "\$c = Util::calFileCrc32('Z:$big');"
  writeWorkPage zip-work.sca "\$z = Util::compressFile('Z:$big', 'Z:$work/archive/big.zip');"
  # The text includes a file of a million statements 256 times: unstopped, its compile
  # would outlast every wait of this test many times over.
  awk 'BEGIN { for (i = 0; i < 1048576; i++) printf "$x = 1;\r\n" }' >"$work/run/big.yub"
  writeWorkPage compile-work.sca \
    "\$q = Util::chr(39); \$t = 'include ' + \$q + 'Z:$work/run/big.yub' + \$q + ';'; \$i = 0; while (\$i < 8) { \$t = \$t + \$t; \$i = \$i + 1; } \$r = SE::compile(\$t);"

  # workPage PAGE: the browser shows the page, whose call is asked about while it runs,
  # stopped by Return, and ticks on; Alt+F4 then ends the browser. One stop line for it.
  workPage() {
    page=$1
    rm -f "$wprobe" "$work/debug-$page.log"
    (cd "$work/run" && exec env YUB_DEBUG_LOG=$work/debug-$page.log "$wbrowser" "$page" \
      >"$work/out-$page" 2>"$work/stderr-$page") &
    pid=$!
    working() { [ "$(wmarks S)" -ge 1 ]; }
    waitFor working || { kill "$pid"; fail "$page: the page never began its call"; }
    waitFor asked || { kill "$pid"; fail "$page: no question came up while the call ran"; }
    polls=0
    waitFor tickedOnAfterStops wmarks || {
      kill "$pid"
      fail "$page: the page did not tick on after its call was stopped" \
        "($(questions | wc -l) questions open; marks: $(tr -cd BSA <"$wprobe"))"
    }
    waitFor programWindow yubBrowser || { kill "$pid"; fail "$page: the browser's window is not shown"; }
    xdotool windowfocus --sync "$window"
    altF4
    waitFor ended "$pid" || { kill "$pid"; fail "$page: Alt+F4 did not end the browser"; }
    calls=$(wmarks S)
    [ "$(grep -c "^YUB Script Err-- stopped by the user: .*$page" "$work/debug-$page.log")" -eq "$calls" ] ||
      fail "$page: not one stop line naming the page for each of its $calls calls: $(cat "$work/debug-$page.log")"
    echo "yubBrowser: $page: $calls long calls asked about, stopped, ticked on, ended"
  }
  workPage crc-work.sca
  workPage zip-work.sca
  [ -z "$(ls -A "$work/archive")" ] ||
    fail "zip-work.sca: the stopped compressFile left files behind: $(ls -A "$work/archive")"
  workPage compile-work.sca

  # A worker's packing: the page ticks on meanwhile (X: five ticks after the worker began)
  # and then ends the browser, whose end stops the packing.
  printf '%s\r\n' \
    '$n = 0; $m = 0;' \
    "\$job = \"\$\$main->set('zipBegun', 1); \$z = Util::compressFile('Z:$big', 'Z:$work/archive/worker.zip');\";" \
    "\$tick = \"\$n = \$n + 1; appendTextFile('$wlog', 'T'); if (\$n == 1) { \$\$scadaWnd->asynRunScript(\$job); } if (\$\$main->get('zipBegun') == 1) { \$m = \$m + 1; } if (\$m == 5) { appendTextFile('$wlog', 'X'); \$\$main->exit(); } \$\$scadaWnd->setTimeout(50, \$tick);\";" \
    '$$scadaWnd->setTimeout(50, $tick);' \
    '#begin design scada' '<LDL>' '%	$$I' '[type]	brick_combination' '</LDL>' \
    '#end design scada' >"$work/run/worker-zip.sca"
  rm -f "$wprobe"
  (cd "$work/run" && exec "$wbrowser" worker-zip.sca >"$work/out-worker-zip" 2>"$work/stderr-worker-zip") &
  pid=$!
  exiting() { [ "$(wmarks X)" -ge 1 ]; }
  waitFor exiting || { kill "$pid"; fail "worker-zip.sca: the page stopped ticking while its worker packed a file"; }
  waitFor ended "$pid" || { kill "$pid"; fail "worker-zip.sca: \$\$main->exit() did not end the browser"; }
  [ -z "$(ls -A "$work/archive")" ] ||
    fail "worker-zip.sca: the stopped packing left files behind: $(ls -A "$work/archive")"
  echo "yubBrowser: worker-zip.sca: ticked on while its worker packed a file, then ended"
  rm -f "$big" "$work/run/big.yub"
}
