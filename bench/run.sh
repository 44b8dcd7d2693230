#!/usr/bin/env bash
# Benchmark: textbale against dd copying the same source.
#
# Generates three string source files of 16,381 strings each: mean lengths
# of 20 and of 4,000 bytes, and the largest source a table allows (every
# string 16,381 bytes, about 268 MB). For each it prints the median wall
# time of textbale and of `dd bs=1M conv=notrunc` copying the source into an
# existing file, over alternating runs, their ratio, the two-pass floor
# (`cat SOURCE > /dev/null`, then that dd) and textbale's ratio to it, and
# textbale's peak resident memory (median of five runs). Last, it times each mode of
# textbale-dump on the largest table against `cat TABLE > /dev/null`, with
# the peak resident memory of each, textbale-lint on the largest source
# against textbale building it, and each command of textbale-po on the
# largest source (sync: onto an edited copy of it) against textbale
# building it; the commands that index texts by their hash on texts built
# to collide in it, against random texts. Then each command of textbale-po
# on the mean-4000 source against its floor (its inputs read and its output
# written anew by cat), and template and export on 16,381 natural texts,
# the originals and translations of this machine's catalogs
# (natural_source.py), against theirs. Last, the catalog against glibc's
# gettext(): opening and one lookup, by index and by text (gettext() of
# the original's text against dgettext()); and with Russian's rule, opening, the
# rule's use and the first plural lookup against the first dngettext(), and
# one plural lookup against dngettext().
#
#   bench/run.sh                  builds textbale if needed, then measures
#   RUNS=11 bench/run.sh          more runs per input (default 7)
#   TEXTBALE=path bench/run.sh    measures another build
#
# Needs bash, awk, dd, GNU time (/usr/bin/time, Debian package time) and
# about 2 GB of free disk in bench/work; the natural texts need python3.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
runs=${RUNS:-7}
work=${WORK:-$here/work}
tool=${TEXTBALE:-$root/build/textbale}
dump=${TEXTBALE_DUMP:-$root/build/textbale-dump}
lint=${TEXTBALE_LINT:-$root/build/textbale-lint}
po=${TEXTBALE_PO:-$root/build/textbale-po}

if [ ! -x "$tool" ] || [ ! -x "$dump" ] || [ ! -x "$lint" ] || [ ! -x "$po" ]; then
  cmake -S "$root" -B "$root/build" >/dev/null
  cmake --build "$root/build" --target textbale textbale-dump textbale-lint textbale-po >/dev/null
fi
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
dump=$(cd "$(dirname "$dump")" && pwd)/$(basename "$dump")
lint=$(cd "$(dirname "$lint")" && pwd)/$(basename "$lint")
po=$(cd "$(dirname "$po")" && pwd)/$(basename "$po")
mkdir -p "$work"
cd "$work"

# generate NAME MEAN FIXED: NAME.txt naming NAME.tbl, 16,381 strings of
# printable bytes, lengths uniform in 0 to 2 * MEAN, or all MEAN when FIXED.
generate() {
  local name=$1 mean=$2 fixed=$3
  [ -f "$name.txt" ] && return
  awk -v target="$name.tbl" -v mean="$mean" -v fixed="$fixed" 'BEGIN {
    srand(1)
    for (c = 32; c < 127; c++) alphabet = alphabet sprintf("%c", c)
    while (length(base) < 2 * mean + 200) base = base alphabet
    count = 16381
    printf "%s\r\n%d\r\n", target, count
    for (i = 0; i < count; i++) {
      len = fixed ? mean : int(rand() * (2 * mean + 1))
      printf "%s\r\n", substr(base, 1 + i % 95, len)
    }
  }' >"$name.txt.part"
  mv "$name.txt.part" "$name.txt"
}

# now VAR: the wall clock in nanoseconds into VAR; bash 5 reads it without
# starting a process.
if [ -n "${EPOCHREALTIME:-}" ]; then
  now() { printf -v "$1" '%s000' "${EPOCHREALTIME/[.,]/}"; }
else
  now() { printf -v "$1" '%s' "$(date +%s%N)"; }
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local name=$1
  : >"$name.tbl"
  : >"$name.dd"
  # One run of each first: the source in the page cache, both targets at
  # their full size.
  "$tool" "$name.txt"
  dd if="$name.txt" of="$name.dd" bs=1M conv=notrunc status=none
  local tool_times=() dd_times=() floor_times=() i t0 t1
  for ((i = 0; i < runs; i++)); do
    now t0; "$tool" "$name.txt"; now t1
    tool_times+=($((t1 - t0)))
    now t0; dd if="$name.txt" of="$name.dd" bs=1M conv=notrunc status=none; now t1
    dd_times+=($((t1 - t0)))
    # The two-pass floor: the source read once to check it, then read
    # again and written over the table.
    now t0
    cat "$name.txt" >/dev/null
    dd if="$name.txt" of="$name.dd" bs=1M conv=notrunc status=none
    now t1
    floor_times+=($((t1 - t0)))
  done
  local tool_ns dd_ns floor_ns peak_kib size
  tool_ns=$(printf '%s\n' "${tool_times[@]}" | median)
  dd_ns=$(printf '%s\n' "${dd_times[@]}" | median)
  floor_ns=$(printf '%s\n' "${floor_times[@]}" | median)
  # Peak memory varies a little from run to run whatever the input: the
  # median of five runs.
  peak_kib=$(for ((i = 0; i < 5; i++)); do
    /usr/bin/time -f %M "$tool" "$name.txt" 2>&1 >/dev/null | tail -n 1
  done | median)
  size=$(wc -c <"$name.txt")
  awk -v name="$name" -v size="$size" -v t="$tool_ns" -v d="$dd_ns" -v f="$floor_ns" \
    -v m="$peak_kib" 'BEGIN {
    printf "%-10s %12d %11.2f %11.2f %7.2f %11.2f %7.2f %13d\n", name, size, t / 1e6, d / 1e6,
      t / d, f / 1e6, t / f, m
  }'
}

generate mean20 20 0
generate mean4000 4000 0
generate largest 16381 1

printf "%-10s %12s %11s %11s %7s %11s %7s %13s\n" input bytes textbale_ms dd_ms ratio floor_ms \
  vs_floor peak_rss_kib
for name in mean20 mean4000 largest; do measure "$name"; done

# Each mode of textbale-dump against cat, alternating, on the largest table;
# every output goes to /dev/null.
dump_mode() {
  local label=$1
  shift
  local mode_times=() cat_times=() i t0 t1
  "$dump" "$@" largest.tbl >/dev/null
  cat largest.tbl >/dev/null
  for ((i = 0; i < runs; i++)); do
    now t0; "$dump" "$@" largest.tbl >/dev/null; now t1
    mode_times+=($((t1 - t0)))
    now t0; cat largest.tbl >/dev/null; now t1
    cat_times+=($((t1 - t0)))
  done
  local mode_ns cat_ns peak_kib
  mode_ns=$(printf '%s\n' "${mode_times[@]}" | median)
  cat_ns=$(printf '%s\n' "${cat_times[@]}" | median)
  peak_kib=$(for ((i = 0; i < 5; i++)); do
    /usr/bin/time -f %M "$dump" "$@" largest.tbl 2>&1 >/dev/null | tail -n 1
  done | median)
  awk -v label="$label" -v size="$(wc -c <largest.tbl)" -v t="$mode_ns" -v c="$cat_ns" \
    -v m="$peak_kib" 'BEGIN {
    printf "%-22s %12d %11.2f %11.2f %7.2f %13d\n", label, size, t / 1e6, c / 1e6, t / c, m
  }'
}

echo
printf "%-22s %12s %11s %11s %7s %13s\n" "textbale-dump" bytes dump_ms cat_ms ratio peak_rss_kib
dump_mode "--check" --check
dump_mode "(decompile)"
dump_mode "--list" --list
dump_mode "--json" --json
dump_mode "--statistics" --statistics

# textbale-lint against textbale building the same source, alternating.
lint_times=() build_times=()
"$lint" largest.txt >/dev/null
"$tool" largest.txt
for ((i = 0; i < runs; i++)); do
  now t0; "$lint" largest.txt >/dev/null; now t1
  lint_times+=($((t1 - t0)))
  now t0; "$tool" largest.txt; now t1
  build_times+=($((t1 - t0)))
done
lint_ns=$(printf '%s\n' "${lint_times[@]}" | median)
build_ns=$(printf '%s\n' "${build_times[@]}" | median)
lint_kib=$(for ((i = 0; i < 5; i++)); do
  /usr/bin/time -f %M "$lint" largest.txt 2>&1 >/dev/null | tail -n 1
done | median)
echo
printf "%-22s %12s %11s %11s %7s %13s\n" "textbale-lint" bytes lint_ms build_ms ratio peak_rss_kib
awk -v size="$(wc -c <largest.txt)" -v t="$lint_ns" -v b="$build_ns" -v m="$lint_kib" 'BEGIN {
  printf "%-22s %12d %11.2f %11.2f %7.2f %13d\n", "largest.txt", size, t / 1e6, b / 1e6, t / b, m
}'

# Each command of textbale-po against textbale building the same source, on
# the largest source: the template, the export of the source as its own
# translation, and the import of that PO file.
po_command() {
  local label=$1
  shift
  local po_times=() build_times=() i t0 t1
  # What a command says on standard error (sync's list) is no part of it.
  "$po" "$@" >/dev/null 2>&1
  for ((i = 0; i < runs; i++)); do
    now t0; "$po" "$@" >/dev/null 2>&1; now t1
    po_times+=($((t1 - t0)))
    now t0; "$tool" largest.txt; now t1
    build_times+=($((t1 - t0)))
  done
  local po_ns build_ns peak_kib
  po_ns=$(printf '%s\n' "${po_times[@]}" | median)
  build_ns=$(printf '%s\n' "${build_times[@]}" | median)
  peak_kib=$(for ((i = 0; i < 5; i++)); do
    /usr/bin/time -f %M -o peak.kib "$po" "$@" >/dev/null 2>&1
    tail -n 1 peak.kib
  done | median)
  awk -v label="$label" -v t="$po_ns" -v b="$build_ns" -v m="$peak_kib" 'BEGIN {
    printf "%-22s %12s %11.2f %11.2f %7.2f %13d\n", label, "", t / 1e6, b / 1e6, t / b, m
  }'
}

"$po" export --reference largest.txt largest.txt -o largest.po
echo
printf "%-22s %12s %11s %11s %7s %13s\n" "textbale-po" "" po_ms build_ms ratio peak_rss_kib
po_command "template" template largest.txt
po_command "export" export --reference largest.txt largest.txt
po_command "import" import --reference largest.txt largest.po --target largest.tbl
# edited SOURCE COPY: COPY, SOURCE with a string removed every 100 and
# another inserted every 150.
edited() {
  local source=$1 copy=$2
  [ -f "$copy" ] && return
  awk -v head="$copy.head" -v count="$copy.count" -v body="$copy.body" '
       NR == 1 { print > head; next }
       NR == 2 { next }
       { i = NR - 3
         if (i % 100 == 99) next
         if (i % 150 == 0) { printf "A new string %d\r\n", i > body; n++ }
         print > body; n++ }
       END { printf "%d\r\n", n > count }' "$source"
  cat "$copy.head" "$copy.count" "$copy.body" >"$copy.part"
  rm -f "$copy.head" "$copy.count" "$copy.body"
  mv "$copy.part" "$copy"
}

# sync: the largest source carried over to an edited copy of itself, which
# it aligns with the old one first.
edited largest.txt edited.txt
po_command "sync" sync --old largest.txt --new edited.txt largest.txt
# With names every string is an entry of its own, however its text repeats.
[ -f largest.names ] || awk 'BEGIN { for (i = 0; i < 16381; i++) printf "s%d  the note of string %d\n", i, i }' >largest.names
"$po" export --reference largest.txt largest.txt --names largest.names -o named.po
po_command "template --names" template largest.txt --names largest.names
po_command "export --names" export --reference largest.txt largest.txt --names largest.names
po_command "import --names" import --reference largest.txt named.po --names largest.names --target largest.tbl
po_command "sync --*-names" sync --old largest.txt --new largest.txt --old-names largest.names --new-names largest.names largest.txt

# Each command of textbale-po against its floor, alternating: its inputs
# read by cat, and its output written anew by cat from inputs of the
# output's size (the original and the translation that export writes out,
# the translation that import and sync write back), grown by a part of
# the first of them where the output is the larger.
# po_floor LABEL READ WRITE COMMAND...: COMMAND writing po-floor.out
# against `cat READ >/dev/null; cat WRITE PAD >floor.out`.
po_floor() {
  local label=$1 read=$2 write=$3
  shift 3
  local po_times=() floor_times=() i t0 t1 out_size written=0 file
  "$@" -o po-floor.out >/dev/null 2>&1
  out_size=$(wc -c <po-floor.out)
  for file in $write; do written=$((written + $(wc -c <"$file"))); done
  if ((out_size > written)); then
    head -c $((out_size - written)) "${write%% *}" >floor.pad
  else
    : >floor.pad
  fi
  for ((i = 0; i < runs; i++)); do
    now t0; "$@" -o po-floor.out >/dev/null 2>&1; now t1
    po_times+=($((t1 - t0)))
    now t0
    [ -z "$read" ] || cat $read >/dev/null
    cat $write floor.pad >floor.out
    now t1
    floor_times+=($((t1 - t0)))
  done
  awk -v label="$label" -v size="$out_size" -v t="$(printf '%s\n' "${po_times[@]}" | median)" \
    -v f="$(printf '%s\n' "${floor_times[@]}" | median)" 'BEGIN {
    printf "%-22s %12d %11.2f %11.2f %7.2f\n", label, size, t / 1e6, f / 1e6, t / f
  }'
}

"$po" export --reference mean4000.txt mean4000.txt -o mean4000.po
edited mean4000.txt edited4000.txt
echo
printf "%-22s %12s %11s %11s %7s\n" "textbale-po, mean4000" output_bytes po_ms floor_ms ratio
po_floor "template" "" mean4000.txt "$po" template mean4000.txt
po_floor "export" "" "mean4000.txt mean4000.txt" "$po" export --reference mean4000.txt mean4000.txt
po_floor "import" mean4000.po mean4000.txt \
  "$po" import --reference mean4000.txt mean4000.po --target mean4000.tbl
po_floor "sync" "mean4000.txt edited4000.txt" mean4000.txt \
  "$po" sync --old mean4000.txt --new edited4000.txt mean4000.txt

# Natural texts: 16,381 originals and their translations from this
# machine's catalogs, where most strings fit one line and the rest are
# wrapped at the places the line breaking rules allow, against the same
# floor. Each run is short: three times as many runs.
if command -v python3 >/dev/null && { [ -f natural.txt ] || python3 "$here/natural_source.py" .; }; then
  runs_before=$runs
  runs=$((runs * 3))
  echo
  printf "%-22s %12s %11s %11s %7s\n" "textbale-po, natural" output_bytes po_ms floor_ms ratio
  po_floor "template" "" natural.txt "$po" template natural.txt
  po_floor "export" "" "natural.txt natural-translation.txt" \
    "$po" export --reference natural.txt natural-translation.txt
  runs=$runs_before
fi

# Texts built to collide against random texts of the same shape: 16,381
# distinct 64-byte lines that all shared one value of the former, unkeyed
# text hash, and 16,381 random ones. Each command that indexes texts by
# their hash, on each, alternating; the ratio is colliding to random.
if command -v python3 >/dev/null; then
  [ -f colliding.txt ] || python3 "$here/colliding_source.py" .
  for name in colliding random; do
    [ -f "$name.po" ] || "$po" export --reference "$name.txt" "$name.txt" -o "$name.po"
    : >"$name.tbl"
    "$tool" "$name.txt"
  done
  # collide LABEL COMMAND...: COMMAND with NAME in place of each {}.
  collide() {
    local label=$1
    shift
    local times_c=() times_r=() i t0 t1 name args
    for ((i = 0; i < runs; i++)); do
      for name in colliding random; do
        args=("${@//\{\}/$name}")
        now t0; "${args[@]}" >/dev/null 2>&1; now t1
        if [ "$name" = colliding ]; then times_c+=($((t1 - t0))); else times_r+=($((t1 - t0))); fi
      done
    done
    awk -v label="$label" -v c="$(printf '%s\n' "${times_c[@]}" | median)" \
      -v r="$(printf '%s\n' "${times_r[@]}" | median)" 'BEGIN {
      printf "%-22s %12s %11.2f %11.2f %7.2f\n", label, "", c / 1e6, r / 1e6, c / r
    }'
  }
  echo
  printf "%-22s %12s %11s %11s %7s\n" "colliding texts" "" colliding_ms random_ms ratio
  collide "template" "$po" template {}.txt
  collide "export" "$po" export --reference {}.txt {}.txt
  collide "import" "$po" import --reference {}.txt {}.po --target {}.tbl
  collide "sync" "$po" sync --old {}.txt --new {}.txt {}.txt
  collide "dump --statistics" "$dump" --statistics {}.tbl
fi

# The catalog against glibc's gettext(), each run a new process as a
# short-lived program is: the open and first lookup (textbale_catalog_open,
# then bindtextdomain and the first dgettext() of a .mo of the same
# strings), then one lookup, over every string of a German table of 16,381
# strings chained to the English original. Skipped where msgfmt or a C
# compiler is missing.
if command -v msgfmt >/dev/null && command -v cc >/dev/null; then
  if [ ! -f catalog/en.tbl ]; then
    mkdir -p catalog/locale/de/LC_MESSAGES
    awk 'BEGIN { printf "en.tbl\r\n16381\r\n"; for (i = 0; i < 16381; i++) printf "Message number %d of the program\r\n", i }' >catalog/en.txt
    awk 'BEGIN { printf "de.tbl\r\n16381\r\n"; for (i = 0; i < 16381; i++) printf "Meldung Nummer %d des Programms\r\n", i }' >catalog/de.txt
    awk 'BEGIN { printf "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      for (i = 0; i < 16381; i++) printf "\nmsgid \"Message number %d of the program\"\nmsgstr \"Meldung Nummer %d des Programms\"\n", i, i }' >catalog/de.po
    (cd catalog && : >en.tbl && : >de.tbl && "$tool" en.txt && "$tool" de.txt)
    msgfmt -o catalog/locale/de/LC_MESSAGES/bench.mo catalog/de.po
  fi
  build_dir=$(dirname "$tool")
  cc -O2 -I"$here/../include" "$here/catalog_lookup.c" "$build_dir/libtextbale.a" -lstdc++ \
    -o catalog/catalog_lookup
  catalog_times=() gettext_times=() catalog_lookups=() gettext_lookups=()
  for ((i = 0; i < runs * 3; i++)); do
    read -r open lookup _ < <(LC_ALL=C.UTF-8 LANGUAGE=de catalog/catalog_lookup catalog catalog catalog/en.txt 20)
    catalog_times+=("$open"); catalog_lookups+=("$lookup")
    read -r open lookup _ < <(LC_ALL=C.UTF-8 LANGUAGE=de catalog/catalog_lookup gettext catalog/locale catalog/en.txt 20)
    gettext_times+=("$open"); gettext_lookups+=("$lookup")
  done
  echo
  printf "%-22s %12s %11s %11s %7s\n" "catalog" "" catalog_us gettext_us ratio
  awk -v c="$(printf '%s\n' "${catalog_times[@]}" | median)" \
    -v g="$(printf '%s\n' "${gettext_times[@]}" | median)" 'BEGIN {
    printf "%-22s %12s %11.1f %11.1f %7.2f\n", "open, first string", "", c / 1e3, g / 1e3, c / g
  }'
  awk -v c="$(printf '%s\n' "${catalog_lookups[@]}" | median)" \
    -v g="$(printf '%s\n' "${gettext_lookups[@]}" | median)" 'BEGIN {
    printf "%-22s %12s %11.4f %11.4f %7.3f\n", "one lookup", "", c / 1e3, g / 1e3, c / g
  }'
  # By text, as gettext()'s calls find strings: the original embedded with
  # its index by text, as a generated <name>_catalog_open() has them (the
  # open timed with the index's use and the first gettext), and each string
  # found by its text, against dgettext() of the same strings.
  names_tool=${TEXTBALE_NAMES:-$build_dir/textbale-names}
  [ -x "$names_tool" ] || cmake --build "$build_dir" --target textbale-names >/dev/null
  if [ ! -f catalog/en.tbl.idx ]; then
    awk 'BEGIN { for (i = 0; i < 16381; i++) printf "message_%d\n", i }' >catalog/en.names
    "$names_tool" --text-index catalog/en.tbl catalog/en.names catalog/en.txt -o catalog/en.tbl.idx
  fi
  "$dump" --embed en_tbl catalog/en.tbl >catalog/original.c
  cmake -DINDEX=catalog/en.tbl.idx -DID=en_tbl_index -DOUTPUT=catalog/text_index.c \
    -P "$root/cmake/textbale_build_table.cmake"
  cc -O2 -DBENCH_EMBEDDED_ORIGINAL -DBENCH_TEXT_INDEX -I"$here/../include" "$here/catalog_lookup.c" \
    catalog/original.c catalog/text_index.c "$build_dir/libtextbale.a" -lstdc++ \
    -o catalog/catalog_lookup_text
  catalog_times=() gettext_times=() catalog_lookups=() gettext_lookups=()
  for ((i = 0; i < runs * 3; i++)); do
    read -r open lookup _ < <(LC_ALL=C.UTF-8 LANGUAGE=de catalog/catalog_lookup_text catalog-text catalog catalog/en.txt 20)
    catalog_times+=("$open"); catalog_lookups+=("$lookup")
    read -r open lookup _ < <(LC_ALL=C.UTF-8 LANGUAGE=de catalog/catalog_lookup gettext catalog/locale catalog/en.txt 20)
    gettext_times+=("$open"); gettext_lookups+=("$lookup")
  done
  awk -v c="$(printf '%s\n' "${catalog_times[@]}" | median)" \
    -v g="$(printf '%s\n' "${gettext_times[@]}" | median)" 'BEGIN {
    printf "%-22s %12s %11.1f %11.1f %7.2f\n", "by text: open, first", "", c / 1e3, g / 1e3, c / g
  }'
  awk -v c="$(printf '%s\n' "${catalog_lookups[@]}" | median)" \
    -v g="$(printf '%s\n' "${gettext_lookups[@]}" | median)" 'BEGIN {
    printf "%-22s %12s %11.4f %11.4f %7.3f\n", "by text: one lookup", "", c / 1e3, g / 1e3, c / g
  }'
  # Plurals: 2,730 of them in six strings each, and the rule, Russian's
  # three forms chained to the English original, each looked up for a count
  # that changes from one lookup to the next; and the open, the rule's use
  # and the first plural, against the first dngettext() of a .mo of the
  # same strings.
  russian='nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);'
  plural_dir=catalog/plurals-ru
  if [ ! -f "$plural_dir/en.tbl" ]; then
    mkdir -p "$plural_dir/locale/ru/LC_MESSAGES"
    awk 'BEGIN { printf "en.tbl\r\n16381\r\n"; for (i = 0; i < 2730; i++) printf "%%d file of group %d\r\n%%d files of group %d\r\n\r\n\r\n\r\n\r\n", i, i; printf "nplurals=2; plural=(n != 1);\r\n" }' >"$plural_dir/en.txt"
    awk -v rule="$russian" 'BEGIN { printf "ru.tbl\r\n16381\r\n"; for (i = 0; i < 2730; i++) printf "%%d fail gruppy %d\r\n%%d faila gruppy %d\r\n%%d failov gruppy %d\r\n\r\n\r\n\r\n", i, i, i; printf "%s\r\n", rule }' >"$plural_dir/ru.txt"
    awk -v rule="$russian" 'BEGIN { printf "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nPlural-Forms: %s\\n\"\n", rule
      for (i = 0; i < 2730; i++) printf "\nmsgid \"%%d file of group %d\"\nmsgid_plural \"%%d files of group %d\"\nmsgstr[0] \"%%d fail gruppy %d\"\nmsgstr[1] \"%%d faila gruppy %d\"\nmsgstr[2] \"%%d failov gruppy %d\"\n", i, i, i, i, i }' >"$plural_dir/ru.po"
    (cd "$plural_dir" && : >en.tbl && : >ru.tbl && "$tool" en.txt && "$tool" ru.txt)
    msgfmt -o "$plural_dir/locale/ru/LC_MESSAGES/bench.mo" "$plural_dir/ru.po"
  fi
  catalog_times=() gettext_times=() catalog_lookups=() gettext_lookups=()
  for ((i = 0; i < runs * 3; i++)); do
    read -r open lookup _ < <(LC_ALL=C.UTF-8 LANGUAGE=ru catalog/catalog_lookup catalog-plural "$plural_dir" "$plural_dir/en.txt" 100)
    catalog_times+=("$open"); catalog_lookups+=("$lookup")
    read -r open lookup _ < <(LC_ALL=C.UTF-8 LANGUAGE=ru catalog/catalog_lookup gettext-plural "$plural_dir/locale" "$plural_dir/en.txt" 100)
    gettext_times+=("$open"); gettext_lookups+=("$lookup")
  done
  awk -v c="$(printf '%s\n' "${catalog_times[@]}" | median)" \
    -v g="$(printf '%s\n' "${gettext_times[@]}" | median)" 'BEGIN {
    printf "%-22s %12s %11.1f %11.1f %7.2f\n", "open, rule, 1st plural", "", c / 1e3, g / 1e3, c / g
  }'
  # The same with the original in the program, as a program's generated
  # <name>_catalog_open() has it: only the Russian table is a file.
  "$dump" --embed en_tbl "$plural_dir/en.tbl" >catalog/plural_original.c
  cc -O2 -DBENCH_EMBEDDED_ORIGINAL -I"$here/../include" "$here/catalog_lookup.c" \
    catalog/plural_original.c "$build_dir/libtextbale.a" -lstdc++ -o catalog/catalog_lookup_embedded
  embedded_times=()
  for ((i = 0; i < runs * 3; i++)); do
    read -r open _ < <(LC_ALL=C.UTF-8 LANGUAGE=ru catalog/catalog_lookup_embedded catalog-plural "$plural_dir" "$plural_dir/en.txt" 1)
    embedded_times+=("$open")
  done
  awk -v c="$(printf '%s\n' "${embedded_times[@]}" | median)" \
    -v g="$(printf '%s\n' "${gettext_times[@]}" | median)" 'BEGIN {
    printf "%-22s %12s %11.1f %11.1f %7.2f\n", "  original embedded", "", c / 1e3, g / 1e3, c / g
  }'
  awk -v c="$(printf '%s\n' "${catalog_lookups[@]}" | median)" \
    -v g="$(printf '%s\n' "${gettext_lookups[@]}" | median)" 'BEGIN {
    printf "%-22s %12s %11.4f %11.4f %7.3f\n", "one plural lookup", "", c / 1e3, g / 1e3, c / g
  }'
fi
