// zarvis-listas [--lineas N] [--sesiones N] [--repeticiones N]
//
// Times the printed lists from their rows to a PDF file: the data-grid list
// of N subject lines (20 columns of the lines tab's widths, default 10,000)
// and a session list of N sessions (the fourteen columns, default 3,328, the
// placed sessions of a 150-teacher school); at most the lines and sessions
// the model holds. Prints the medians of the runs:
//   lista=NAME filas=N paginas=N maquetar_s=X pdf_s=X total_s=X

#include "../argumentos.h"

#include "model/modelo.h"
#include "platform/gui/medidorqt.h"
#include "platform/texto.h"
#include "printing/gui/pintarinforme.h"
#include "printing/listas.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// No list of the program has more rows than the model holds lines or sessions.
constexpr long long MaxLineas = MaxAsignaturas, MaxSesionesLista = MaxSesiones;
constexpr long long MaxRepeticiones = 100;

using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point a, Reloj::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool Medir(const char* nombre, const Listado& l, int repeticiones) {
    MedidorQt medidor;
    const std::string ruta = (std::filesystem::temp_directory_path() / "zarvis-listas.pdf").string();
    std::vector<double> maquetar, pdf;
    std::size_t paginas = 0;
    for (int r = 0; r < repeticiones; ++r) {
        const auto a = Reloj::now();
        const DocumentoImpreso doc = InformeListado(l, {}, medidor);
        const auto b = Reloj::now();
        if (std::string motivo; !EscribirPdf(doc, ruta, &motivo)) {
            std::fprintf(stderr, "no se pudo escribir %s: %s\n", ruta.c_str(), Utf8DeLatin1(motivo).c_str());
            return false;
        }
        const auto c = Reloj::now();
        maquetar.push_back(Segundos(a, b));
        pdf.push_back(Segundos(b, c));
        paginas = doc.paginas.size();
    }
    std::printf("lista=%s filas=%zu paginas=%zu maquetar_s=%.3f pdf_s=%.3f total_s=%.3f\n", nombre, l.filas.size(),
                paginas, Mediana(maquetar), Mediana(pdf), Mediana(maquetar) + Mediana(pdf));
    std::filesystem::remove(ruta);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int lineas = 10000, sesiones = 3328, repeticiones = 5;
    // Bounded, so that a mistyped count ends with a word instead of running for hours.
    const struct {
        const char* nombre;
        int* valor;
        long long maximo;
    } opciones[] = {{"--lineas", &lineas, MaxLineas},
                    {"--sesiones", &sesiones, MaxSesionesLista},
                    {"--repeticiones", &repeticiones, MaxRepeticiones}};
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        bool conocida = false;
        for (const auto& o : opciones) {
            if (a != o.nombre) continue;
            conocida = true;
            long long v = 0;
            if (i + 1 >= argc || !EnteroEnRango(argv[i + 1], 1, o.maximo, v)) {
                std::fprintf(stderr, "%s %s: se espera un n\xc3\xbamero de 1 a %lld\n", o.nombre,
                             i + 1 < argc ? argv[i + 1] : "", o.maximo);
                return 1;
            }
            *o.valor = static_cast<int>(v);
        }
        if (!conocida) {
            std::fprintf(stderr, "uso: zarvis-listas [--lineas N] [--sesiones N] [--repeticiones N]\n");
            return 1;
        }
    }
    QApplication app(argc, argv);
    const FuenteTexto fuente{"MS Sans Serif", 8};
    const double w = AnchoO(MedidorQt(), fuente);

    Listado lineasAsig;
    lineasAsig.titulo = "Lista de asignaturas";
    lineasAsig.fuente = fuente;
    const int anchos[20] = {3, 5, 12, 40, 12, 12, 12, 12, 3, 4, 4, 8, 4, 5, 8, 4, 4, 10, 3, 3};
    double x = 5;
    for (int c = 0; c < 20; ++c) {
        lineasAsig.columnas.push_back({"C" + std::to_string(c), x, anchos[c] * (w - 2)});
        x += static_cast<int>(anchos[c] * (w - 2));
    }
    for (int f = 0; f < lineas; ++f) {
        std::vector<std::string> fila;
        for (int c = 0; c < 20; ++c)
            fila.push_back(c == 3 ? "Lengua castellana y literatura" : "A" + std::to_string((f + c) % 997));
        lineasAsig.filas.push_back(std::move(fila));
    }
    if (!Medir("lineas", lineasAsig, repeticiones)) return 2;

    // The session list's columns as the report lays them out, with rows made up.
    Listado sesionesLista;
    {
        sesionesLista.titulo = "Sesiones colocadas";
        sesionesLista.altoCabecera = 114;
        sesionesLista.cabecerasDosLineas = true;
        sesionesLista.fuenteFilasPropia = true;
        sesionesLista.fuenteFilas = FuenteTexto{"Arial", 7};
        sesionesLista.fuente = fuente;
        const double izq[14] = {2, 43, 97, 152, 207, 262, 317, 372, 426, 474, 522, 573, 618, 654};
        const double ancho[14] = {41, 55, 55, 55, 55, 55, 55, 55, 41, 41, 41, 41, 28, 71};
        for (int c = 0; c < 14; ++c)
            sesionesLista.columnas.push_back({"Col " + std::to_string(c), izq[c], ancho[c]});
        for (int f = 0; f < sesiones; ++f)
            sesionesLista.filas.push_back(
                {std::to_string(f + 1), "MAT", "AGU", "", "1A", "", "A12", "", "4", "0", "", "", "", "Martes (3)"});
    }
    if (!Medir("sesiones", sesionesLista, repeticiones)) return 2;
    return 0;
}
