// zarvis-imprimir DOCUMENT.dat [--tipo 1|2|3] [--salida HORARIOS.pdf] [--repeticiones N]
//
// Opens a document with a solution as the program does and times the export
// of every timetable of one kind (1 teachers, the default; 2 groups; 3 rooms)
// into one PDF file, as the e-mail of timetables builds its attachments: the
// layout of the pages in the core and the painting of the PDF file. Prints
// one line of figures, the medians of the runs:
//   horarios=N paginas=N maquetar_s=X pdf_s=X total_s=X bytes=N

#include "../programa.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "checks/tablasdocumento.h"
#include "platform/archivos.h"
#include "platform/gui/medidorqt.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "printing/gui/pintarinforme.h"
#include "printing/horario.h"
#include "printing/impresion.h"
#include "shell/configuracion.h"
#include "shell/documento.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point a, Reloj::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string documento, salida;
    int tipo = 1, repeticiones = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tipo" && i + 1 < argc)
            tipo = std::clamp(std::atoi(argv[++i]), 1, 3);
        else if (a == "--salida" && i + 1 < argc)
            salida = argv[++i];
        else if (a == "--repeticiones" && i + 1 < argc)
            repeticiones = std::max(std::atoi(argv[++i]), 1);
        else if (documento.empty() && !a.empty() && a[0] != '-')
            documento = a;
    }
    if (documento.empty()) {
        std::cerr << "uso: zarvis-imprimir DOCUMENTO.dat [--tipo 1|2|3] [--salida HORARIOS.pdf] [--repeticiones N]\n";
        return 1;
    }
    QApplication app(argc, argv);
    ProgramaBanco programa;
    if (!programa.Preparar("zarvis-imprimir")) return 2;
    const std::filesystem::path& carpeta = programa.carpeta;
    std::error_code ec;
    if (!AbrirDocumentoBanco(documento)) return 2;
    if (salida.empty()) salida = (carpeta / "horarios.pdf").string();

    MedidorQt medidor;
    std::vector<double> maquetar, pdf, total;
    std::size_t paginas = 0;
    int horarios = 0;
    for (int r = 0; r < repeticiones; ++r) {
        const auto t0 = Reloj::now();
        const DocumentoImpreso doc = InformeHorarios(tipo, EleccionImpresion{}, EstadoVistaImpresion{}, medidor);
        const auto t1 = Reloj::now();
        if (std::string motivo; !EscribirPdf(doc, salida, &motivo)) {
            std::cerr << "no se pudo escribir " << salida << ": " << Utf8DeLatin1(motivo) << "\n";
            return 2;
        }
        const auto t2 = Reloj::now();
        maquetar.push_back(Segundos(t0, t1));
        pdf.push_back(Segundos(t1, t2));
        total.push_back(Segundos(t0, t2));
        paginas = doc.paginas.size();
        horarios = static_cast<int>(FilasHorario(tipo).size());
    }
    std::printf("horarios=%d paginas=%zu maquetar_s=%.3f pdf_s=%.3f total_s=%.3f bytes=%lld\n", horarios, paginas,
                Mediana(maquetar), Mediana(pdf), Mediana(total),
                static_cast<long long>(std::filesystem::file_size(salida, ec)));
    std::filesystem::remove_all(carpeta, ec);
    return 0;
}
