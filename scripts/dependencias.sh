#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those present.
# Sourced by ejecutar.sh and probar.sh; the test command also asks for the
# test and benchmark libraries and tools (instalar_dependencias pruebas).
PAQUETES=(
    build-essential cmake ninja-build ccache pkg-config
    libsqlite3-dev qt6-base-dev
    libcurl4-openssl-dev libzip-dev
    fonts-liberation2 fonts-dejavu-core fontconfig
    qt6-translations-l10n
)
PAQUETES_PRUEBAS=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format poppler-utils
    xvfb xauth openbox x11-utils
)

instalar_dependencias() {
    local paquetes=("${PAQUETES[@]}")
    [ "${1:-}" = "pruebas" ] && paquetes+=("${PAQUETES_PRUEBAS[@]}")
    local faltan=()
    for p in "${paquetes[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
    done
    if [ ${#faltan[@]} -eq 0 ]; then
        echo "== Paquetes: todos presentes"
        return 0
    fi
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "ERROR: faltan paquetes (${faltan[*]}) y no hay sudo para instalarlos"; return 1; }
        sudo="sudo"
    fi
    echo "== Instalando paquetes: ${faltan[*]}"
    $sudo apt-get update -qq >/dev/null || { echo "ERROR: apt-get update ha fallado"; return 1; }
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}" >/dev/null ||
        { echo "ERROR: no se han podido instalar los paquetes: ${faltan[*]}"; return 1; }
}
