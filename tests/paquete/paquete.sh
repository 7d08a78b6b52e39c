#!/usr/bin/env bash
# The Debian package as a workstation gets it: built with CPack and checked by lintian
# (scripts/package), unpacked into a throwaway root, and both programs started from there:
# cobros-sql answers its version, and the program, offscreen, reaches its login with its list of
# companies in the user's configuration folder, since it cannot write beside itself.
set -uo pipefail
cd "$(dirname "$0")/../.."
raiz=$(mktemp -d)
trap 'kill "${programa:-0}" 2>/dev/null; rm -rf "$raiz"' EXIT
fallar() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

paquete=$(bash scripts/package 2>"$raiz/package.log" | tail -1)
[ -f "$paquete" ] || { cat "$raiz/package.log"; fallar "no package was built"; }
dpkg-deb -x "$paquete" "$raiz/instalado" || fallar "the package does not unpack"
for f in usr/bin/BrevaluxionCobros usr/bin/cobros-sql usr/share/applications/brevaluxion-cobros.desktop \
         usr/share/icons/hicolor/256x256/apps/brevaluxion-cobros.png usr/share/man/man1/cobros-sql.1.gz; do
    [ -e "$raiz/instalado/$f" ] || fallar "the package lacks /$f"
done
dpkg-deb -f "$paquete" Depends | grep -q "libqt6widgets6" || fallar "the dependencies were not computed"

version=$("$raiz/instalado/usr/bin/cobros-sql" --version) || fallar "cobros-sql --version failed"
echo "$version" | grep -q "^cobros-sql [0-9]" || fallar "cobros-sql answered: $version"

mkdir -p "$raiz/casa"
HOME="$raiz/casa" XDG_CONFIG_HOME="$raiz/casa/.config" QT_QPA_PLATFORM=offscreen \
    "$raiz/instalado/usr/bin/BrevaluxionCobros" >"$raiz/programa.log" 2>&1 &
programa=$!
configuracion="$raiz/casa/.config/Brevaluxion/BrevaluxionCobros"
for _ in $(seq 200); do
    [ -d "$configuracion" ] && break
    kill -0 "$programa" 2>/dev/null || break
    sleep 0.05
done
[ -d "$configuracion" ] || { cat "$raiz/programa.log"; fallar "the program did not reach its login (no $configuracion)"; }
kill -0 "$programa" 2>/dev/null || { cat "$raiz/programa.log"; fallar "the program ended at its login"; }
[ ! -e "$raiz/instalado/usr/bin/Vrak.ini" ] || fallar "the program wrote beside itself"
echo "PASS: the package installs and both programs start from it ($version)"
echo "1 passed, 0 failed"
