#!/usr/bin/env bash
# check_deb.sh BUILD SOURCE: builds the Debian package with cpack from the build folder BUILD
# into a scratch folder and checks it with dpkg-deb: its fields, that it holds exactly the two
# programs and the server, their manual pages, RANGE.DAT, the server's page and systemd unit
# and the copyright file, with the postinst that makes the server's user, that what it holds
# is what was built, and that the copyright file gives LICENSE's copyright and licence.
set -euo pipefail
build="$1" source="$2"
for tool in cpack dpkg-deb gzip; do
  command -v "$tool" >/dev/null || { echo "check_deb.sh: needs $tool" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check_deb.sh: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
deb="${debs[0]}"
arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "tallowaybook-kestro_3.3_$arch.deb" ] || fail "named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tallowaybook-kestro ] || fail "Package: $(field Package)"
[ "$(field Version)" = 3.3 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[[ "$(field Depends)" == *"libc6"*"libstdc++6"* ]] || fail "Depends: $(field Depends)"

# Every file of the package (not its folders), as an absolute path.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/files"
www=/usr/share/tallowaybook-server/www
printf '%s\n' /usr/bin/kestro /usr/bin/tallowaybook /usr/bin/tallowaybook-server \
  /usr/lib/systemd/system/tallowaybook-server.service \
  /usr/share/doc/tallowaybook-kestro/copyright /usr/share/kestro/RANGE.DAT \
  /usr/share/man/man1/kestro.1.gz /usr/share/man/man1/tallowaybook-server.1.gz \
  /usr/share/man/man1/tallowaybook.1.gz $www/app.css $www/app.js $www/index.html \
  $www/xterm.css $www/xterm.js | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than these"

root="$work/root"
dpkg-deb -x "$deb" "$root"
cmp "$source/testkit/RANGE.DAT" "$root/usr/share/kestro/RANGE.DAT" || fail "RANGE.DAT differs"
for page in kestro:testkit tallowaybook:gradebook tallowaybook-server:server; do
  folder="${page#*:}" page="${page%:*}"
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" | cmp - "$source/$folder/$page.1" ||
    fail "$page.1 differs"
  cmp "$build/$page" "$root/usr/bin/$page" || fail "/usr/bin/$page is not the program built"
  [ -x "$root/usr/bin/$page" ] || fail "/usr/bin/$page is not executable"
done
[ "$("$root/usr/bin/kestro" --version)" = "kestro 3.3" ] || fail "kestro --version"
# The server's page as built, its unit, and the postinst that makes its user.
for f in app.css app.js index.html xterm.css xterm.js; do
  cmp "$build/share/tallowaybook-server/www/$f" "$root$www/$f" || fail "$www/$f differs"
done
cmp "$source/packaging/tallowaybook-server.service" \
  "$root/usr/lib/systemd/system/tallowaybook-server.service" || fail "the unit differs"
[[ "$(field Depends)" == *"libsodium23"*"libssl3"* ]] || fail "Depends: $(field Depends)"
dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$work" ./postinst || fail "no postinst"
cmp "$source/packaging/postinst" "$work/postinst" || fail "the postinst differs"

# The copyright file, in Debian's machine-readable form: the copyright line and the licence's
# text (a blank before each line, " ." for an empty one) as LICENSE has them.
copyright="$root/usr/share/doc/tallowaybook-kestro/copyright"
[ "$(head -1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable form"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")" "$copyright" ||
  fail "the copyright file's Copyright is not LICENSE's"
diff -u <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") \
  <(awk '/^License: Expat$/ { seen++; next }
         seen == 2 && $0 == " ." { print ""; next }
         seen == 2 { if (sub(/^ /, "") == 0 || $0 == "") $0 = "(not a continuation line)"; print }' \
    "$copyright") ||
  fail "the copyright file's licence is not LICENSE's"
echo "check_deb.sh: $(basename "$deb") holds the files as built"
