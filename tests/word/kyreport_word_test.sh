#!/usr/bin/env bash
# kyreport word --save: the example document filled from its data and saved
# by the office, as a user's save in the word processor writes it back.
source "$(dirname "$0")/../tools/test_preamble.sh"
command -v soffice > /dev/null || skip "LibreOffice (soffice) is not installed"
[ -x "$(dirname "$kyreport")/kyword-office" ] || skip "kyword-office is not built"
word=$examples/word

# Mistakes are told before any office starts.
set +e
"$kyreport" word > /dev/null 2>&1; [ $? -eq 2 ] || fail "no document: not status 2"
"$kyreport" word "$dir/missing.doc" > /dev/null 2>&1; [ $? -eq 1 ] || fail "missing document: not status 1"
set -e

for kind in doc docx; do
  cp "$word/lab_report.$kind" "$dir/report.$kind"
  out=$(timeout 180 "$kyreport" word "$dir/report.$kind" --data "$word/lab_report.json" --save) \
    || fail "$kind: kyreport word failed"
  [ "$out" = "saved $dir/report.$kind (2 pages)" ] || fail "$kind: said '$out'"
done
# The .doc stays a Word 97 file, the .docx a package whose text has the values.
[ "$(head -c 4 "$dir/report.doc" | od -An -tx1 | tr -d ' ')" = d0cf11e0 ] || fail "doc: no longer a Word 97 file"
body=$(unzip -p "$dir/report.docx" word/document.xml)
for text in 张三 是 否 白细胞 '\[Remark\]'; do
  grep -q "$text" <<< "$body" || fail "docx: '$text' is not in the saved document"
done
grep -q 第一医院 <(unzip -p "$dir/report.docx" 'word/header*.xml') || fail "docx: the header was not filled"
! grep -q '\[Name\]' <<< "$body" || fail "docx: [Name] was left"

# --no-fill keeps the placeholders; --out leaves DOC as it was.
cp "$word/lab_report.docx" "$dir/design.docx"
timeout 180 "$kyreport" word "$dir/design.docx" --no-fill --out "$dir/saved.docx" --save > /dev/null \
  || fail "no-fill: kyreport word failed"
cmp -s "$dir/design.docx" "$word/lab_report.docx" || fail "no-fill: DOC was changed"
unzip -p "$dir/saved.docx" word/document.xml | grep -q 'Remark' || fail "no-fill: the placeholders are gone"
echo "kyreport word: ok"
