#!/usr/bin/env bash
# The demo: register the component in a fresh registry store, list its
# classes, and run a host that creates the report object by ProgID.
set -euo pipefail
bin=$1
export KY_REGISTRY
KY_REGISTRY=$(mktemp -d)/registry.reg
echo "== kyreport --help"
"$bin/kyreport" --help
echo
echo "== kyreport register (registry store: $KY_REGISTRY)"
"$bin/kyreport" register
echo
echo "== kyreport classes"
"$bin/kyreport" classes
echo
echo "== a host creates Ky_Qm_NEWRPD.RPD by ProgID"
"$bin/host_basics"
echo
echo "== kyreport normalize: the example template, loaded and written back as the designer saves it"
examples=$(cd "$(dirname "$0")" && pwd)/templates
out=$(mktemp)
"$bin/kyreport" normalize "$examples/blood_count.RPD" --out "$out"
for record in Label Textbox Check Line Box Image ChildReport; do
  printf '  %-12s %s\n' "$record" "$(grep -o "<$record>" "$out" | wc -l)"
done
cmp -s "$out" "$examples/blood_count.rpx" && echo "  the template inside the .RPD is already in saved form"
echo

echo "== kyreport data: the server's JSON report data turned into linked record sets"
"$bin/kyreport" data "$(cd "$(dirname "$0")" && pwd)/data/blood_count.json" --stats
echo

echo "== kyreport dump: three laboratory reports filled and paginated (every drawing call as JSON)"
root=$(cd "$(dirname "$0")" && pwd)
for report in blood_routine lab_fees specimen_batch; do
  out=$(mktemp)
  "$bin/kyreport" dump "$root/templates/$report.rpx" --data "$root/data/$report.json" > "$out"
  echo "-- $report: $(grep -o '"totalPages": [0-9]*' "$out"), $(grep -c '"op": ' "$out") drawing calls; texts of its first page:"
  # The first page's texts, as drawn (after formatting).
  awk '/"page": 2,/{exit} {print}' "$out" | grep -o '"text": "[^"]*"' | sed 's/"text": //' | sed -n 1,24p | paste -d ' ' - - - - - - | sed 's/^/     /'
done
echo "   (kyreport dump TEMPLATE --data DATA --page N shows one page the way the preview asks for it)"
echo

echo "== kyreport render: the three reports as PDF, PNG pages, EMF pages, a .mht web page and a .doc document"
out=$(cd "$root/.." && pwd)/out
mkdir -p "$out/emf"
for report in blood_routine lab_fees specimen_batch; do
  for format in pdf png emf mht doc; do
    # The .mht and .doc outputs are assembled from page files named as the
    # .emf output of the same name would be, and delete them: EMF pages go aside.
    target=$out/$report.$format
    [ "$format" = emf ] && target=$out/emf/$report.emf
    "$bin/kyreport" render "$root/templates/$report.rpx" --data "$root/data/$report.json" --out "$target" \
      | sed 's/^/   /'
  done
done
echo "   (all under $out; .emf, .mht and .doc go through the report object's OutPutReport and the virtual printer)"
echo

echo "== kyreport eval and format: expressions and number formats of text boxes"
"$bin/kyreport" eval 'IIF(7.8 > 5.5, "↑", "") & FormatNumber(1234.5, 2)'
"$bin/kyreport" format 10005.07 --format 4
"$bin/kyreport" format 2.25 --xsws 1
echo

echo "== kyreport unregister; kyreport classes"
"$bin/kyreport" unregister
"$bin/kyreport" classes
echo "(no classes left)"
echo

echo "== the laboratory flow: kylis-service answers a KyLISClient:// link that kylisclient opens"
service=$bin/kylis-service
lisdata=$(mktemp -d)
db=$lisdata/kylis-service.sqlite
"$service" import-data bdsy REC-1 "$root/data/lab_fees.json" --db "$db"
template=$("$service" import-template "$root/templates/lab_fees.rpx" --id FEES --name 收费单 --db "$db")
echo "   database $db: the fee list's data as bdsy record REC-1, its template as $template"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  : > "$lisdata/serve.out"
  "$service" serve --listen 127.0.0.1:0 --db "$db" > "$lisdata/serve.out" 2> "$lisdata/serve.log" &
  served=$!
  # The service ends with the demo, however the demo ends.
  trap 'kill "$served" 2> /dev/null || true' EXIT
  url=
  for _ in $(seq 100); do
    url=$(sed -n 's/^listening on //p' "$lisdata/serve.out")
    [ -n "$url" ] && break
    kill -0 "$served" 2> /dev/null || break
    sleep 0.2
  done
  [ -n "$url" ] || { cat "$lisdata/serve.log" >&2; echo "kylis-service did not start" >&2; exit 1; }
  port=${url#http://127.0.0.1:}
  port=${port%%/*}
  link=$("$service" link Print bdsy REC-1 "$template" --listen "127.0.0.1:$port" --db "$db")
  echo "   kylis-service listens on $url"
  echo "   kylisclient -- $link"
  echo "   the preview of the fee list opens; 退出 (or closing the window) ends the client and the demo"
  client=0
  "$bin/kylisclient" -- "$link" || client=$?
  kill "$served" 2> /dev/null || true
  wait "$served" 2> /dev/null || true
  trap - EXIT
  echo "   kylisclient ended with $client; kylis-service stopped (its log: $lisdata/serve.log)"
else
  link=$("$service" link Print bdsy REC-1 "$template" --listen 127.0.0.1:8090 --db "$db")
  echo "   no display here; on a desktop these start the service and open the link in the client:"
  echo "   $service serve --listen 127.0.0.1:8090 --db $db &"
  echo "   $bin/kylisclient -- '$link'"
fi
