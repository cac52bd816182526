/*
 * Moves the subject lines between ListaAsignaturas and table Asig, with the slot index as the
 * row's ID. Writing rebuilds the table from the occupied slots. Reading clears the slots, fills
 * one per row, resolves the typed abbreviations to indices and writes normalised values back to
 * rows that differ. Names, groups, teachers and rooms must be in the model before a read, because
 * the lines are resolved against them. A full read ends by completing the subject-teacher list for
 * lines whose teacher is "*". The renumbering of saved lines works on the database alone, without
 * the model.
 */
#include "checks/tablasdocumento.h"

#include "model/condicion.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// clang-format off
enum ColumnaAsig {
    // The order must match the column list in EscribirTablaAsig, since each value is also its
    // column's position there. AULA0 to AULA4 must stay consecutive: the writer reaches room k as
    // AULA0 + k, so k = 2 gives 8, which is AULA2.
    N, ID, ASIG, NOMASIG, GRUP, PROF, AULA0, AULA1, AULA2, AULA3, AULA4, ACTIV, EDIFICIO, NALUM, NHORAS, SESI,
    TIPO, NCON, NCONFLEX, NIVELCON, SESICON, PREF, CUAD, MARCA, CCONCIERTO, BANDAH, PROFN, GRUPN, AULAN
};
// clang-format on

char* Salas(RegAsignatura& a, int k) {
    // The five rooms are separate fields, and this gives them an index. The pointer leads into the
    // record itself, so writing through it changes the line. k must be 0 to 4; it is not checked.
    char* salas[5] = {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4};
    return salas[k];
}
const char* Salas(const RegAsignatura& a, int k) {
    const char* salas[5] = {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4};
    return salas[k];
}

int SalasPuestas(const RegAsignatura& a) {
    int n = 0;
    for (int k = 0; k < 5; ++k)
        if (Salas(a, k)[0]) ++n;
    return n;
}

// One-character column: empty text for NUL.
std::string Caracter(char c) {
    return c ? std::string(1, c) : std::string();
}

// "%03d" for a connection 1 to 999, else empty.
std::string TextoConexion(int n) {
    if (n < 1 || n > MaxConexion) return {};
    char t[8];
    std::snprintf(t, sizeof t, "%03d", n);
    return t;
}

// Whole number at the start of a text ("" and non-numbers read 0), clamped to int16.
int16_t Entero16(const std::string& texto) {
    // Clamping comes before the narrowing so that a large number cannot wrap into a valid one:
    // 65537 becomes 32767, which the connection check rejects, where a plain cast would give 1.
    const long v = std::strtol(texto.c_str(), nullptr, 10);
    return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

int ProfN(const RegAsignatura& a) {
    // The text decides before the index: a "*" gives VARIOS whatever indProfesor holds. Otherwise
    // an index outside the list, as in an unresolved line, gives NINGUNO.
    if (a.PROF[0] == '*') return VARIOS;
    return a.indProfesor < MaxProfesores ? ListaProfesores[a.indProfesor].N : NINGUNO;
}

int GrupN(const RegAsignatura& a) {
    return a.indGrupo < MaxGrupos ? ListaGrupos[a.indGrupo].N : NINGUNO;
}

int AulaN(const RegAsignatura& a) {
    // Two or more rooms count as VARIOS even when each would resolve, so indAula is used only for
    // a line with a single plain room.
    if (SalasPuestas(a) >= 2) return VARIOS;
    for (int k = 0; k < 5; ++k)
        if (std::strchr(Salas(a, k), '*')) return VARIOS;
    if (a.AULA0[0] && a.indAula < MaxAulas) return ListaAulas[a.indAula].N;
    return NINGUNO;
}

// The state of a slot before a row is read into it; grid and condition stay.
void VaciarLinea(RegAsignatura& a) {
    CuadroHorario cuad;
    CodigoCondicion condicion;
    // The grid and the condition are set aside because the memset wipes the whole record, and are
    // put back straight after it.
    std::memcpy(cuad, a.CUAD, sizeof cuad);
    std::memcpy(condicion, a.condicion, sizeof condicion);
    std::memset(&a, 0, sizeof a);
    std::memcpy(a.CUAD, cuad, sizeof cuad);
    std::memcpy(a.condicion, condicion, sizeof condicion);
    // A cleared line stays as it is (a pass over the lines stops at the cleared ones).
    a.id = a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
    a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
    // 255 stands for no value: the writer stores anything above 1 as a space, and the reader
    // leaves 255 when the text starts with neither 0 nor 1.
    a.BANDAH = 255;
}

// Packs the room texts from AULA0: every set text keeps its order.
void CompactarSalas(RegAsignatura& a) {
    // Each pass moves a text one place forward over an empty one, until a pass moves nothing. With
    // "", "A1", "", "A2", "" the first pass gives "A1", "", "A2", "", "" and the second "A1",
    // "A2", "", "", "". Texts never overtake each other.
    for (bool movido = true; movido;) {
        movido = false;
        for (int k = 0; k < 4; ++k)
            if (!Salas(a, k)[0] && Salas(a, k + 1)[0]) {
                std::memcpy(Salas(a, k), Salas(a, k + 1), 11);
                Salas(a, k + 1)[0] = 0;
                movido = true;
            }
    }
}

} // namespace

void EscribirTablaAsig(TablaDatos& tabla) {
    if (!ListaAsignaturas) return;
    {
        // The inner block ends the life of this writer, whose destructor commits the rows and
        // reloads the table.
        EscrituraMasiva e(tabla,
                          {"N",          "ID",     "ASIG",     "NOMASIG",  "GRUP",     "PROF",  "AULA0",  "AULA1",
                           "AULA2",      "AULA3",  "AULA4",    "ACTIV",    "EDIFICIO", "NALUM", "NHORAS", "SESI",
                           "TIPO",       "NCON",   "NCONFLEX", "NIVELCON", "SESICON",  "PREF",  "CUAD",   "MARCA",
                           "CCONCIERTO", "BANDAH", "PROFN",    "GRUPN",    "AULAN"});
        int n = 0;
        char pref[LargoTextoCondicion + 1];
        for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas) && e.Valida(); ++i) {
            const RegAsignatura& a = ListaAsignaturas[i];
            // Cleared slots are skipped, yet N stays without gaps: with slots 0 and 2 in use, the
            // rows get N 1 and 2 but ID 0 and 2.
            if (a.id >= MaxAsignaturas) continue;
            if (RegAuxAsig* aux = PtrAuxAsig(i)) aux->N = i + 1;
            e.Entero(N, ++n);
            e.Entero(ID, i);
            e.Texto(ASIG, a.ASIG);
            e.Texto(NOMASIG, a.indNombreAsig < MaxNombresAsig ? ListaNombresAsig[a.indNombreAsig].NOMBRE : "");
            e.Texto(GRUP, a.GRUP);
            e.Texto(PROF, a.PROF);
            for (int k = 0; k < 5; ++k)
                e.Texto(AULA0 + k, Salas(a, k));
            e.Texto(ACTIV, a.ACTIV);
            e.Texto(EDIFICIO, Caracter(a.EDIFICIO));
            // Zero is stored as empty text, which Entero16 reads back as 0.
            e.Texto(NALUM, a.NALUM ? std::to_string(a.NALUM) : std::string());
            e.Texto(NHORAS, a.NHORAS);
            e.Texto(SESI, a.SESI);
            e.Texto(TIPO, Caracter(a.TIPO));
            e.Texto(NCON, TextoConexion(a.NCON));
            e.Texto(NCONFLEX, TextoConexion(a.NCONFLEX));
            e.Texto(NIVELCON, a.NIVELCON >= 1 && a.NIVELCON <= 20 ? std::to_string(a.NIVELCON) : std::string());
            e.Texto(SESICON, a.SESICON);
            CondicionATexto(a.condicion, pref, sizeof pref);
            e.Texto(PREF, pref);
            e.Texto(CUAD, TextoCuadro(a.CUAD));
            e.Entero(MARCA, a.MARCA);
            e.Texto(CCONCIERTO, a.CCONCIERTO);
            e.Texto(BANDAH, a.BANDAH <= 1 ? std::string(1, static_cast<char>('0' + a.BANDAH)) : std::string(" "));
            e.Entero(PROFN, ProfN(a));
            e.Entero(GRUPN, GrupN(a));
            e.Entero(AULAN, AulaN(a));
            e.Fila();
        }
    }
}

// Reads the row under the cursor into slot id, and the caller must have placed the cursor. SESICON
// serves as a probe: a table without that column is not read at all.
void LeerFilaAsig(TablaDatos& tabla, int id) {
    if (!tabla.BuscarCampo("SESICON") || id < 0 || id >= MaxAsignaturas || !ListaAsignaturas) return;
    auto campo = [&](const char* nombre) { return tabla.BuscarCampo(nombre); };
    RegAsignatura& a = ListaAsignaturas[id];
    const std::string asig = TextoCampo(campo("ASIG"));
    if (RegAuxAsig* aux = PtrAuxAsig(id)) aux->N = static_cast<int>(EnteroCampo(campo("N")));

    // Clearing first keeps values of the slot's previous line from surviving where the row has
    // nothing to put in their place.
    VaciarLinea(a);
    a.indActividad = NINGUNO;
    CopiarTexto(a.ASIG, asig);
    a.id = id;
    a.indNombreAsig = BuscaAbrevAsig(a.ASIG, NINGUNO);

    CopiarCampo(campo("GRUP"), a.GRUP);
    // CuentaBusqueda is pointed at the count of the list about to be searched. Each BuscaAbrev
    // call here has its own assignment, and the two must stay paired when searches are added or
    // moved.
    CuentaBusqueda = &NumGrupos;
    const int grupo = BuscaAbrev(ListaGrupos, a.GRUP, NINGUNO);
    // Results from VARIOS upwards become NINGUNO, so a group is either a real index or unresolved.
    // The teacher gets the same treatment, but a "*" is then set to VARIOS explicitly.
    a.indGrupo = grupo < VARIOS ? grupo : NINGUNO;

    CopiarCampo(campo("PROF"), a.PROF);
    CuentaBusqueda = &NumProfesores;
    const int profesor = BuscaAbrev(ListaProfesores, a.PROF, NINGUNO);
    a.indProfesor = profesor < VARIOS ? profesor : NINGUNO;
    if (a.PROF[0] == '*') a.indProfesor = VARIOS;

    const char* columnasSala[5] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
    // Salas returns a bare pointer, so the array overload cannot deduce the size and the capacity
    // of 11 is given by hand.
    for (int k = 0; k < 5; ++k)
        CopiarCampo(campo(columnasSala[k]), Salas(a, k), 11);
    CopiarCampo(campo("CCONCIERTO"), a.CCONCIERTO);
    // Must come before the room is resolved: a single room typed in AULA3 moves to AULA0, the only
    // text examined below when one room is set.
    CompactarSalas(a);
    const int salas = SalasPuestas(a);
    if (salas == 0) {
        a.indAula = NINGUNO;
    } else if (salas >= 2 || std::strchr(a.AULA0, '*')) {
        a.indAula = VARIOS;
    } else {
        CuentaBusqueda = &NumAulas;
        a.indAula = BuscaAbrev(ListaAulas, a.AULA0, NINGUNO);
    }

    CopiarCampo(campo("ACTIV"), a.ACTIV);
    // The activity is looked up among the subject abbreviations, like ASIG itself.
    a.indActividad = BuscaAbrevAsig(a.ACTIV, NINGUNO);

    // For an empty string c_str()[0] is the terminating NUL, so an empty column needs no separate
    // case.
    a.EDIFICIO = TextoCampo(campo("EDIFICIO")).c_str()[0];
    a.NALUM = Entero16(TextoCampo(campo("NALUM")));
    CopiarCampo(campo("NHORAS"), a.NHORAS);
    CopiarCampo(campo("SESI"), a.SESI);
    a.TIPO = TextoCampo(campo("TIPO")).c_str()[0];

    const std::string bandah = TextoCampo(campo("BANDAH"));
    // The stored digit counts only for a line without a resolved group; with one, BANDAH stays
    // 255.
    if (a.indGrupo == NINGUNO && (bandah.starts_with('0') || bandah.starts_with('1')))
        a.BANDAH = static_cast<unsigned char>(bandah[0] - '0');

    const int16_t ncon = Entero16(TextoCampo(campo("NCON")));
    // Empty text reads as 0 and so becomes NINGUNO, as does any number outside the range.
    a.NCON = ncon >= 1 && ncon <= MaxConexion ? ncon : static_cast<int16_t>(NINGUNO);
    const int16_t nconflex = Entero16(TextoCampo(campo("NCONFLEX")));
    a.NCONFLEX = nconflex >= 1 && nconflex <= MaxConexion ? nconflex : static_cast<int16_t>(NINGUNO);
    const int16_t nivel = Entero16(TextoCampo(campo("NIVELCON")));
    a.NIVELCON = nivel >= 1 && nivel <= 20 ? nivel : static_cast<int16_t>(NINGUNO);
    CopiarCampo(campo("SESICON"), a.SESICON);

    char pref[LargoTextoCondicion + 1];
    CopiarCampo(campo("PREF"), pref);
    TextoACondicion(a.condicion, pref);
    LeerCuadro(campo("CUAD"), a.CUAD);
    a.MARCA = static_cast<unsigned char>(EnteroCampo(campo("MARCA")));

    // NumAsignaturas is the highest slot read plus one, not a count of lines: reading ID 7 when it
    // is 3 makes it 8.
    if (id >= NumAsignaturas) NumAsignaturas = id + 1;
    // Comes last because the values written back are derived from the indices and packed rooms set
    // above.
    ActualizarFilaAsig(tabla, id);
}

// Brings the row under the cursor into line with slot id, touching only rooms, derived numbers and
// connections. It gathers the differences first, so a row that already agrees is never put into
// edit mode.
void ActualizarFilaAsig(TablaDatos& tabla, int id) {
    if (CargaMasivaORecorrido() || id < 0 || id >= MaxAsignaturas || !ListaAsignaturas) return;
    const RegAsignatura& a = ListaAsignaturas[id];
    // The values the row must hold; the row is posted only when one differs.
    std::vector<std::pair<CampoDatos*, ValorDatos>> cambios;
    auto poner = [&](const char* nombre, ValorDatos v) {
        CampoDatos* c = tabla.BuscarCampo(nombre);
        if (c && !(c->Valor() == v)) cambios.emplace_back(c, std::move(v));
    };
    const char* columnasSala[5] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
    for (int k = 0; k < 5; ++k) {
        // An empty room may be stored as NULL or as "": both are empty.
        CampoDatos* c = tabla.BuscarCampo(columnasSala[k]);
        if (c && c->Texto() != Salas(a, k)) cambios.emplace_back(c, ValorDatos::DeTexto(Salas(a, k)));
    }
    poner("GRUPN", ValorDatos::DeEntero(GrupN(a)));
    poner("PROFN", ValorDatos::DeEntero(ProfN(a)));
    poner("AULAN", ValorDatos::DeEntero(AulaN(a)));
    // A typed 5 becomes 005; an invalid value stays as typed.
    const std::pair<const char*, int> conexiones[] = {{"NCON", a.NCON}, {"NCONFLEX", a.NCONFLEX}};
    for (const auto& [nombre, valor] : conexiones) {
        CampoDatos* c = tabla.BuscarCampo(nombre);
        if (c && valor != NINGUNO && c->Texto() != TextoConexion(valor))
            cambios.emplace_back(c, ValorDatos::DeTexto(TextoConexion(valor)));
    }
    if (cambios.empty()) return;
    // The write-back must not wake the row's own handlers; they run again at the next edit.
    FijarCargaMasiva(1);
    if (tabla.Editar()) {
        for (auto& [c, v] : cambios)
            c->PonerValor(std::move(v));
        // A failed post cancels the edit; the slot keeps what was read.
        if (!tabla.Grabar()) tabla.Cancelar();
    }
    // Clearing to 0 restores the earlier state, because the method returns at the start when the
    // flag is already set.
    FijarCargaMasiva(0);
}

void LeerTablaAsig(TablaDatos& tabla) {
    if (!ListaAsignaturas) return;
    // A table opened here has just read its rows: only an open one is read again.
    if (tabla.Abierta())
        tabla.Refrescar();
    else if (!tabla.Abrir())
        return;
    const bool filtrado = tabla.Filtrado();
    // The filter comes off so that hidden rows are read too; otherwise their slots would be
    // cleared below and stay empty.
    if (filtrado) tabla.FijarFiltrado(false);
    // An empty table returns before anything is cleared, so the model's lines stay as they were.
    if (tabla.NumRegistros() == 0) {
        if (filtrado) tabla.FijarFiltrado(true);
        return;
    }
    const Marcador actual = tabla.MarcadorActual();
    // The bound is taken once, before clearing starts. Slots whose row no longer exists remain
    // cleared after the read.
    for (int i = 0, tocadas = LineasTocadas(); i < tocadas; ++i) {
        VaciarLinea(ListaAsignaturas[i]);
        ListaAsignaturas[i].marcoCambiado = 0;
    }
    tabla.DesactivarControles();
    AnotarCuentasModelo();
    // Reset so that LeerFilaAsig raises it again from the rows that exist; without this the count
    // could never shrink.
    NumAsignaturas = 0;
    {
        // The write-backs of the rows commit once.
        TransaccionSQLite transaccion(*tabla.Conexion());
        const IndiceAbrevAsig nombres; // reading lines changes no subject name
        RecorrerTabla(tabla, [&] {
            const CampoDatos* c = tabla.BuscarCampo("ID");
            // A missing or NULL ID becomes -1 and is skipped. The range is tested on 64 bits
            // before the cast, so a huge ID cannot wrap into a valid slot.
            const std::int64_t id = c && !c->EsNulo() ? c->Entero() : -1;
            if (id >= 0 && id < MaxAsignaturas) LeerFilaAsig(tabla, static_cast<int>(id));
        });
        transaccion.Confirmar();
    }
    // The lines changed under the names and connections resolved from them.
    ClavesPendientes = 1;
    if (filtrado) tabla.FijarFiltrado(true);
    // With the filter back on, the remembered row may be out of reach; the cursor then goes to the
    // first row.
    if (!tabla.MarcadorValido(actual) || !tabla.IrAMarcador(actual)) tabla.Primero();
    tabla.ActivarControles();
    SincronizarAsigProfIndet();
}

bool NumerarLineasGuardadas(ConexionSQLite& con, const std::vector<std::int64_t>& primeras, bool* cambiadas) {
    if (cambiadas) *cambiadas = false;
    struct Fila {
        long long rowid, id, n;
    };
    std::vector<Fila> filas;
    {
        // SQLite sorts NULL first, so "N IS NULL" leads the order to put unnumbered rows last. ID
        // and rowid settle ties.
        SentenciaSQL s = con.Preparar("SELECT rowid, ID, N FROM Asig ORDER BY N IS NULL, N, ID, rowid");
        if (!s.Valida()) return false;
        while (s.Siguiente())
            filas.push_back({s.Entero(0), s.EsNulo(1) ? -1 : s.Entero(1), s.EsNulo(2) ? -1 : s.Entero(2)});
        if (s.HuboError()) return false;
    }
    // Numbers given once each keep their order (a gap closes); where some
    // repeat, the lines shown go first, keeping the numbers they show.
    bool repetidos = false;
    for (std::size_t k = 1; k < filas.size() && !repetidos; ++k)
        repetidos = filas[k].n >= 0 && filas[k].n == filas[k - 1].n;
    if (repetidos) {
        std::unordered_map<long long, std::size_t> puesto;
        for (std::size_t k = 0; k < primeras.size(); ++k)
            puesto.emplace(primeras[k], k);
        auto lugar = [&](const Fila& f) {
            const auto p = puesto.find(f.id);
            return p == puesto.end() ? primeras.size() : p->second;
        };
        std::stable_sort(filas.begin(), filas.end(), [&](const Fila& a, const Fila& b) { return lugar(a) < lugar(b); });
    }
    SentenciaSQL poner = con.Preparar("UPDATE Asig SET N=?1 WHERE rowid=?2");
    if (!poner.Valida()) return false;
    for (std::size_t k = 0; k < filas.size(); ++k) {
        const auto n = static_cast<long long>(k + 1);
        // Rows already right are left alone: 1, 2, 4 updates only the third row, and a sound
        // numbering leaves cambiadas false.
        if (filas[k].n == n) continue;
        if (!poner.VincularEntero(1, n) || !poner.VincularEntero(2, filas[k].rowid) || !poner.Ejecutar()) return false;
        if (cambiadas) *cambiadas = true;
    }
    return true;
}

void EscribirTablaAsig() {
    if (!DataMod) return;
    DataMod->TablaAsigEstruct.Cerrar();
    EscribirTablaAsig(DataMod->TablaAsig);
}

void LeerTablaAsig() {
    if (!DataMod) return;
    TablaDatos& estruct = DataMod->TablaAsigEstruct;
    estruct.Cerrar(); // posts a row being edited; its rows are read again below
    LeerTablaAsig(DataMod->TablaAsig);
    // Opened only after the read, so that it loads the rows with their values already written
    // back.
    estruct.Abrir();
}

// Makes sure that each subject, level and course taught by "*" has an entry in ListaAsigProf, as
// far as there is room. It relies on the indices resolved by LeerFilaAsig, and running it again
// adds no duplicates.
void SincronizarAsigProfIndet() {
    if (!ListaAsignaturas || !ListaAsigProf) return;
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        // Level and course come from the group, so a line without a resolved one cannot form an
        // entry.
        if (a.PROF[0] != '*' || a.indGrupo >= MaxGrupos) continue;
        const RegEntidad& g = ListaGrupos[a.indGrupo];
        char nivel[6], curso[4];
        // The lengths are bounded by the fields, 5 and 3 characters, so a full field without a NUL
        // is not read past its end.
        CopiarTexto(nivel, std::string_view(g.NIVEL, strnlen(g.NIVEL, 5)));
        CopiarTexto(curso, std::string_view(g.CURSO, strnlen(g.CURSO, 3)));
        bool existe = false;
        for (int k = 0; k < std::min(NumAsigProf, MaxAsigProf) && !existe; ++k) {
            const RegAsigProf& p = ListaAsigProf[k];
            existe = p.id < MaxAsigProf && p.indNombreAsig == a.indNombreAsig && std::strcmp(p.NIVEL, nivel) == 0 &&
                     std::strcmp(p.CURSO, curso) == 0;
        }
        if (existe) continue;
        int libre = 0;
        while (libre < MaxAsigProf && ListaAsigProf[libre].id != NINGUNO)
            ++libre;
        // With the list full the remaining lines get no entry, but the count below is still
        // recomputed.
        if (libre == MaxAsigProf) break;
        RegAsigProf& p = ListaAsigProf[libre];
        p.indNombreAsig = a.indNombreAsig;
        CopiarTexto(p.ASIG, a.ASIG);
        CopiarTexto(p.NIVEL, nivel);
        CopiarTexto(p.CURSO, curso);
        p.id = libre;
        ++NumAsigProf;
    }
    // The increments above can overshoot when a gap is filled: with slots 0, 1 and 3 used the
    // count is 4, and filling slot 2 makes it 5. This pass sets it back to the last used slot plus
    // one, 4.
    NumAsigProf = 0;
    for (int k = 0; k < MaxAsigProf; ++k)
        if (ListaAsigProf[k].id < MaxAsigProf) NumAsigProf = k + 1;
}
