/*
 * Row callbacks for the working tables, which keep three things in step: the database rows, the
 * in-memory record lists with their counts, and the flags that mark data as changed.
 * InstalarReglasFilas binds them to the tables of DataMod and QuitarReglasFilas unbinds them. A
 * new-row callback picks a free slot whose index becomes the row's ID, fills in defaults and posts
 * the row; a delete callback clears the record and trims the count, with a cascade where other
 * records refer to it. A refusal leaves through AbortarEnSilencio, which does not return.
 * CargaMasiva switches the creation rules and pre-post checks off, and FilaEnAlta differs from -1
 * while a new row is being filled.
 */
#include "entry/reglas.h"

#include "checks/comprobar.h"
#include "checks/tablasdocumento.h"
#include "entry/marcodatos.h"
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Null while no data-entry window exists, so the rules test it before use and fall back to plain
// defaults.
NucleoMarcoDatos* Marco = nullptr;

// A change to the lines: the document and the lines' derived data are stale.
void MarcarLineasCambiadas() {
    LineasModificadas = 1;
    CambiosSinConfirmar = 1;
    DatosModificados = 1;
}

// The count of a list stops after its last record in use.
template <class Registro> void QuitarLibresDelFinal(const Registro* lista, int& cuenta) {
    // Free slots in the middle stay inside the count, so loops over a list must still test id.
    // With slots used, free, used, free and a count of 4, the result is 3; slot 1 stays free for
    // Libre to hand out again.
    while (cuenta > 0 && lista[cuenta - 1].id == NINGUNO)
        --cuenta;
}

// Any letter other than 'P' and 'G' selects rooms here and in the two functions below. Subject
// names ('N') must therefore be handled before calling them.
RegEntidad* ListaDeLetra(char tipo) {
    return tipo == 'P' ? ListaProfesores : tipo == 'G' ? ListaGrupos : ListaAulas;
}
int* CuentaDeLetra(char tipo) {
    return tipo == 'P' ? &NumProfesores : tipo == 'G' ? &NumGrupos : &NumAulas;
}
int CapacidadDe(char tipo) {
    return tipo == 'P' ? MaxProfesores : tipo == 'G' ? MaxGrupos : MaxAulas;
}

// The row being created cannot be stored: the table goes to its first row,
// which drops the untouched new row.
[[noreturn]] void DescartarFila(TablaDatos& t) {
    // The move to the first row has to come first, because AbortarEnSilencio does not return.
    t.Primero();
    AbortarEnSilencio();
}

// Returns the lowest free index, or -1 when the list is full or null. A slot flagged in `ocupados`
// is passed over even if its record is free; slots beyond the end of that vector count as not
// flagged. With slots 0 and 3 free and flag 0 set, the result is 3.
int Libre(auto* lista, int capacidad, const std::vector<char>& ocupados = {}) {
    for (int i = 0; i < capacidad && lista; ++i)
        if (lista[i].id == NINGUNO && (i >= static_cast<int>(ocupados.size()) || !ocupados[i])) return i;
    return -1;
}

// A column that the table lacks is skipped without an error, in both overloads.
void PonerCampoRegla(TablaDatos& t, const char* campo, const std::string& texto) {
    if (CampoDatos* c = t.BuscarCampo(campo)) c->PonerTexto(texto);
}
void PonerCampoRegla(TablaDatos& t, const char* campo, std::int64_t valor) {
    if (CampoDatos* c = t.BuscarCampo(campo)) c->PonerEntero(valor);
}

// Returns only when the row was stored, so code after this call can rely on it. An error text is
// shown unless the post was aborted on purpose, and the calling operation is abandoned either way.
void Grabar(TablaDatos& t) {
    if (!t.Grabar()) {
        if (!t.Abortada() && !t.UltimoError().empty()) Mensaje(t.UltimoError(), TituloAtencion, MB_OK | MB_ICONSTOP);
        AbortarEnSilencio();
    }
}

// A free subject-line slot, made live at once so that a second new row
// before the first is edited does not receive the same ID.
int ReservarLinea() {
    const int i = Libre(ListaAsignaturas, MaxAsignaturas);
    if (i < 0) return -1;
    RegAsignatura& a = ListaAsignaturas[i];
    IniciarLinea(a);
    a.id = i;
    CopiarTexto(a.ASIG, ".");
    // The count only grows here: reusing slot 2 with a count of 9 leaves 9, while taking slot 9
    // makes it 10.
    NumAsignaturas = std::max(NumAsignaturas, i + 1);
    return i;
}

// Shared by both line tables. `estructura` decides where the defaults come from: false takes the
// filter combos, true takes the current row of the master table on the active tab. The slot is
// reserved in the model first, then the row is filled and posted, and last the record is read back
// from it.
void NuevaLinea(TablaDatos& t, bool estructura) {
    TDataMod& dm = *DataMod;
    if (dm.CargaMasiva) return;
    const int i = ReservarLinea();
    if (i < 0) DescartarFila(t);
    dm.FilaEnAlta = i;
    const int n = t.NumRegistros() + 1;
    dm.NNuevo = n;
    PonerCampoRegla(t, "ID", i);
    PonerCampoRegla(t, "N", n);
    PonerCampoRegla(t, "ASIG", std::string("."));
    if (!estructura) {
        // The filter combos of the lines tab give the new line its names.
        if (Marco) {
            // The order must match Filtros[0] to Filtros[3]. A blank filter leaves its column
            // alone.
            const char* campos[4] = {"ASIG", "PROF", "GRUP", "AULA0"};
            for (int k = 0; k < 4; ++k)
                if (std::string f = Recortado(Marco->Filtros[k]); !f.empty()) PonerCampoRegla(t, campos[k], f);
            const std::string conex = Recortado(Marco->Filtros[4]);
            // At most three characters, all digits, so stoi can neither throw nor overflow. "12"
            // gives 12 and is written as "012"; "A1" or a blank filter gives 0, which sets no
            // connection.
            const bool numero = !conex.empty() && conex.size() <= 3 &&
                                std::all_of(conex.begin(), conex.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int nc = numero ? std::stoi(conex) : 0;
            // Written as the line writer writes it, so that the new line passes the filter.
            char texto[8];
            std::snprintf(texto, sizeof texto, "%03d", nc);
            // The range test must stay ahead of the ListaConexiones access, as nc is used as its
            // index. The flex mark of the connection decides which of the two columns receives the
            // number.
            if (nc >= 1 && nc <= MaxConexion)
                PonerCampoRegla(t, ListaConexiones && ListaConexiones[nc].flex ? "NCONFLEX" : "NCON",
                                std::string(texto));
        }
        PonerCampoRegla(t, "BANDAH", std::string("0"));
    } else if (Marco && Marco->TablaMaestra && !Marco->TablaMaestra->Vacia()) {
        const std::string abrev = Marco->TablaMaestra->Campo("ABREV").Texto();
        switch (Marco->Pagina) {
        case TabProfes:
            PonerCampoRegla(t, "PROF", abrev);
            break;
        case TabGrupos:
            PonerCampoRegla(t, "GRUP", abrev);
            break;
        case TabAulas:
            PonerCampoRegla(t, "AULA0", abrev);
            // The further room columns are emptied so that the line starts with the current room
            // alone.
            for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"})
                PonerCampoRegla(t, c, std::string());
            if (abrev == "*") PonerCampoRegla(t, "AULAN", VARIOS);
            break;
        case TabConex: {
            std::string flex = Marco->TextoFlex;
            // Only A to Z are lowered, so "Flexible" and "FLEXIBLE" both choose NCONFLEX. Any
            // other text chooses NCON.
            std::transform(flex.begin(), flex.end(), flex.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
            PonerCampoRegla(t, flex == "flexible" ? "NCONFLEX" : "NCON", abrev);
            break;
        }
        default:
            break;
        }
    }
    PonerCampoRegla(t, "CUAD", std::string(400, '.'));
    if (!estructura && n > 1) t.FijarIndice("N");
    dm.FilaEnAlta = -1;
    // Marked before the post because ReservarLinea has already changed the model, whether or not
    // the post succeeds.
    MarcarLineasCambiadas();
    Grabar(t);
    LeerFilaAsig(t, i);
}

// Unlike a line, the slot is not claimed in the model beforehand: the record is filled from the
// row after the post, so a failed post leaves the slot free.
void NuevaEntidad(char tipo, TablaDatos& t) {
    TDataMod& dm = *DataMod;
    if (dm.CargaMasiva) return;
    if (NoNuevosNomasgProfGrupAula) AbortarEnSilencio();
    RegEntidad* lista = ListaDeLetra(tipo);
    const int i = Libre(lista, CapacidadDe(tipo));
    if (i < 0) DescartarFila(t);
    const int limite = tipo == 'P' ? LimiteProfesores : CapacidadDe(tipo);
    // The two comparisons differ. With a limit of 30, a teacher table of 30 rows still takes a new
    // one and 31 is refused, while groups and rooms are refused at 30.
    if (tipo == 'P' ? t.NumRegistros() > limite : t.NumRegistros() >= limite) DescartarFila(t);
    dm.FilaEnAlta = i;
    // N continues ten above the highest in use, and the abbreviation starts as the same number.
    // Records with N 10, 20 and 35 give 45 and "45"; an empty list gives 10. The id test leaves
    // free slots out.
    int mayor = 0;
    for (int k = 0; k < std::min(*CuentaDeLetra(tipo), limite); ++k)
        if (lista[k].id == k) mayor = std::max(mayor, lista[k].N);
    const int n = 10 + mayor;
    PonerCampoRegla(t, "ID", i);
    PonerCampoRegla(t, "N", n);
    PonerCampoRegla(t, "ABREV", std::to_string(n));
    if (tipo == 'P') {
        PonerCampoRegla(t, "MAXHDIA", maxPrDia);
        PonerCampoRegla(t, "MINHDIA", minPrDia);
        PonerCampoRegla(t, "BANDAH", std::string("0"));
    } else {
        PonerCampoRegla(t, "MAXALUM", 0);
        PonerCampoRegla(t, "BANDAH", tipo == 'G' ? std::string("0") : std::string("0"));
    }
    PonerCampoRegla(t, "CUAD", std::string(400, '.'));
    if (Marco) Marco->ActualizarPanelPref();
    // FilaEnAlta stays set during this post, so RechazarRepetida lets the provisional abbreviation
    // through. It must be reset on failure too, or the duplicate check would stay off for later
    // edits.
    try {
        Grabar(t);
    } catch (...) {
        dm.FilaEnAlta = -1;
        throw;
    }
    dm.FilaEnAlta = -1;
    MarcarLineasCambiadas();
    if (tipo == 'P') LeerFilaProf(t, i);
    if (tipo == 'G') LeerFilaGrup(t, i);
    if (tipo == 'A') LeerFilaAula(t, i);
}

// Bound to both subject-name tables. The table passed in is ignored, because the row is built in
// TablaNomAsg whichever of them raised the event.
void NuevoNombreAsig(TablaDatos&) {
    TDataMod& dm = *DataMod;
    TablaDatos& t = dm.TablaNomAsg; // the list component only looks names up
    if (dm.CargaMasiva) return;
    if (NoNuevosNomasgProfGrupAula) AbortarEnSilencio();
    const int i = Libre(ListaNombresAsig, MaxNombresAsig);
    if (i < 0) DescartarFila(t);
    // Just a mark that a row is being created: the value is 1 whatever the slot, so it must not be
    // read as an index here or in NuevoConcierto.
    dm.FilaEnAlta = 1;
    const int n = t.NumRegistros() + 1;
    dm.NNuevo = n;
    PonerCampoRegla(t, "ID", i);
    PonerCampoRegla(t, "N", n);
    PonerCampoRegla(t, "POND", 1);
    PonerCampoRegla(t, "COLORFONDO", std::to_string(ColorConexion(n)));
    PonerCampoRegla(t, "ESTILOFOND", 4);
    PonerCampoRegla(t, "COLORFUENT", std::string("0"));
    // Reset before the post, so the pre-post checks do run on this row. It passes them while its
    // abbreviation is empty, as its slot holds no live record yet.
    dm.FilaEnAlta = -1;
    LineasModificadas = 1;
    Grabar(t);
    // Live at once: a second new name must not take the same slot.
    LeerFilaNomAsg(t, i);
}

void NuevoConcierto(TablaDatos& t) {
    TDataMod& dm = *DataMod;
    if (dm.CargaMasiva) return;
    const int i = Libre(ListaConciertos, MaxConciertos);
    if (i < 0) DescartarFila(t);
    dm.FilaEnAlta = 1;
    const int n = t.NumRegistros() + 1;
    dm.NNuevo = n;
    PonerCampoRegla(t, "ID", i);
    PonerCampoRegla(t, "N", n);
    // The record goes live before the post, so the next search with Libre no longer finds this
    // slot. It is not read back from the row.
    ListaConciertos[i] = RegConcierto{};
    ListaConciertos[i].id = i;
    NumConciertos = std::max(NumConciertos, i + 1);
    dm.FilaEnAlta = -1;
    Grabar(t);
}

void NuevoAsigProf(TablaDatos& t) {
    TDataMod& dm = *DataMod;
    if (dm.CargaMasiva) return;
    if (dm.TablaNomAsgList.Abierta()) dm.TablaNomAsgList.Primero();
    const int i = Libre(ListaAsigProf, MaxAsigProf);
    if (i < 0) DescartarFila(t);
    dm.FilaEnAlta = i;
    const int n = t.NumRegistros() + 1;
    dm.NNuevo = n;
    PonerCampoRegla(t, "ID", i);
    PonerCampoRegla(t, "N", n);
    PonerCampoRegla(t, "ASIG", std::string("."));
    dm.FilaEnAlta = -1;
    MarcarLineasCambiadas();
    Grabar(t);
    LeerFilaAsigProf(t, i);
}

int IdDeFila(TablaDatos& t);

// A new department line: active, of the department shown, its slot made
// live at once (a second new row must not take it) though it reaches the
// model's readers only once a subject is typed.
void NuevoAsigDepart(TablaDatos& t) {
    TDataMod& dm = *DataMod;
    if (dm.CargaMasiva) return;
    // A row still holding the placeholder is out of the model, which may
    // have handed its slot out again: its ID stays taken.
    const int i = Libre(ListaAsigDepart, MaxAsigDepart, IdsDeTabla(t, "AsigDepart", MaxAsigDepart));
    if (i < 0) DescartarFila(t);
    dm.FilaEnAlta = i;
    const int n = t.NumRegistros() + 1;
    dm.NNuevo = n;
    // Without a window the department is left empty.
    const std::string dep = Marco ? Marco->DepartamentoActual() : std::string();
    PonerCampoRegla(t, "ID", i);
    PonerCampoRegla(t, "N", n);
    PonerCampoRegla(t, "MARCA", 1);
    PonerCampoRegla(t, "DEPART", dep);
    PonerCampoRegla(t, "ASIG", std::string("."));
    // The record is filled by hand with the same values as the row, not read back from it as in
    // NuevaLinea. A default changed above must be changed here as well.
    RegAsigDepart& r = ListaAsigDepart[i];
    VaciarAsigDepart(r);
    r.id = i;
    r.MARCA = 1;
    CopiarTexto(r.DEPART, dep);
    CopiarTexto(r.ASIG, ".");
    NumAsigDepart = std::max(NumAsigDepart, i + 1);
    dm.FilaEnAlta = -1;
    CambiosSinConfirmar = 1;
    Grabar(t);
}

// Runs before the deletion, while the row can still give its ID. An ID outside the list leaves the
// records untouched, but the change flags are set all the same.
void BorrarAsigDepart(TablaDatos& t) {
    const int id = IdDeFila(t);
    if (id >= 0 && id < MaxAsigDepart && ListaAsigDepart) {
        VaciarAsigDepart(ListaAsigDepart[id]);
        QuitarLibresDelFinal(ListaAsigDepart, NumAsigDepart);
    }
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
}

// Gives -1 when the column is missing or null. Callers test the range before using the result as
// an index.
int IdDeFila(TablaDatos& t) {
    const CampoDatos* c = t.BuscarCampo("ID");
    return c && !c->EsNulo() ? static_cast<int>(c->Entero()) : -1;
}

// Refusals come first, so nothing has changed in the model when the deletion is aborted. An unused
// record is simply freed; one in use needs a Yes and then goes through the cascade.
void BorrarEntidad(char tipo, TablaDatos& t) {
    if (NoNuevosNomasgProfGrupAula) AbortarEnSilencio();
    const int id = IdDeFila(t);
    // The "*" row of teachers and of rooms cannot be deleted. Both the text and the ID must match,
    // so an ordinary row renamed to "*" is not covered. Groups have no such row.
    if (tipo != 'G' && t.Campo("ABREV").Texto() == "*" && id == VARIOS) AbortarEnSilencio();
    if (id < 0 || id >= CapacidadDe(tipo)) return; // a row the model does not hold
    if (!EntidadEnUsoPorLineas(tipo, id)) {
        LiberarEntidad(tipo, id);
    } else {
        if (!PreguntarBorrarEnUso()) AbortarEnSilencio();
        // The cascade frees the record itself, so LiberarEntidad is not called on this path.
        QuitarEntidadDeLineas(tipo, id);
    }
    if (Marco) Marco->OcultarColumnasOpcionales();
    MarcarLineasCambiadas();
}

void BorrarLinea(TablaDatos& t) {
    const int id = IdDeFila(t);
    if (RegAsignatura* a = PtrAsig(id)) {
        std::memset(a, 0, sizeof *a);
        // Zero is a valid index, so the references need NINGUNO after the memset. Left at 0 they
        // would point to the first record of each list.
        a->id = a->indNombreAsig = a->indGrupo = a->indProfesor = a->indAula = a->indActividad = NINGUNO;
        a->NCON = a->NCONFLEX = a->NIVELCON = static_cast<int16_t>(NINGUNO);
        // Whatever the bulk switch says, the count follows the highest line in use.
        AnotarCuentasModelo();
        QuitarLibresDelFinal(ListaAsignaturas, NumAsignaturas);
    }
    MarcarLineasCambiadas();
}

void BorrarAsigProf(TablaDatos& t) {
    const int id = IdDeFila(t);
    if (id >= 0 && id < MaxAsigProf && ListaAsigProf) {
        RegAsigProf& r = ListaAsigProf[id];
        r = RegAsigProf{};
        // As with lines, 0 would name a real subject or teacher, so the references are set to
        // NINGUNO before the count is trimmed.
        r.id = r.indNombreAsig = NINGUNO;
        for (int& p : r.profesores)
            p = NINGUNO;
        QuitarLibresDelFinal(ListaAsigProf, NumAsigProf);
    }
    MarcarLineasCambiadas();
}

// No question is asked here: QuitarNombreAsig takes the name from its lines straight away. A
// caller that wants a confirmation must ask before deleting.
void BorrarNombreAsig(TablaDatos& t) {
    if (NoNuevosNomasgProfGrupAula) AbortarEnSilencio();
    const int id = IdDeFila(t);
    if (id >= 0 && id < MaxNombresAsig) QuitarNombreAsig(id);
    LineasModificadas = 1;
}

void BorrarConcierto(TablaDatos& t) {
    const int id = IdDeFila(t);
    if (id >= 0 && id < MaxConciertos && ListaConciertos) {
        ListaConciertos[id] = RegConcierto{};
        ListaConciertos[id].id = NINGUNO;
        QuitarLibresDelFinal(ListaConciertos, NumConciertos);
    }
    CambiosSinConfirmar = 1;
    DatosModificados = 1;
}

// Two teachers (groups, rooms, subject names) with one abbreviation would
// merge their lines at the next reading: such a post is refused.
void RechazarRepetida(char tipo, TablaDatos& t) {
    TDataMod& dm = *DataMod;
    // New rows still being filled and bulk loads are let through. Below, an empty abbreviation and
    // "*" may repeat.
    if (dm.CargaMasiva || dm.FilaEnAlta != -1) return;
    const std::string abrev = t.Campo("ABREV").Texto();
    if (abrev.empty() || abrev == "*") return;
    int otro = -1;
    // The row's own ID is left out of the search, so posting a row with its abbreviation unchanged
    // is not refused.
    if (!AbreviaturaRepetida(tipo, abrev.c_str(), IdDeFila(t), &otro)) return;
    if (tipo == 'N') {
        MensajeIdioma("SAsigExist", "Esta asignatura ya existe.", TituloAtencion, MB_OK | MB_ICONWARNING);
    } else {
        const int n = ListaDeLetra(tipo)[otro].N;
        MensajeIdioma("SErrAbrevRep", "Abreviatura repetida en n\xBA %d", TituloAtencion, MB_OK | MB_ICONWARNING, {n});
    }
    AbortarEnSilencio();
}

// Emptying the abbreviation of a name in use would leave its lines without a
// subject: it asks as deleting the name does, and No keeps everything.
void PreguntarAbrevVaciada(TablaDatos& t) {
    TDataMod& dm = *DataMod;
    if (dm.CargaMasiva || dm.FilaEnAlta != -1) return;
    const int id = IdDeFila(t);
    // The comparison works because the record still holds the old abbreviation while the row
    // already holds the new one.
    if (!AbrevVaciadaEnUso(id, t.Campo("ABREV").Texto())) return;
    if (!PreguntarBorrarEnUso()) AbortarEnSilencio();
    QuitarNombreDeLineas(id);
    // Brings the emptied abbreviation into the record. From then on AbrevVaciadaEnUso is false,
    // and posting the row again does not repeat the question.
    LeerFilaNomAsg(t, id);
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
}

// A teacher's address is one address: a text that is not one (a line break
// and more lines after it, a list) is refused where it is typed. Only a new
// or changed address is checked: one stored before never blocks the row.
void RechazarEmail(TablaDatos& t) {
    TDataMod& dm = *DataMod;
    if (dm.CargaMasiva) return;
    CampoDatos* c = t.BuscarCampo("EMAIL");
    if (!c) return;
    const std::string email = c->Texto();
    if (EmailAdmisible(IdDeFila(t), email)) return;
    // The message shows the text up to its first line break; with none, find_first_of returns npos
    // and substr keeps the whole text.
    MensajeIdioma("SEmailNoValido", "La direcci\xF3n de correo no es v\xE1lida: %s", TituloAtencion,
                  MB_OK | MB_ICONWARNING, {email.substr(0, email.find_first_of("\r\n"))});
    AbortarEnSilencio();
}

// A department typed for a teacher on the teachers tab becomes a row of
// Depart; a department of blanks only is stored as "-".
void AnotarDepartamento(TablaDatos& t) {
    TDataMod& dm = *DataMod;
    if (dm.CargaMasiva || !Marco || Marco->Pagina != TabProfes) return;
    CampoDatos* c = t.BuscarCampo("DEPART");
    if (!c || t.Campo("ABREV").Texto() == "*") return;
    std::string dep = c->Texto();
    // An empty text counts as blanks too, since find_first_not_of finds nothing in it.
    if (dep.find_first_not_of(' ') == std::string::npos) {
        dep = "-";
        c->PonerTexto(dep);
    }
    TablaDatos& d = dm.TablaDepart;
    if (!d.Abierta() && !d.Abrir()) return;
    if (d.Localizar("DEP", dep)) return;
    // A department that cannot be added does not stop the teacher's post: the unfinished row is
    // cancelled without a message.
    if (d.Anadir() && d.Campo("DEP").PonerTexto(dep) && d.Grabar()) return;
    d.Cancelar();
}

} // namespace

bool PreguntarBorrarEnUso() {
    // The caption of this question is fixed, not translated.
    return MensajeIdioma("SAsigUsada",
                         "Hay asignaturas que usan este nombre. Si lo borra, ser\xE1 eliminado de ellas. Puede "
                         "cambiar la abreviatura. \xBF"
                         "Borrar?",
                         "Atenci\xF3n", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// True when the record is live, its abbreviation has text, the typed one is blank and something
// uses the name. With "MAT" stored and in use, typing two spaces gives true; with a record already
// blank it is false.
bool AbrevVaciadaEnUso(int id, const std::string& abrev) {
    if (id < 0 || id >= MaxNombresAsig || !ListaNombresAsig || ListaNombresAsig[id].id != id) return false;
    return Recortado(abrev).empty() && !Recortado(ListaNombresAsig[id].ABREV).empty() && NombreAsigEnUso(id);
}

bool EmailAdmisible(int id, const std::string& email) {
    if (email.empty() || DireccionCorreoValida(email)) return true;
    // A row without a live record has no earlier address to keep, so for it only an empty or valid
    // text passes.
    if (id < 0 || id >= MaxProfesores || !ListaProfesores || ListaProfesores[id].id != id) return false;
    // The record holds the address cut to its field.
    const char* guardada = ListaProfesores[id].EMAIL;
    // At most as many characters as the field can hold are compared. If the field holds 5, the
    // typed text "a b,c d" matches a stored "a b,c"; a shorter text must match completely.
    return guardada[0] && email.compare(0, sizeof ListaProfesores[id].EMAIL - 1, guardada) == 0;
}

// `tabla` is pasted into the SQL, because a table name cannot be a bound parameter; pass a name
// fixed in the code. IDs outside the range are ignored, and without a connection no ID is flagged.
// Rows 0, 2 and 700 with capacity 500 flag 0 and 2.
std::vector<char> IdsDeTabla(TablaDatos& t, const char* tabla, int capacidad) {
    std::vector<char> ocupados(static_cast<std::size_t>(capacidad), 0);
    if (!t.Conexion()) return ocupados;
    SentenciaSQL s = t.Conexion()->Preparar(std::string("SELECT ID FROM ") + tabla + " WHERE ID IS NOT NULL");
    while (s.Valida() && s.Siguiente()) {
        const std::int64_t id = s.Entero(0);
        if (id >= 0 && id < capacidad) ocupados[static_cast<std::size_t>(id)] = 1;
    }
    return ocupados;
}

// The comparison is exact, so "Ana" and "ana" are different. A record counts only if its id equals
// its position. `otro` receives the first match and is left untouched when the result is false.
bool AbreviaturaRepetida(char tipo, const char* abrev, int id, int* otro) {
    if (!abrev || !abrev[0]) return false;
    if (tipo == 'N') {
        for (int i = 0; i < std::min(NumNombresAsig, MaxNombresAsig) && ListaNombresAsig; ++i)
            if (i != id && ListaNombresAsig[i].id == i && std::strcmp(ListaNombresAsig[i].ABREV, abrev) == 0) {
                if (otro) *otro = i;
                return true;
            }
        return false;
    }
    RegEntidad* lista = ListaDeLetra(tipo);
    for (int i = 0; i < std::min(*CuentaDeLetra(tipo), CapacidadDe(tipo)) && lista; ++i)
        if (i != id && lista[i].id == i && std::strcmp(lista[i].ABREV, abrev) == 0) {
            if (otro) *otro = i;
            return true;
        }
    return false;
}

void LiberarEntidad(char tipo, int id) {
    RegEntidad* lista = ListaDeLetra(tipo);
    if (!lista || id < 0 || id >= CapacidadDe(tipo)) return;
    RegEntidad& e = lista[id];
    // The grid pointer must survive the memset, or the record would lose its occupancy grid. The
    // grid is then reset in place to -1.
    int* ocupacion = e.ocupacion;
    std::memset(&e, 0, sizeof e);
    e.id = NINGUNO;
    e.ocupacion = ocupacion;
    if (ocupacion) {
        std::memset(e.CUAD, '.', FranjasPorMarco);
        // Room grids are sized by CapasAula and the others by NumMarcos; the fill must cover
        // exactly the length that belongs to the type.
        const int celdas = (tipo == 'A' ? CapasAula : NumMarcos) * FranjasPorMarco;
        std::fill(ocupacion, ocupacion + celdas, -1);
    }
    int& cuenta = *CuentaDeLetra(tipo);
    AnotarCuentasModelo();
    QuitarLibresDelFinal(lista, cuenta);
    MarcarLineasCambiadas();
}

// `id` must be a real slot: NINGUNO would match sessions whose field is empty. UltimaSesion is the
// last index, not a count, hence the <= in the session loops.
bool EntidadEnUsoPorLineas(char tipo, int id) {
    for (int s = 0; s <= UltimaSesion && ListaSesiones; ++s) {
        const RegSesion& r = ListaSesiones[s];
        if (tipo == 'P' && (r.profesor == id || r.profesorElegido == id || r.profesorElegidoPrevio == id ||
                            r.profesorReasignado == id))
            return true;
        if (tipo == 'G' && (r.grupo == id || r.grupoReasignado == id)) return true;
        if (tipo == 'A' && (r.aula == id || r.aulaElegida == id || r.aulaElegidaPrevia == id || r.aulaReasignada == id))
            return true;
    }
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id == NINGUNO) continue;
        if ((tipo == 'P' ? a.indProfesor : tipo == 'G' ? a.indGrupo : a.indAula) == id) return true;
    }
    if (tipo == 'P')
        for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf); ++i)
            for (int k = 0; k < 10; ++k)
                if (ListaAsigProf[i].id != NINGUNO && ListaAsigProf[i].profesores[k] == id) return true;
    return false;
}

void QuitarEntidadDeLineas(char tipo, int id) {
    LiberarEntidad(tipo, id);
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        int& indice = tipo == 'P' ? a.indProfesor : tipo == 'G' ? a.indGrupo : a.indAula;
        if (a.id == NINGUNO || indice != id) continue;
        char* texto = tipo == 'P' ? a.PROF : tipo == 'G' ? a.GRUP : a.AULA0;
        // Text and index are cleared together, since the table is rewritten from these records and
        // a remaining text would carry the deleted name back into it.
        texto[0] = 0;
        indice = NINGUNO;
    }
    AnotarCuentasModelo();
    QuitarLibresDelFinal(ListaAsignaturas, NumAsignaturas);
    // Without a data module only the model is changed.
    if (DataMod) {
        EscribirTablaAsig();
        DataMod->TablaAsigEstruct.Abrir();
    }
    if (tipo == 'P') {
        for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf); ++i)
            for (int k = 0; k < 10; ++k)
                if (ListaAsigProf[i].id != NINGUNO && ListaAsigProf[i].profesores[k] == id) {
                    ListaAsigProf[i].PR[k][0] = 0;
                    ListaAsigProf[i].profesores[k] = NINGUNO;
                }
        if (DataMod) EscribirTablaAsigProf();
    }
    for (int s = 0; s <= UltimaSesion && ListaSesiones; ++s) {
        RegSesion& r = ListaSesiones[s];
        // Groups use two of the four entries; the rest stay null and are skipped below.
        int* campos[4] = {};
        if (tipo == 'P') {
            campos[0] = &r.profesor;
            campos[1] = &r.profesorElegido;
            campos[2] = &r.profesorElegidoPrevio;
            campos[3] = &r.profesorReasignado;
        } else if (tipo == 'G') {
            campos[0] = &r.grupo;
            campos[1] = &r.grupoReasignado;
        } else {
            campos[0] = &r.aula;
            campos[1] = &r.aulaElegida;
            campos[2] = &r.aulaElegidaPrevia;
            campos[3] = &r.aulaReasignada;
        }
        for (int* c : campos)
            if (c && *c == id) {
                *c = NINGUNO;
                // Runs once per matching field, so a session that names the record in two fields
                // comes through here twice.
                QuitarCadena(s);
            }
    }
}

bool NombreAsigEnUso(int id) {
    for (int s = 0; s <= UltimaSesion && ListaSesiones; ++s)
        if (ListaSesiones[s].nombreAsig == id) return true;
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas) && ListaAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id != NINGUNO && (a.indNombreAsig == id || a.indActividad == id)) return true;
    }
    for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf) && ListaAsigProf; ++i)
        if (ListaAsigProf[i].id != NINGUNO && ListaAsigProf[i].indNombreAsig == id) return true;
    return false;
}

void QuitarNombreAsig(int id) {
    if (!ListaNombresAsig || id < 0 || id >= MaxNombresAsig) return;
    // The record can go before the cascade, which compares index numbers and never reads the
    // record.
    ListaNombresAsig[id] = RegNombreAsig{};
    ListaNombresAsig[id].id = NINGUNO;
    QuitarLibresDelFinal(ListaNombresAsig, NumNombresAsig);
    QuitarNombreDeLineas(id);
}

void QuitarNombreDeLineas(int id) {
    if (id < 0 || id >= MaxNombresAsig) return;
    LineasModificadas = 1;
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        if (a.id == NINGUNO) continue;
        // Two separate tests, because one line may use the same name both as subject and as
        // activity.
        if (a.indNombreAsig == id) {
            CopiarTexto(a.ASIG, "-");
            a.indNombreAsig = NINGUNO;
        }
        if (a.indActividad == id) {
            CopiarTexto(a.ACTIV, "-");
            a.indActividad = NINGUNO;
        }
    }
    if (DataMod) EscribirTablaAsig();
    for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf); ++i)
        if (ListaAsigProf[i].id != NINGUNO && ListaAsigProf[i].indNombreAsig == id) {
            CopiarTexto(ListaAsigProf[i].ASIG, "-");
            ListaAsigProf[i].indNombreAsig = NINGUNO;
        }
    if (DataMod) EscribirTablaAsigProf();
    // The sessions lose the name but keep their place, unlike in QuitarEntidadDeLineas, which also
    // calls QuitarCadena.
    for (int s = 0; s <= UltimaSesion && ListaSesiones; ++s)
        if (ListaSesiones[s].nombreAsig == id) ListaSesiones[s].nombreAsig = NINGUNO;
}

void InstalarReglasFilas(NucleoMarcoDatos* marco) {
    // Stored even when there is no data module; in that case no table is bound.
    Marco = marco;
    if (!DataMod) return;
    TDataMod& dm = *DataMod;
    dm.TablaNomAsg.AlNuevoRegistro = NuevoNombreAsig;
    dm.TablaNomAsgList.AlNuevoRegistro = NuevoNombreAsig;
    dm.TablaNomAsg.AntesDeBorrar = BorrarNombreAsig;
    // The duplicate check comes first, so a refused row never reaches the question.
    dm.TablaNomAsg.AntesDeGrabar = [](TablaDatos& t) {
        RechazarRepetida('N', t);
        PreguntarAbrevVaciada(t);
    };
    dm.TablaConcierto.AlNuevoRegistro = NuevoConcierto;
    dm.TablaConcierto.AntesDeBorrar = BorrarConcierto;
    const std::pair<TablaDatos*, char> entidades[] = {{&dm.TablaProf, 'P'}, {&dm.TablaGrup, 'G'}, {&dm.TablaAula, 'A'}};
    // `tipo` is captured by value because the callbacks outlive this loop.
    for (auto [t, tipo] : entidades) {
        t->AlNuevoRegistro = [tipo](TablaDatos& tabla) { NuevaEntidad(tipo, tabla); };
        t->AntesDeBorrar = [tipo](TablaDatos& tabla) { BorrarEntidad(tipo, tabla); };
        t->AntesDeGrabar = [tipo](TablaDatos& tabla) {
            RechazarRepetida(tipo, tabla);
            if (tipo == 'P') RechazarEmail(tabla);
            // Last on purpose: a row refused by either check above must not leave a new department
            // behind.
            if (tipo == 'P') AnotarDepartamento(tabla);
        };
    }
    dm.TablaAsig.AlNuevoRegistro = [](TablaDatos& t) { NuevaLinea(t, false); };
    dm.TablaAsigEstruct.AlNuevoRegistro = [](TablaDatos& t) { NuevaLinea(t, true); };
    dm.TablaAsig.AntesDeBorrar = BorrarLinea;
    dm.TablaAsigEstruct.AntesDeBorrar = BorrarLinea;
    dm.TablaAsigProf.AlNuevoRegistro = NuevoAsigProf;
    dm.TablaAsigProf.AntesDeBorrar = BorrarAsigProf;
    dm.TablaAsigDepart.AlNuevoRegistro = NuevoAsigDepart;
    dm.TablaAsigDepart.AntesDeBorrar = BorrarAsigDepart;
    // The totals are worked out after the deletion, when the row is already gone. Marco is tested
    // at call time because it can be cleared after binding.
    dm.TablaAsigDepart.DespuesDeBorrar = [](TablaDatos&) {
        if (Marco) Marco->CalcularTotalesDepart();
    };
}

void QuitarReglasFilas() {
    Marco = nullptr;
    if (!DataMod) return;
    TDataMod& dm = *DataMod;
    // This list must name each table bound in InstalarReglasFilas. One left out would keep its
    // callbacks after the window has gone.
    for (TablaDatos* t : {&dm.TablaNomAsg, &dm.TablaNomAsgList, &dm.TablaConcierto, &dm.TablaProf, &dm.TablaGrup,
                          &dm.TablaAula, &dm.TablaAsig, &dm.TablaAsigEstruct, &dm.TablaAsigProf, &dm.TablaAsigDepart}) {
        t->AlNuevoRegistro = nullptr;
        t->AntesDeBorrar = nullptr;
        t->AntesDeGrabar = nullptr;
    }
    dm.TablaAsigDepart.DespuesDeBorrar = nullptr;
}
