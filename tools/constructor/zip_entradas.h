// A zip archive of many tiny stored entries, written byte by byte: libzip
// takes minutes to write tens of thousands of them.
#pragma once

#include <cstdint>
#include <string>

// Entries "e0", "e1"... each holding "x"; up to 65,535 (the plain end
// record's counts).
inline std::string ZipDeEntradasPequenas(int entradas) {
    std::string z, central;
    auto poner = [](std::string& s, std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    const std::uint32_t crc = 0x8CDC1683; // of "x"
    for (int k = 0; k < entradas; ++k) {
        const std::string nombre = "e" + std::to_string(k);
        const auto desde = static_cast<std::uint32_t>(z.size());
        z += "PK\x03\x04";
        for (std::uint32_t v : {20u, 0u, 0u, 0u, 0u})
            poner(z, v, 2);
        for (std::uint32_t v : {crc, 1u, 1u})
            poner(z, v, 4);
        poner(z, static_cast<std::uint32_t>(nombre.size()), 2);
        poner(z, 0, 2);
        z += nombre + "x";
        central += "PK\x01\x02";
        for (std::uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u})
            poner(central, v, 2);
        for (std::uint32_t v : {crc, 1u, 1u})
            poner(central, v, 4);
        for (std::uint32_t v : {static_cast<std::uint32_t>(nombre.size()), 0u, 0u, 0u, 0u})
            poner(central, v, 2);
        poner(central, 0, 4);
        poner(central, desde, 4);
        central += nombre;
    }
    const auto inicioCentral = static_cast<std::uint32_t>(z.size());
    z += central + "PK\x05\x06";
    for (std::uint32_t v : {0u, 0u, static_cast<std::uint32_t>(entradas), static_cast<std::uint32_t>(entradas)})
        poner(z, v, 2);
    poner(z, static_cast<std::uint32_t>(central.size()), 4);
    poner(z, inicioCentral, 4);
    poner(z, 0, 2);
    return z;
}
