/*
 * Builds small documents straight in the model's global arrays and copies them to the working
 * tables, so that a check can run without loading a file. The constructor resets the model, fills
 * the time frames and prepares the databases; the adding methods then append one record each.
 * AsigProf and Linea look names up at the moment of the call, so the entities they mention have to
 * be added first. EscribirTablas comes last, as it copies the model as it stands. Two documents
 * alive at once would share the same global records.
 */
#include "documento_checks.h"

#include "checks/paragen.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// BuscaAbrev is not told the list's length: the global CuentaBusqueda has to point at the counter
// of this same list before the call.
int Resolver(const RegEntidad* lista, int& cuenta, const char* abrev) {
    CuentaBusqueda = &cuenta;
    return BuscaAbrev(lista, abrev, -1);
}

// Takes the slot at the old count. id is the slot from 0 and N the row number from 1. Repeated
// abbreviations are accepted, which the tests of duplicates need.
int NuevaEntidad(RegEntidad* lista, int& cuenta, const char* abrev) {
    const int i = cuenta++;
    lista[i].id = i;
    lista[i].N = i + 1;
    CopiarTexto(lista[i].ABREV, abrev);
    return i;
}

// Writes the rows of one table: one per slot in use, N = slot + 1.
template <typename Fila> void EscribirTabla(TablaDatos& tabla, int cuenta, Fila fila) {
    // A failed ASSERT returns from this function only, so EscribirTablas goes on with the next
    // table.
    ASSERT_TRUE(tabla.Vaciar()) << tabla.UltimoError();
    ASSERT_TRUE(tabla.Abierta() || tabla.Abrir()) << tabla.UltimoError();
    for (int i = 0; i < cuenta; ++i) {
        ASSERT_TRUE(tabla.Anadir());
        tabla.Campo("N").PonerEntero(i + 1);
        tabla.Campo("ID").PonerEntero(i);
        // A refused slot drops the row just appended but still uses up its number: with slot 1 of
        // 3 unused, the table holds N 1 and 3.
        if (!fila(tabla, i)) {
            tabla.Cancelar();
            continue;
        }
        ASSERT_TRUE(tabla.Grabar()) << tabla.UltimoError();
    }
}

void FilaIndeterminada(TablaDatos& tabla) {
    ASSERT_TRUE(tabla.Anadir());
    tabla.Campo("N").PonerEntero(0);
    tabla.Campo("ID").PonerEntero(VARIOS);
    tabla.Campo("ABREV").PonerTexto("*");
    ASSERT_TRUE(tabla.Grabar()) << tabla.UltimoError();
}

} // namespace

// The reset runs first, so that the settings below are applied on top of it.
DocumentoChecks::DocumentoChecks() {
    RestablecerModelo();
    nDias = 5;
    nHoras = 6;
    ComprobacionActiva = 1;
    HayErroresAsig = 0;
    // Half-hour slots from 08:00, none overlapping the next in either step.
    MarcosPorDefecto();
    for (int m = 0; m < NumMarcos; ++m) {
        for (int r = 0; r < FranjasDia; ++r) {
            char hora[8];
            std::snprintf(hora, sizeof hora, "%02d:%02d", 8 + r / 2, r % 2 ? 30 : 0);
            PonerHoraMarco(HorasMarco[m][r], hora);
            PonerDuraMarco(HorasMarco[m][r], "30");
            // The minutes are stored beside the text and must agree with it: slot 3 is "09:30" and
            // 480 + 90 = 570 minutes.
            HorasMarco[m][r].inicioMinutos = 8 * 60 + 30 * r;
            HorasMarco[m][r].duracionMinutos = 30;
        }
    }
    carpeta_ = NuevaCarpetaPrueba("documento");
    std::string error;
    // EXPECT and not ASSERT: a fatal assertion contains a return with a value expression, which a
    // constructor does not accept.
    EXPECT_TRUE(PrepararCarpetaPrograma(carpeta_, CarpetaSuministrada(), error)) << error;
    CarpetaPrograma = carpeta_;
    modulo_ = std::make_unique<TDataMod>(carpeta_);
    EXPECT_TRUE(ReiniciarBasesTrabajo());
}

// Only the module is released; the global model keeps its contents until something resets it, as
// the next constructor does.
DocumentoChecks::~DocumentoChecks() {
    modulo_.reset();
}

// The line goes last because it resolves the four names. Each record lands in slot 0 of its list,
// and the tests rely on that index.
std::unique_ptr<DocumentoChecks> DocumentoChecks::Limpio() {
    auto d = std::make_unique<DocumentoChecks>();
    d->Nombre("MAT");
    d->Profesor("P1");
    d->Grupo("1A");
    d->Aula("A1");
    d->Linea("MAT", "1A", "P1", "A1");
    return d;
}

int DocumentoChecks::Nombre(const char* abrev) {
    const int i = NumNombresAsig++;
    RegNombreAsig& n = ListaNombresAsig[i];
    n.id = i;
    CopiarTexto(n.ABREV, abrev);
    CopiarTexto(n.NOMBRE, abrev);
    // A weight of 1 lies within the 1 to 5 that the check accepts, so a new name causes no fault
    // by itself.
    n.POND = 1;
    return i;
}

int DocumentoChecks::Profesor(const char* abrev) {
    const int i = NuevaEntidad(ListaProfesores, NumProfesores, abrev);
    ListaProfesores[i].marco = 0;
    return i;
}

int DocumentoChecks::Grupo(const char* abrev, const char* nivel, const char* curso, const char* letra) {
    const int i = NuevaEntidad(ListaGrupos, NumGrupos, abrev);
    RegEntidad& g = ListaGrupos[i];
    CopiarTexto(g.NIVEL, nivel);
    CopiarTexto(g.CURSO, curso);
    CopiarTexto(g.GRUPO, letra);
    return i;
}

int DocumentoChecks::Aula(const char* abrev) {
    const int i = NuevaEntidad(ListaAulas, NumAulas, abrev);
    ListaAulas[i].marco = 0;
    return i;
}

int DocumentoChecks::Concierto(const char* codigo) {
    const int i = NumConciertos++;
    ListaConciertos[i].id = i;
    CopiarTexto(ListaConciertos[i].CODCONC, codigo);
    return i;
}

// Also switches on the indeterminate teacher, which makes EscribirTablas add the "*" row to the
// teachers' table.
int DocumentoChecks::AsigProf(const char* asig, const char* nivel, const char* curso,
                              const std::vector<std::pair<const char*, int>>& profesores) {
    usarProfIndet = 1;
    const int i = NumAsigProf++;
    RegAsigProf& e = ListaAsigProf[i];
    e.id = i;
    e.indNombreAsig = BuscaAbrevAsig(asig, -1);
    CopiarTexto(e.ASIG, asig);
    CopiarTexto(e.NIVEL, nivel);
    CopiarTexto(e.CURSO, curso);
    // Pairs beyond the tenth are ignored.
    for (std::size_t s = 0; s < profesores.size() && s < 10; ++s) {
        CopiarTexto(e.PR[s], profesores[s].first);
        e.NGR[s] = static_cast<unsigned char>(profesores[s].second);
        e.profesores[s] = Resolver(ListaProfesores, NumProfesores, profesores[s].first);
    }
    return i;
}

// Returns the record itself so that a test can set further fields. A caller may hold a reference
// to an earlier line across this call, so the slots must not move.
RegAsignatura& DocumentoChecks::Linea(const char* asig, const char* grup, const char* prof, const char* aula,
                                      const char* nhoras, const char* sesi) {
    const int i = NumAsignaturas++;
    RegAsignatura& a = ListaAsignaturas[i];
    a.id = i;
    CopiarTexto(a.ASIG, asig);
    CopiarTexto(a.GRUP, grup);
    CopiarTexto(a.PROF, prof);
    CopiarTexto(a.AULA0, aula);
    CopiarTexto(a.NHORAS, nhoras);
    CopiarTexto(a.SESI, sesi);
    a.indNombreAsig = BuscaAbrevAsig(asig, -1);
    // An empty name is not looked up. A result of VARIOS or above counts as no group, while a
    // teacher may be VARIOS.
    const int grupo = *grup ? Resolver(ListaGrupos, NumGrupos, grup) : NINGUNO;
    a.indGrupo = grupo < VARIOS ? grupo : NINGUNO;
    // Only the first character decides: a name starting with '*' is not looked up and turns the
    // indeterminate teacher on below.
    a.indProfesor = prof[0] == '*' ? VARIOS : (*prof ? Resolver(ListaProfesores, NumProfesores, prof) : NINGUNO);
    a.indAula = *aula ? Resolver(ListaAulas, NumAulas, aula) : NINGUNO;
    if (prof[0] == '*') usarProfIndet = 1;
    return a;
}

void DocumentoChecks::EscribirTablas() {
    TDataMod& m = *DataMod;
    // Makes the row filler shared by teachers, groups and rooms. The inner lambda copies the list
    // pointer, so it stays valid after this one returns.
    auto abrev = [](RegEntidad* lista) {
        return [lista](TablaDatos& t, int i) {
            if (lista[i].id >= NINGUNO) return false;
            t.Campo("ABREV").PonerTexto(lista[i].ABREV);
            return true;
        };
    };
    EscribirTabla(m.TablaNomAsg, NumNombresAsig, [](TablaDatos& t, int i) {
        if (ListaNombresAsig[i].id >= NINGUNO) return false;
        t.Campo("ABREV").PonerTexto(ListaNombresAsig[i].ABREV);
        return true;
    });
    EscribirTabla(m.TablaProf, NumProfesores, abrev(ListaProfesores));
    // Has to follow EscribirTabla, which empties the table before writing.
    if (usarProfIndet) FilaIndeterminada(m.TablaProf);
    EscribirTabla(m.TablaGrup, NumGrupos, abrev(ListaGrupos));
    EscribirTabla(m.TablaAula, NumAulas, abrev(ListaAulas));
    if (usarAulaIndet || usarAulasAlter) FilaIndeterminada(m.TablaAula);
    EscribirTabla(m.TablaAsig, NumAsignaturas, [](TablaDatos& t, int i) {
        // Lines mark an unused slot with an id of MaxAsignaturas or more, not with NINGUNO as the
        // entities do.
        if (ListaAsignaturas[i].id >= MaxAsignaturas) return false;
        t.Campo("ASIG").PonerTexto(ListaAsignaturas[i].ASIG);
        return true;
    });
    EscribirTabla(m.TablaAsigProf, NumAsigProf, [](TablaDatos& t, int i) {
        if (ListaAsigProf[i].id >= MaxAsigProf) return false;
        t.Campo("ASIG").PonerTexto(ListaAsigProf[i].ASIG);
        return true;
    });
    for (TablaDatos* t : {&m.TablaNomAsg, &m.TablaProf, &m.TablaGrup, &m.TablaAula, &m.TablaAsig, &m.TablaAsigProf})
        t->Primero();
}

std::vector<RegError> DocumentoChecks::Filas() {
    return LeerErrores();
}

std::vector<RegError> DocumentoChecks::FilasDeError() {
    std::vector<RegError> filas;
    // Headings have LINEA -1 and drop out, but so do the faults of the time frames, which name no
    // row either.
    for (RegError& e : LeerErrores())
        if (e.LINEA >= 0) filas.push_back(std::move(e));
    return filas;
}

std::string Describir(const RegError& e) {
    return e.TABLA + " " + std::to_string(e.LINEA) + " " + std::to_string(e.ITEM) + " " + Utf8DeLatin1(e.TEXTO);
}

std::vector<std::string> Describir(const std::vector<RegError>& filas) {
    std::vector<std::string> textos;
    for (const RegError& e : filas)
        textos.push_back(Describir(e));
    return textos;
}
