#!/bin/sh
# SPDX-License-Identifier: ISC
# Makes the build's Wine prefix and starts its server, or ends the server:
# the set-up and clean-up fixtures of the tests under Wine, run through the
# build's wine/in-prefix, which names the prefix.
#
#   tests/windows/wine_prefix.sh start LOG
#   tests/windows/wine_prefix.sh end
#
# The server is started first and persists until the end, so that no row's
# run starts one: a server, and the services a prefix's first program
# starts, would hold that run's standard output and error open past its end.
# Their own output, and the first run's noise, go to LOG. A server left by a
# run that was stopped before its end is ended first: a second one would not
# start.
set -eu
case ${1:-} in
  start)
    log=${2:?usage: wine_prefix.sh start LOG}
    mkdir -p "$WINEPREFIX"
    : >"$log"
    wineserver -k </dev/null >/dev/null 2>&1 || true  # most often there is none
    wineserver -w </dev/null >/dev/null 2>&1 || true
    { wineserver -p && wine wineboot -i; } </dev/null >>"$log" 2>&1 || {
      cat "$log" >&2
      echo "wine_prefix.sh: the prefix could not be made or its server started" >&2
      exit 1
    }
    echo "Wine prefix $WINEPREFIX ready, its server persisting"
    ;;
  end)
    wineserver -k 2>/dev/null || true  # a server that has gone already is no failure
    ;;
  *)
    echo "usage: wine_prefix.sh start LOG | end" >&2
    exit 2
    ;;
esac
