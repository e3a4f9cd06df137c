#!/usr/bin/env bash
# The Debian package as a player gets it: made by CPack from this build tree (the same
# run scripts/package does), checked by the Debian tools, unpacked with dpkg-deb into
# a scratch root, and the installed game run from there with a scratch home.
#
# Usage: installed_package.sh CPACK BUILD_DIR WORK_DIR VERSION APP_ID
# Exit status 77 (skipped) when a Debian tool is missing: `scripts/setup package`
# installs them, and scripts/test does that.
set -euo pipefail
cpack=$1 build=$2 work=$3 version=$4 app_id=$5

for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (scripts/setup package): skipped"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/root" "$work/home" "$work/data"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb="$work/deb/crush-derby_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack made no $deb"

# ---- the control fields ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = crush-derby ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version is '$(field Version)', the project's is $version"
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
depends=$(field Depends)
for dep in fonts-dejavu-core libsdl2-2.0-0 libepoxy0 libbullet librecast libstdc++6 \
    libfontconfig1 libharfbuzz0b libfribidi0; do
  [[ $depends == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done
recommends=$(field Recommends)
for font in fonts-noto-core fonts-noto-cjk; do
  [[ $recommends == *"$font"* ]] || fail "Recommends lacks $font: $recommends"
done

# ---- exactly these files, nothing more ----
expected="./usr/games/crush-derby
./usr/share/applications/$app_id.desktop
./usr/share/doc/crush-derby/changelog.gz
./usr/share/doc/crush-derby/copyright
./usr/share/icons/hicolor/128x128/apps/$app_id.png
./usr/share/icons/hicolor/256x256/apps/$app_id.png
./usr/share/icons/hicolor/64x64/apps/$app_id.png
./usr/share/locale/de/LC_MESSAGES/crush-derby.mo
./usr/share/locale/es/LC_MESSAGES/crush-derby.mo
./usr/share/man/man6/crush-derby.6.gz
./usr/share/metainfo/$app_id.metainfo.xml"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$actual" = "$expected" ] || fail "the package holds other files than expected:
$(diff <(echo "$expected") <(echo "$actual") || true)"

# ---- the Debian tools' verdicts ----
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports errors"; }
dpkg-deb -x "$deb" "$work/root"
share="$work/root/usr/share"
desktop="$share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli rejects the metainfo"; }

# ---- the menu entry points at what is installed ----
grep -qx "Categories=Game;ArcadeGame;" "$desktop" || fail "menu entry categories"
grep -qx "StartupWMClass=crush-derby" "$desktop" || fail "menu entry StartupWMClass"
grep -qx "Icon=$app_id" "$desktop" || fail "menu entry icon name"
grep -qx "Exec=crush-derby" "$desktop" || fail "menu entry command"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not launch the menu entry"
for size in 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  # PNG signature, then the IHDR chunk: width and height as 32-bit big-endian.
  header=($(od -An -v -tu1 -N24 "$png"))
  [ "${header[*]:0:4}" = "137 80 78 71" ] || fail "$png is not a PNG"
  width=$(( (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19] ))
  height=$(( (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23] ))
  [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height"
done
man=$(gzip -dc "$share/man/man6/crush-derby.6.gz")
for part in '^\.TH CRUSH-DERBY "6"' '^\.SH FILES' '^\.SH "EXIT STATUS"' 'data\.txt' 'headless' 'data\\-dir'; do
  grep -q -- "$part" <<<"$man" || fail "the manual page lacks $part"
done

# ---- the installed game runs ----
game="$work/root/usr/games/crush-derby"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
out=$("$game" --version) || fail "--version exited with $?"
[ "$out" = "crush-derby $version" ] || fail "--version printed '$out'"
out=$("$game" --headless --demo --data-dir "$work/data" --log-level warning) || fail "the demo exited with $?"
grep -q "=== Crush Derby demo match ===" <<<"$out" || fail "the demo printed no summary: $out"
[ -s "$work/data/data.txt" ] || fail "the demo wrote no save file to --data-dir"
[ -z "$(ls -A "$work/home")" ] || fail "the game wrote to the home folder despite --data-dir: $(ls -AR "$work/home")"
# The installed game finds its installed translations, and follows the environment.
printf 'scene SA_Demo\nframes 2\nexpect Canvas/setup/card/music/label:Text.text == "MUSIK AN"\n' >"$work/de.txt"
LANGUAGE=de "$game" --headless --data-dir "$work/data-de" --log-level warning --script "$work/de.txt" ||
  fail "the installed game does not speak German with LANGUAGE=de"
echo "package $deb: $(stat -c %s "$deb") bytes, installs and runs"
