#!/usr/bin/env bash
# ServerPrintRPD through CUPS: a scheduler of the test's own (its own socket,
# configuration and spool; the machine's CUPS is left alone) with a queue
# "kylistest", kylis-service started against it, a server print sent as the
# client sends it, and the job's document read back from the spool: the
# pages asked for, with the record's text. Every wait is bounded.
set -euo pipefail
service=$1 examples=$2
dir=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  rm -rf "$dir"
}
trap cleanup EXIT
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || skip "CUPS is not installed"
command -v pdftotext >/dev/null && command -v python3 >/dev/null || skip "poppler-utils or python3 is missing"
[ "$(id -u)" -eq 0 ] || skip "a scheduler of the test's own runs as root"

mkdir -p "$dir"/{etc,spool,tmp,cache,state,log,home}
cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
CONF
# The job's document stays in the spool after the job, for the test to read.
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
LogLevel warn
PreserveJobFiles Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
export CUPS_SERVER=$dir/cups.sock
cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.2; done
lpstat -r 2>/dev/null | grep -q 'is running' || skip "the test's scheduler did not come up within 10 seconds"
lpadmin -p kylistest -E -v file:///dev/null 2>"$dir/log/lpadmin.err" || skip "cannot add a queue: $(cat "$dir/log/lpadmin.err")"

export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/config KY_REGISTRY=$dir/registry.reg
db=$dir/service.sqlite
session=$("$service" add-session --db "$db")
"$service" import-data bdsy REC-7 "$examples/data/lab_fees.json" --db "$db"
"$service" serve --listen 127.0.0.1:0 --db "$db" >"$dir/serve.out" 2>"$dir/serve.err" &
pids+=($!)
url=
for _ in $(seq 100); do
  url=$(sed -n 's/^listening on //p' "$dir/serve.out")
  [ -n "$url" ] && break
  sleep 0.2
done
[ -n "$url" ] || fail "the service did not start within 20 seconds: $(cat "$dir/serve.err")"

# One request as the client builds it; prints the answer element's children, one "name=text" a line.
call() {
  timeout 120 python3 - "$url" "$@" <<'PY'
import sys, urllib.request, xml.etree.ElementTree as ET
url, operation, params = sys.argv[1], sys.argv[2], sys.argv[3:]
def esc(v):
    return v.replace('>', '&gt;').replace('<', '&lt;').replace('"', '&quot;').replace("'", '&apos;')
body = ('<?xml version="1.0" encoding="utf-8"?><soap12:Envelope xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
        'xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:soap12="http://www.w3.org/2003/05/soap-envelope">'
        '<soap12:Body><%s xmlns="http://tempuri.org/">' % operation)
for p in params:
    name, value = p.split('=', 1)
    if value.startswith('@'):
        value = open(value[1:], encoding='utf-8').read()
    body += '<%s>%s</%s>' % (name, esc(value), name)
body += '</%s></soap12:Body></soap12:Envelope>' % operation
request = urllib.request.Request(url + '?WSDL', data=body.encode('utf-8'),
                                 headers={'Content-Type': 'application/soap+xml; charset=utf-8'})
answer = ET.fromstring(urllib.request.urlopen(request, timeout=110).read())[0][0]
for child in answer:
    print('%s=%s' % (child.tag.split('}')[-1], child.text or ''))
PY
}

call GetRPX strSessionID="$session" strTemplateID=NONE >"$dir/rpx.txt" || fail "GetRPX: no answer"
grep -q '^GetRPXResult=false$' "$dir/rpx.txt" || fail "GetRPX of no template: $(cat "$dir/rpx.txt")"
answer=$(call ServerPrintRPD strSessionID="$session" strRecordID=rec-7 strDataType=bdsy strRptName=收费单 \
  strFormatXml="@$examples/templates/lab_fees.rpx" strPrinterName=kylistest intCopies=1 strPages=2-3 \
  intColorMode=1 intPrintQuality=0) || fail "ServerPrintRPD: no answer"
[ "$answer" = "ServerPrintRPDResult=true" ] || fail "ServerPrintRPD: $answer"

document=
for _ in $(seq 150); do
  document=$(ls "$dir"/spool/d*-001 2>/dev/null | head -1 || true)
  [ -n "$document" ] && lpstat -W completed -o kylistest 2>/dev/null | grep -q kylistest && break
  sleep 0.2
done
[ -n "$document" ] || fail "no job reached the queue within 30 seconds: $(tail -3 "$dir/log/error_log" 2>/dev/null)"
pdfinfo "$document" | grep -q '^Pages: *2$' || fail "the job's document is not 2 pages: $(pdfinfo "$document" | grep Pages)"
pdftotext "$document" - | grep -q '李明' || fail "the job's document does not hold the record's text"
echo "server print reached the queue: 2 pages with the record's text"
