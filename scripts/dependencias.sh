#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those present.
# Sourced by ejecutar.sh and probar.sh.
PAQUETES=(
    build-essential cmake ninja-build ccache pkg-config clang-format
    libsqlite3-dev qt6-base-dev
    libcurl4-openssl-dev libzip-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 fonts-dejavu-core fontconfig
    poppler-utils qt6-translations-l10n
)

instalar_dependencias() {
    local faltan=()
    for p in "${PAQUETES[@]}"; do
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
