/*
 * Supplies the reports with their common pieces: abbreviation lists, paper sizes, image paths, the
 * print date and the times of each timetable row. Row times come from HorasMarco, which can hold a
 * time both as minutes and as text; the row functions decide which counts and fall back to a
 * default when neither is usable. They only read that table, so they can be called in any order.
 */
#include "printing/impresion.h"

#include "checks/asignaclav.h"
#include "checks/paragen.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/texto.h"

#include <cstdio>
#include <cstring>
#include <ctime>

bool ColorUltimaImpresion = false;

// Commas at both ends let a whole abbreviation be searched for as ",1A,": "1A,1B  " becomes
// ",1A,1B,". Blank input gives an empty string, not a lone comma.
std::string ListaAbrev(const std::string& texto) {
    std::string t = texto;
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    if (t.empty()) return {};
    // A list longer than the field is cut at its last whole abbreviation, so
    // no timetable is matched by a piece of a name.
    constexpr std::size_t largo = 99;
    std::string lista = "," + t + ",";
    if (lista.size() > largo) {
        lista.resize(largo);
        const auto coma = lista.rfind(',');
        lista.resize(coma == std::string::npos ? 0 : coma + 1);
        // A single abbreviation too long for the field leaves just the leading comma, which is
        // turned into an empty list.
        if (lista == ",") lista.clear();
    }
    return lista;
}

// Name, width and height in millimetres. The names are Latin-1, and the space after \xd7 is
// needed: a digit there would be read as part of the escape.
const RegPapel TablaPapeles[44] = {
    {"Definido por el usuario", 210, 210},
    {"4A0 1682 \xd7 2378", 1682, 2378},
    {"2A0 1189 \xd7 1682", 1189, 1682},
    {"A0 841 \xd7 1189", 841, 1189},
    {"A1 594 \xd7 841", 594, 841},
    {"A2 420 \xd7 594", 420, 594},
    {"A3 297 \xd7 420", 297, 420},
    {"A4 210 \xd7 297", 210, 297},
    {"A5 148 \xd7 210", 148, 210},
    {"A6 105 \xd7 148", 105, 148},
    {"A7 74 \xd7 105", 74, 105},
    {"A8 52 \xd7 74", 52, 74},
    {"A9 37 \xd7 52", 37, 52},
    {"A10 26 \xd7 37", 26, 37},
    {"B0 1000 \xd7 1414", 1000, 1414},
    {"B1 707 \xd7 1000", 707, 1000},
    {"B2 500 \xd7 707", 500, 707},
    {"B3 353 \xd7 500", 353, 500},
    {"B4 250 \xd7 353", 250, 353},
    {"B5 176 \xd7 250", 176, 250},
    {"B6 125 \xd7 176", 125, 176},
    {"B7 88 \xd7 125", 88, 125},
    {"B8 62 \xd7 88", 62, 88},
    {"B9 44 \xd7 62", 44, 62},
    {"B10 31 \xd7 44", 31, 44},
    {"C0 917 \xd7 1297", 917, 1297},
    {"C1 648 \xd7 917", 648, 917},
    {"C2 458 \xd7 648", 458, 648},
    {"C3 324 \xd7 458", 324, 458},
    {"C4 229 \xd7 324", 229, 324},
    {"C5 162 \xd7 229", 162, 229},
    {"C6 114 \xd7 162", 114, 162},
    {"C7 81 \xd7 114", 81, 114},
    {"C8 57 \xd7 81", 57, 81},
    {"C9 40 \xd7 57", 40, 57},
    {"C10 28 \xd7 40", 28, 40},
    {"Pliego 320 \xd7 480", 320, 480},
    {"Folio 220 \xd7 320", 220, 320},
    {"Cuartilla  160 \xd7 220", 160, 220},
    {"Octavilla 110 \xd7 160", 110, 160},
    {"Letter (Carta) 279 \xd7 216", 279, 216},
    {"Legal (Oficio) 356 \xd7 216", 356, 216},
    {"Tabloid 432 \xd7 279", 432, 279},
    {"", 0, 0},
};

PapelInforme PapelDe(const RegConfCelda& reg) {
    PapelInforme p;
    p.ancho = reg.AnchoPapel;
    p.alto = reg.AltoPapel;
    p.margenSup = reg.MargenSup;
    p.margenIzq = reg.MargenIzq;
    p.margenInf = reg.MargenInf;
    p.margenDer = reg.MargenDer;
    p.columnas = reg.Columnas > 0 ? reg.Columnas : 1;
    // A stored paper with no size falls back to A4 rather than printing nothing.
    if (!(p.ancho > 1) || !(p.alto > 1)) {
        // Both sides are replaced together, so a stored 500 by 0 becomes 210 by 297 and not 500 by
        // 297.
        p.ancho = 210;
        p.alto = 297;
    }
    return p;
}

// A .jpg wins over a .bmp of the same name; the result is empty when neither exists.
std::string RutaImagenPrograma(const std::string& base) {
    for (const char* ext : {".jpg", ".bmp"}) {
        const std::string ruta = UnirRuta(CarpetaPrograma, base + ext);
        if (ExisteArchivo(ruta)) return BuscarArchivo(ruta);
    }
    return {};
}

std::string FechaImpresion() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char texto[40];
    std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S", &tm);
    return texto;
}

namespace {

// Any single character may separate hours and minutes, so "8:30" and "8.30" both give 510. Hours
// up to 47 allow times past midnight. Unreadable text also returns 0, and only `valida` tells it
// from 00:00.
int LeerMinutosHora(const RegHoraMarco& h, bool& valida) {
    const std::size_t largo = std::min<std::size_t>(h.largoHORA, sizeof h.HORA - 1);
    const std::string hora(h.HORA, strnlen(h.HORA, largo));
    int hh = 0, mm = 0;
    char sep = 0;
    valida = std::sscanf(hora.c_str(), "%d%c%d", &hh, &sep, &mm) == 3 && hh >= 0 && hh < 48 && mm >= 0 && mm < 60;
    return valida ? hh * 60 + mm : 0;
}

bool FilaValida(int marco, int fila) {
    return marco >= 0 && marco < NumMarcos && fila >= 0 && fila < FranjasDia;
}

} // namespace

int InicioFila(int marco, int fila) {
    if (!FilaValida(marco, fila)) return 0;
    const RegHoraMarco& h = HorasMarco[marco][fila];
    // A start of 0 with a positive duration is a real midnight; the text is read only when neither
    // number is set.
    if (h.inicioMinutos > 0 || h.duracionMinutos > 0) return h.inicioMinutos;
    bool valida = false;
    return LeerMinutosHora(h, valida);
}

// Tries the stored minutes, then the leading digits of DURA ("50 min" gives 50), then 55. The
// result is always positive.
int DuracionFila(int marco, int fila) {
    if (!FilaValida(marco, fila)) return 55;
    const RegHoraMarco& h = HorasMarco[marco][fila];
    if (h.duracionMinutos > 0) return h.duracionMinutos;
    int minutos = 0;
    const std::size_t largo = std::min<std::size_t>(h.largoDURA, sizeof h.DURA - 1);
    // The cap inside the loop keeps a long run of digits from overflowing the int.
    for (std::size_t k = 0; k < largo && h.DURA[k] >= '0' && h.DURA[k] <= '9'; ++k)
        minutos = std::min(minutos * 10 + (h.DURA[k] - '0'), 100000);
    return minutos > 0 ? minutos : 55;
}

// TEXTO is used as it stands when filled in; otherwise the label is built from HORA, or 00:00 if
// unreadable, and the row's duration.
std::string TextoHoraFila(int marco, int fila) {
    if (!FilaValida(marco, fila)) return {};
    const RegHoraMarco& h = HorasMarco[marco][fila];
    std::string texto(h.TEXTO, strnlen(h.TEXTO, sizeof h.TEXTO));
    if (!texto.empty()) return texto;
    bool valida = false;
    int inicio = LeerMinutosHora(h, valida);
    if (!valida) inicio = 0;
    const int fin = inicio + DuracionFila(marco, fila);
    char buf[24];
    // "08:30" with 55 minutes prints "08:30-09:25". Hours are not wrapped at 24, so 23:30 plus 40
    // minutes ends at 24:10; the remainder by 100 holds them to two digits.
    std::snprintf(buf, sizeof buf, "%02d:%02d-%02d:%02d", (inicio / 60) % 100, inicio % 60, (fin / 60) % 100, fin % 60);
    return buf;
}
