/*
 * Keeps the two lists behind the group dialog, the lines in the scratch table AsigTemp and the
 * optional subjects in Optativas, and writes them to the document. CargarListas fills both from an
 * existing group or from the template course, MoverDerecha and MoverIzquierda carry a subject
 * across, and CrearGrupo stores the result. AbrevGrupoActual and NivCurActual must be set before
 * CargarListas is called, since they decide which of the two sources is used. The three
 * reservation lists last from one AbrirAnadirGrupo to the next, so several groups created in a row
 * get different slots.
 */
#include "entrydialogs/anadirgrupo.h"

#include "entrydialogs/anadirentidades.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/tabladatos.h"

#include <algorithm>

std::vector<std::pair<std::string, std::string>> Optativas;
std::string AbrevGrupoActual, NivCurActual;

namespace {

// Slots handed out since the dialog opened.
std::vector<int> gruposReservados, asignaturasReservadas, nombresReservados;

// The line columns the group's list carries.
const char* const ColumnasLinea[] = {"ASIG", "GRUP", "PROF",    "AULA0",    "NALUM",    "NHORAS",   "SESI",
                                     "TIPO", "NCON", "SESICON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PREF"};

// Deletes through a cursor of its own every row whose `campo` is `valor`,
// each through the data module's delete rule of `regla` (when it has one).
void BorrarFilas(const char* tabla, const char* campo, const std::string& valor, TablaDatos& regla) {
    // A separate cursor leaves the position of the caller's tables alone, but those tables must be
    // refreshed afterwards to notice the missing rows.
    TablaDatos t(DataMod->FDConnection, tabla, campo);
    if (!t.Abrir()) return;
    t.AntesDeBorrar = regla.AntesDeBorrar;
    // The search starts again after each deletion because the row found before is gone. A refused
    // deletion has to end the loop, or the same row would be found for ever.
    while (t.Localizar(campo, valor))
        if (!t.Borrar()) break;
}

// The scratch table is shared, so a function that moves its cursor also moves the current line
// that MoverIzquierda works on.
TablaDatos& Temporal() {
    TablaDatos& t = DataMod->TablaAsigTemp;
    if (!t.Abierta()) t.Abrir();
    return t;
}

// Returns an empty text both when the template table cannot be opened and when it lacks the
// abbreviation; MoverIzquierda relies on that to look in NomAsg instead.
std::string NombrePlantilla(const std::string& abrev) {
    TablaDatos t(DataMod->FDConnectionPlanti, "NomAsgPl", "ABREV");
    return t.Abrir() && t.Localizar("ABREV", abrev) ? t.Campo("NOMBRE").Texto() : std::string();
}

// Once the list holds FilasOptativas rows, further subjects are dropped without notice.
void AnadirOptativa(const std::string& abrev, const std::string& nombre) {
    if (static_cast<int>(Optativas.size()) < FilasOptativas) Optativas.emplace_back(abrev, nombre);
}

// Reads the rows by number instead of walking them with Primero and Siguiente, and compares the
// exact text of ASIG.
bool TieneLinea(const std::string& asig) {
    TablaDatos& t = Temporal();
    for (int f = 0; f < t.NumFilasVista(); ++f)
        if (t.ValorEn(f, t.Campo("ASIG").Posicion()).Texto() == asig) return true;
    return false;
}

} // namespace

void AbrirAnadirGrupo() {
    gruposReservados.clear();
    asignaturasReservadas.clear();
    nombresReservados.clear();
    TablaDatos grup(DataMod->FDConnection, "Grup", "N");
    if (grup.Abrir() && grup.NumRegistros() == 1) {
        grup.Primero();
        if (grup.Campo("ABREV").Texto() == "10") {
            // This local cursor has no delete rule of its own, so it borrows the one of the main
            // table before deleting.
            grup.AntesDeBorrar = DataMod->TablaGrup.AntesDeBorrar;
            grup.Borrar();
        }
    }
    VaciarListas();
}

void VaciarListas() {
    TablaDatos& t = Temporal();
    // CargarListas leaves the scratch table in ASIG order for an existing group, so the order by N
    // is restored here before the next load.
    t.FijarIndice("N");
    t.Vaciar();
    t.Refrescar();
    Optativas.clear();
}

// With AbrevGrupoActual empty both lists stay empty. For an existing group the parameters are
// ignored and NivCurActual picks the course: if the group has lines for A and B and the course
// lists A, B and C, only C becomes optional.
void CargarListas(const std::string& nivCur, const std::string& abrev) {
    VaciarListas();
    if (AbrevGrupoActual.empty()) return;
    TablaDatos grup(DataMod->FDConnection, "Grup", "ABREV");
    if (!grup.Abrir() || !grup.Localizar("ABREV", AbrevGrupoActual)) {
        CargarListasPlantilla(nivCur, abrev);
        return;
    }
    // An existing group: its lines, and its course's subjects it lacks.
    TablaDatos asig(DataMod->FDConnection, "Asig", "GRUP;N");
    TablaDatos& t = Temporal();
    if (asig.Abrir())
        for (asig.Primero(); !asig.Fin(); asig.Siguiente()) {
            if (asig.Campo("GRUP").Texto() != AbrevGrupoActual) continue;
            // A row that cannot be added ends the copy, while one that cannot be stored is
            // cancelled and the next is tried.
            if (!t.Anadir()) break;
            t.Campo("N").PonerEntero(asig.Campo("N").Entero());
            // CrearGrupo deletes the group's rows in Asig and writes them again from this table,
            // so a line column that must survive an edit has to be in ColumnasLinea.
            for (const char* c : ColumnasLinea)
                if (CampoDatos* o = asig.BuscarCampo(c)) t.Campo(c).PonerTexto(o->Texto());
            if (!t.Grabar()) t.Cancelar();
        }
    t.FijarIndice("ASIG");
    TablaDatos curso(DataMod->FDConnectionPlanti, "AsigCurPl", "NIVCUR;N");
    if (curso.Abrir())
        for (curso.Primero(); !curso.Fin(); curso.Siguiente()) {
            const std::string a = curso.Campo("ABREV").Texto();
            if (curso.Campo("NIVCUR").Texto() == NivCurActual && !TieneLinea(a)) AnadirOptativa(a, NombrePlantilla(a));
        }
    t.Primero();
}

// Adds to whatever the lists hold, so a caller other than CargarListas must run VaciarListas
// first. Rows whose BLOQUE is "C" become lines; any other value, an empty one included, goes to
// the optional list.
void CargarListasPlantilla(const std::string& nivCur, const std::string& abrev) {
    TablaDatos curso(DataMod->FDConnectionPlanti, "AsigCurPl", "NIVCUR;N");
    TablaDatos& t = Temporal();
    if (curso.Abrir())
        for (curso.Primero(); !curso.Fin(); curso.Siguiente()) {
            if (curso.Campo("NIVCUR").Texto() != nivCur) continue;
            const std::string a = curso.Campo("ABREV").Texto();
            if (curso.Campo("BLOQUE").Texto() == "C") {
                if (!t.Anadir()) break;
                t.Campo("ASIG").PonerTexto(a);
                t.Campo("GRUP").PonerTexto(abrev);
                t.Campo("NHORAS").PonerTexto(curso.Campo("NHORAS").Texto());
                t.Campo("SESI").PonerTexto(curso.Campo("SESIONES").Texto());
                if (!t.Grabar()) t.Cancelar();
            } else {
                AnadirOptativa(a, NombrePlantilla(a));
            }
        }
    t.Primero();
}

// The subject leaves Optativas only after its line has been stored, so a failure at any step keeps
// it in the list. GRUP is not filled in here, because CrearGrupo writes it on every line.
bool MoverDerecha(int fila, const std::string& nivCur) {
    if (fila < 0 || fila >= static_cast<int>(Optativas.size()) || Optativas[fila].first.empty()) return false;
    const std::string abrev = Optativas[fila].first;
    TablaDatos curso(DataMod->FDConnectionPlanti, "AsigCurPl", "NIVCUR;N");
    if (!curso.Abrir() || !curso.LocalizarCampos({"NIVCUR", "ABREV"}, {nivCur, abrev})) return false;
    TablaDatos& t = Temporal();
    if (!t.Anadir()) return false;
    t.Campo("ASIG").PonerTexto(abrev);
    t.Campo("NHORAS").PonerTexto(curso.Campo("NHORAS").Texto());
    t.Campo("SESI").PonerTexto(curso.Campo("SESIONES").Texto());
    if (!t.Grabar()) {
        t.Cancelar();
        return false;
    }
    Optativas.erase(Optativas.begin() + fila);
    return true;
}

bool MoverIzquierda() {
    TablaDatos& t = Temporal();
    if (t.Vacia()) return false;
    // Read before the deletion, which takes the current row away. Only the abbreviation and a name
    // go back to the list: the line's teacher, rooms and edited hours are lost, and MoverDerecha
    // starts again from the template's values.
    const std::string abrev = t.Campo("ASIG").Texto();
    // A full list takes nothing back: the line stays in the group.
    if (abrev.empty() || static_cast<int>(Optativas.size()) >= FilasOptativas) return false;
    std::string nombre = NombrePlantilla(abrev);
    if (nombre.empty()) {
        TablaDatos n(DataMod->FDConnection, "NomAsg", "ABREV");
        if (n.Abrir() && n.Localizar("ABREV", abrev)) nombre = n.Campo("NOMBRE").Texto();
    }
    if (!t.Borrar()) return false;
    Optativas.emplace_back(abrev, nombre);
    return true;
}

bool CrearGrupo(const DatosGrupo& g) {
    TDataMod& dm = *DataMod;
    const std::string cuad(400, '.');
    TablaDatos grup(dm.FDConnection, "Grup", "ABREV");
    TablaDatos asig(dm.FDConnection, "Asig", "N");
    TablaDatos nomAsg(dm.FDConnection, "NomAsg", "ABREV");
    TablaDatos nomAsgPl(dm.FDConnectionPlanti, "NomAsgPl", "ABREV");
    if (!grup.Abrir() || !asig.Abrir() || !nomAsg.Abrir()) return false;
    // The template names are optional: without that table the group and its lines are still
    // written and only the missing subject names are skipped.
    const bool plantilla = nomAsgPl.Abrir();
    dm.TablaGrup.DesactivarControles();
    dm.CargaMasiva = 1;
    // Every return below has to pass through this function, otherwise the bulk load flag stays set
    // and the controls of TablaGrup stay disconnected.
    auto terminar = [&dm](bool bien) {
        dm.CargaMasiva = 0;
        dm.TablaGrup.ActivarControles();
        return bien;
    };
    if (grup.Localizar("ABREV", g.abrev)) {
        // An existing group keeps its row; its lines are replaced.
        BorrarFilas("Asig", "GRUP", g.abrev, dm.TablaAsig);
        // The rows went through another cursor, so this one is read again before its row count
        // numbers the new lines.
        asig.Refrescar();
    } else {
        const int id = ReservarHueco(ListaGrupos, MaxGrupos, gruposReservados);
        if (id < 0) return terminar(false);
        // Groups are numbered in tens: with three groups in the table the new one gets 40.
        const int n = 10 * grup.NumRegistros() + 10;
        if (!grup.Anadir()) return terminar(false);
        grup.Campo("N").PonerEntero(n);
        grup.Campo("ID").PonerEntero(id);
        grup.Campo("ABREV").PonerTexto(g.abrev);
        grup.Campo("TURNO").PonerTexto(g.turno);
        grup.Campo("NIVEL").PonerTexto(g.nivel);
        grup.Campo("CURSO").PonerTexto(g.curso);
        grup.Campo("GRUPO").PonerTexto(g.grupo);
        grup.Campo("CUAD").PonerTexto(cuad);
        grup.Campo("MAXALUM").PonerTexto("0");
        grup.Campo("BANDAH").PonerTexto("0");
        if (!grup.Grabar()) {
            grup.Cancelar();
            return terminar(false);
        }
    }
    TablaDatos& t = Temporal();
    for (t.Primero(); !t.Fin(); t.Siguiente()) {
        const int id = ReservarHueco(ListaAsignaturas, MaxAsignaturas, asignaturasReservadas);
        if (id < 0) return terminar(false);
        const int n = asig.NumRegistros() + 1;
        if (!asig.Anadir()) return terminar(false);
        asig.Campo("N").PonerEntero(n);
        asig.Campo("ID").PonerEntero(id);
        for (const char* c : ColumnasLinea)
            asig.Campo(c).PonerTexto(t.Campo(c).Texto());
        // Replaces the GRUP just copied, which is empty for lines added by MoverDerecha and may be
        // an older abbreviation for the rest.
        asig.Campo("GRUP").PonerTexto(g.abrev);
        if (!asig.Grabar()) {
            asig.Cancelar();
            return terminar(false);
        }
        const std::string a = t.Campo("ASIG").Texto();
        // The order of the tests matters: the last search leaves nomAsgPl on the template row
        // whose columns are copied below.
        if (a.empty() || !plantilla || nomAsg.Localizar("ABREV", a) || !nomAsgPl.Localizar("ABREV", a)) continue;
        const int slot = ReservarHueco(ListaNombresAsig, MaxNombresAsig, nombresReservados);
        if (slot < 0) return terminar(false);
        const int nn = nomAsg.NumRegistros() + 1;
        dm.NNuevo = nn;
        if (!nomAsg.Anadir()) return terminar(false);
        nomAsg.Campo("N").PonerEntero(nn);
        nomAsg.Campo("ID").PonerEntero(slot);
        nomAsg.Campo("ABREV").PonerTexto(a);
        for (const char* c : {"ABREV8", "NOMBRE"})
            nomAsg.Campo(c).PonerTexto(nomAsgPl.Campo(c).Texto());
        nomAsg.Campo("POND").PonerEntero(nomAsgPl.Campo("POND").Entero());
        nomAsg.Campo("COLORFONDO").PonerTexto(std::to_string(ColorConexion(slot)));
        nomAsg.Campo("ESTILOFOND").PonerEntero(4);
        nomAsg.Campo("COLORFUENT").PonerTexto("0");
        if (!nomAsg.Grabar()) {
            nomAsg.Cancelar();
            return terminar(false);
        }
    }
    // Every subject name is numbered again in abbreviation order.
    int n = 0;
    // The cursor is ordered by ABREV, so changing N does not move the row during the walk. A
    // refused edit ends the numbering but does not make the group count as failed.
    for (nomAsg.Primero(); !nomAsg.Fin(); nomAsg.Siguiente()) {
        if (!nomAsg.Editar()) break;
        nomAsg.Campo("N").PonerEntero(++n);
        if (!nomAsg.Grabar()) nomAsg.Cancelar();
    }
    return terminar(true);
}

// Must run while the row still exists, since it reads both ABREV and ID from it. An empty
// abbreviation stops at once, because BorrarFilas would otherwise delete all the lines without a
// group. Removing an ID that was never handed out changes nothing.
void AntesDeBorrarGrupo(TablaDatos& grup) {
    const std::string abrev = grup.Campo("ABREV").Texto();
    if (abrev.empty()) return;
    const int id = static_cast<int>(grup.Campo("ID").Entero());
    gruposReservados.erase(std::remove(gruposReservados.begin(), gruposReservados.end(), id), gruposReservados.end());
    BorrarFilas("Asig", "GRUP", abrev, DataMod->TablaAsig);
}

// Clears memory only and does not touch DataMod, unlike AbrirAnadirGrupo.
void OlvidarAnadirGrupo() {
    Optativas.clear();
    AbrevGrupoActual.clear();
    NivCurActual.clear();
    gruposReservados.clear();
    asignaturasReservadas.clear();
    nombresReservados.clear();
}
