#!/usr/bin/env bash
# kyreport view, design and new before any window opens: a wrong command line
# exits 2 with the reason and the usage, files that cannot be used are named,
# and without a display the program says so in Qt's words instead of opening
# an invisible window. The windows themselves are tested on a desktop (tests/gui).
source "$(dirname "$0")/test_preamble.sh"
template=$examples/templates/blood_routine.rpx
data=$examples/data/blood_routine.json
printf 'not a template' > "$dir/text.rpx"
printf '<Report><Pages><Page><PageNo>1</PageNo><Size/><Controls><Labels><Label><Left>1</Left></Label></Labels></Controls></Page></Pages></Report>' > "$dir/broken.rpx"

# expect CODE MESSAGE ARGS...: kyreport ARGS exits with CODE and says MESSAGE on standard error.
expect() {
  local code=$1 message=$2
  shift 2
  set +e; "$kyreport" "$@" > "$dir/out" 2> "$dir/err"; local got=$?; set -e
  [ "$got" -eq "$code" ] || fail "kyreport $*: exit $got, not $code ($(cat "$dir/err"))"
  grep -qF -- "$message" "$dir/err" || fail "kyreport $*: no '$message' in: $(cat "$dir/err")"
  [ ! -s "$dir/out" ] || fail "kyreport $*: printed $(cat "$dir/out")"
}

expect 2 'kyreport view: a template is needed' view
expect 2 'usage: kyreport view TEMPLATE [--data DATA.json | --rpd REPORT.rpd]' view
expect 2 'kyreport design: a template is needed' design --data "$data"
expect 2 'one template only, not a.rpx b.rpx' view a.rpx b.rpx
expect 2 '--data and --rpd exclude each other' design "$template" --data "$data" --rpd x.rpd
expect 2 'unknown option --out' view "$template" --out x.rpx
expect 2 '--report-name needs a value' view "$template" --report-name
expect 2 'kyreport new: new needs --out FILE.rpx' new --data "$data"
expect 2 'usage: kyreport new [--data DATA.json] --out FILE.rpx' new
expect 2 'new takes no template' new "$template" --out "$dir/n.rpx"
expect 2 'unknown option --no-design' new --out "$dir/n.rpx" --no-design
expect 2 'unknown option --rpd' new --out "$dir/n.rpx" --rpd x.rpd
expect 2 'new writes a template (.rpx)' new --out "$dir/n.RPD"
expect 1 "cannot read $dir/none.rpx" view "$dir/none.rpx"
expect 2 "$dir/text.rpx is not a report template" design "$dir/text.rpx"
expect 2 '报表格式包含非法数据，导入或打开失败' view "$dir/broken.rpx"
expect 1 "cannot read $dir/none.rpd" view --rpd "$dir/none.rpd"
expect 1 "cannot read $dir/none.json" view "$template" --data "$dir/none.json"
[ ! -e "$dir/n.rpx" ] || fail "a refused command line wrote its --out"

# No platform is chosen for a window: without a display Qt says why it cannot start.
ulimit -c 0
set +e
# (Qt ends the program with an abort; an inner shell keeps its note of that quiet.)
bash -c '"$@" > "$0/out" 2> "$0/err"; exit $?' "$dir" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  timeout 60 "$kyreport" view "$template" --data "$data" 2> /dev/null
code=$?
set -e
[ "$code" -ne 0 ] && [ "$code" -ne 124 ] || fail "without a display: exit $code"
grep -q 'could not connect to display' "$dir/err" || fail "without a display, Qt's reason is not shown: $(cat "$dir/err")"
[ ! -s "$dir/out" ] || fail "without a display: printed $(cat "$dir/out")"
echo "1 passed, 0 failed"
