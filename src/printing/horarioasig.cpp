/*
 * Collects one subject's sessions into a scratch table and prints that table as a landscape weekly
 * grid. The filling step writes one row per period, with teachers, groups and rooms already turned
 * into text, so the report never looks at the sessions themselves. The two steps share the table
 * and the number of sessions in the fullest cell, which the first hands out and the second needs
 * for its row height. Filling therefore has to come first, for the same subject.
 */
#include "printing/horarioasig.h"
#include "platform/texto.h"

#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/tabladatos.h"
#include "printing/impresion.h"

#include <algorithm>
#include <cstring>

namespace {

// Effective entities as the subject timetable counts them: a real value is below VARIOS.
int ValorReal(int v) {
    // VARIOS, anything above it and negative values all become -1, so callers test for a single
    // "none".
    return v >= 0 && v < VARIOS ? v : -1;
}
// A reassigned teacher wins over the session's own; the chosen one counts only when the own field
// is VARIOS. With no reassignment, profesor VARIOS and profesorElegido 7, the result is 7.
int Profesor(const RegSesion& s) {
    if (ValorReal(s.profesorReasignado) >= 0) return s.profesorReasignado;
    if (ValorReal(s.profesor) >= 0) return s.profesor;
    if (s.profesor == VARIOS && ValorReal(s.profesorElegido) >= 0) return s.profesorElegido;
    return -1;
}
// Unlike teacher and room, a group of VARIOS has no chosen value to fall back on and gives -1.
int GrupoDeLaSesion(const RegSesion& s) {
    if (ValorReal(s.grupoReasignado) >= 0) return s.grupoReasignado;
    return ValorReal(s.grupo);
}
int AulaDeSesion(const RegSesion& s) {
    if (ValorReal(s.aulaReasignada) >= 0) return s.aulaReasignada;
    if (ValorReal(s.aula) >= 0) return s.aula;
    if (s.aula == VARIOS && ValorReal(s.aulaElegida) >= 0) return s.aulaElegida;
    return -1;
}

// Group 1A in room Lab adds " (1A-Lab)" to the teacher's name; if only one of the two is known, it
// stands alone without the dash.
std::string Entrada(const RegSesion& s) {
    const int p = Profesor(s), g = GrupoDeLaSesion(s), a = AulaDeSesion(s);
    std::string t = p >= 0 && p < MaxProfesores ? TextoFijo(ListaProfesores[p].NOMBRE) : std::string();
    const std::string ga = g >= 0 && g < MaxGrupos ? TextoFijo(ListaGrupos[g].ABREV) : std::string();
    const std::string aa = a >= 0 && a < MaxAulas ? TextoFijo(ListaAulas[a].ABREV) : std::string();
    if (g >= 0 && a >= 0)
        t += " (" + ga + "-" + aa + ")";
    else if (g >= 0)
        t += " (" + ga + ")";
    else if (a >= 0)
        t += " (" + aa + ")";
    return t;
}

} // namespace

bool RellenarHorarioAsig(const std::string& abrev, int& maxSesionesCelda) {
    maxSesionesCelda = 0;
    if (abrev.empty() || !DataMod || !DataMod->FDConnectionTemp.Abierta()) return false;
    const int asig = BuscaAbrevAsig(abrev.c_str(), -1);
    if (asig < 0 || asig >= VARIOS) return false;
    TablaDatos t(DataMod->FDConnectionTemp, "horarioasig", "N");
    if (!t.Abrir() || !t.Vaciar()) return false;
    const int paso = usarMediasHoras ? 1 : 2;
    int fila = 1;
    // N is the half-period index within a day, Hora the number printed. With nHoras 6 and no half
    // periods, N runs 0, 2, up to 10 while Hora runs 1 to 6.
    for (int k = 0; k < 2 * nHoras; k += paso) {
        t.Anadir();
        t.Campo("N").PonerEntero(k);
        t.Campo("Hora").PonerEntero(fila++);
        t.Grabar();
    }
    int contadores[7][40] = {};
    const int porDia = 2 * nHoras;
    for (int i = 0; i <= UltimaSesion && porDia > 0; ++i) {
        const RegSesion* s = PtrSesion(i);
        if (!s || s->nombreAsig != asig) continue;
        // With nHoras 6 a day spans 12 positions, so position 28 is day 2, half period 4: column
        // Dia3 in the row whose Hora is 3.
        const int media = s->posicion % porDia, dia = s->posicion / porDia;
        if (!t.BuscarClave({std::to_string(media)})) continue; // unplaced, or no row of its own
        // A negative multiple of porDia leaves remainder 0 and does find a row, so the day must be
        // checked before it indexes contadores.
        if (dia < 0 || dia >= 7) continue;
        ++contadores[dia][media];
        const std::string columna = "Dia" + std::to_string(dia + 1);
        t.Editar();
        t.Campo(columna).PonerTexto(t.Campo(columna).Texto() + Entrada(*s) + "\r\n");
        t.Grabar();
    }
    t.Cerrar();
    for (const auto& dia : contadores)
        for (int c : dia)
            maxSesionesCelda = std::max(maxSesionesCelda, c);
    return true;
}

DocumentoImpreso InformeHorarioAsig(const std::string& textoAsignatura, int maxSesionesCelda,
                                    const MedidorTexto& medidor) {
    (void)medidor; // the report's fonts and places are fixed
    DocumentoImpreso doc;
    doc.titulo = "Listado";
    PapelInforme papel;
    papel.ancho = 297;
    papel.alto = 210;
    Maquetador m(doc, papel);
    const double ancho = m.AnchoUtil();
    const FuenteTexto arial10{"Arial", 10};
    FuenteTexto negrita = arial10;
    negrita.negrita = true;
    const std::string fecha = FechaImpresion();
    const std::string logo = RutaImagenPrograma("logozv");
    m.FijarCabecera([&](Banda& b, int) {
        b.alto = 75;
        b.Imagen(0, 0, 65, 73, logo);
        b.Texto(112, 0, 300, 18, TextoFijo(TextoHorario) + " - " + textoAsignatura, negrita);
        b.Texto(113, 24, 400, 18, TextoFijo(NombreCentro), arial10);
        b.Texto(419, 2, 200, 18, fecha, arial10);
        b.Texto(678, 0, std::max(0.0, ancho - 678), 18, "ZarviWin Plus V2", arial10);
        const int izq[5] = {79, 274, 463, 661, 855};
        for (int d = 0; d < 5; ++d)
            b.Texto(izq[d], 54, 180, 18, TextoFijo(NombresDias[d]), arial10);
        b.Linea(0, 74, ancho, 74, 0);
    });
    if (!DataMod || !DataMod->FDConnectionTemp.Abierta()) return doc;
    TablaDatos t(DataMod->FDConnectionTemp, "horarioasig", "N");
    if (!t.Abrir() || t.Vacia()) return doc;
    // Ten units per line of the fullest cell, the same for each row: 3 sessions give 31. With none
    // the height is 1, hence the lower limit on the text heights below.
    const double alto = 10.0 * maxSesionesCelda + 1;
    const FuenteTexto arial8{"Arial", 8}, arial6{"Arial", 6};
    const double izq[6] = {2, 78, 272, 466, 660, 854};
    const double anchos[6] = {72, 192, 192, 192, 192, 189};
    for (t.Primero(); !t.Fin(); t.Siguiente()) {
        Banda b;
        b.alto = alto;
        b.Caja(0, 0, ancho, alto, 0xFFFFFF, false, Trazo::Solido, 0);
        b.Texto(izq[0], 0, anchos[0], std::max(1.0, alto - 1), t.Campo("Hora").Texto(), arial8);
        for (int d = 0; d < 5; ++d) {
            std::string texto = t.Campo("Dia" + std::to_string(d + 1)).Texto();
            // Carriage returns go first, or the trimming would stop at the one before the last
            // newline. "A\r\nB\r\n" becomes "A\nB", with no blank line at the end.
            texto.erase(std::remove(texto.begin(), texto.end(), '\r'), texto.end());
            while (!texto.empty() && texto.back() == '\n')
                texto.pop_back();
            b.Texto(izq[d + 1], 0, anchos[d + 1], std::max(1.0, alto - 1), texto, arial6, nullptr, true);
        }
        // Rules at the right edge of the first five columns (74, 270, 464, 658, 852); the box
        // already closes the last one.
        for (int k = 0; k < 5; ++k)
            b.Linea(izq[k] + anchos[k], 0, izq[k] + anchos[k], alto, 0);
        m.Colocar(b);
    }
    return doc;
}
