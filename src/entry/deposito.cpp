// The line clipboard of the data-entry window: cut, copy, paste, delete,
// suppression and recovery of rows, duplication and replication of lines,
// the multi-row selection they act on, and which editing commands are on.
#include "checks/asignaclav.h"
#include "checks/comprobar.h"
#include "checks/tablasdocumento.h"
#include "entry/marcodatos.h"
#include "entry/reglas.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* ComandosEdicion[] = {"MCortar",        "MCopiar",         "MPegar",    "MFiltro",
                                           "MBorrar",        "MSuprimirLinea",  "MInsertar", "MDuplicarLinea",
                                           "MReplicarLinea", "MRecuperarLinea", "MBuscar",   "MEnviaraDepart"};

// Sets a data-module switch for the life of the object and puts it back after.
class Carga {
public:
    explicit Carga(int& s) : s_(s), antes_(s) { s_ = 1; }
    ~Carga() { s_ = antes_; }
    Carga(const Carga&) = delete;
    Carga& operator=(const Carga&) = delete;

private:
    int& s_;
    int antes_;
};

// Holds the notices of a table (and so the repaint of its grids) while rows move.
class Quieta {
public:
    explicit Quieta(TablaDatos& t) : t_(t) { t_.DesactivarControles(); }
    ~Quieta() { t_.ActivarControles(); }
    Quieta(const Quieta&) = delete;
    Quieta& operator=(const Quieta&) = delete;

private:
    TablaDatos& t_;
};

// For each column of the source row, the column of that name in the target row.
void CopiarPorNombre(TablaDatos& origen, TablaDatos& destino) {
    for (int i = 0; i < origen.NumCampos(); ++i) {
        CampoDatos& c = origen.Campo(i);
        if (CampoDatos* d = destino.BuscarCampo(c.Nombre())) d->PonerValor(c.Valor());
    }
}

int IdDeFilaNueva(TablaDatos& t) {
    const CampoDatos* c = t.BuscarCampo("ID");
    return c && !c->EsNulo() ? static_cast<int>(c->Entero()) : -1;
}

template <typename R> int Libre(R* lista, int capacidad, const std::vector<char>& ocupados = {}) {
    for (int i = 0; i < capacidad && lista; ++i)
        if (lista[i].id == NINGUNO && (i >= static_cast<int>(ocupados.size()) || !ocupados[i])) return i;
    return -1;
}

// Takes a free slot of the model's list for the row being inserted and reads
// the row into it; -1 when the list is full.
template <typename R>
int ReservarFila(TablaDatos& t, R* lista, int capacidad, int& cuenta, void (*leer)(TablaDatos&, int),
                 const std::vector<char>& ocupados = {}) {
    const int id = Libre(lista, capacidad, ocupados);
    if (id < 0) return -1;
    t.Campo("ID").PonerEntero(id);
    cuenta = std::max(cuenta, id + 1);
    leer(t, id);
    return id;
}

bool EsLineas(const TablaDatos* t) {
    return DataMod && (t == &DataMod->TablaAsig || t == &DataMod->TablaAsigEstruct);
}

// Only the grids of the subject lines, the teacher subjects and the
// department lines choose several rows; none of them holds names that
// other rows use.
bool AdmiteSeleccion(const TablaDatos* t) {
    return DataMod && (t == &DataMod->TablaAsig || t == &DataMod->TablaAsigProf || t == &DataMod->TablaAsigDepart);
}

// A free line record back to free, as the delete rule leaves one.
void LiberarLinea(int id) {
    if (id < 0 || id >= MaxAsignaturas || !ListaAsignaturas) return;
    RegAsignatura& a = ListaAsignaturas[id];
    std::memset(&a, 0, sizeof a);
    a.id = a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
    a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
}

} // namespace

bool NucleoMarcoDatos::DepositoDistinto() {
    if (!DataMod || !TablaActual) return false;
    TablaDatos& d = DataMod->TablaDeposito;
    if (!d.Abierta() && !d.Abrir()) return true;
    if (d.NumCampos() != TablaActual->NumCampos()) return true;
    for (int i = 0; i < d.NumCampos(); ++i)
        if (!TablaActual->BuscarCampo(d.Campo(i).Nombre())) return true;
    return false;
}

void NucleoMarcoDatos::PrepararDeposito() {
    if (!DataMod || !TablaActual) return;
    TablaDatos& d = DataMod->TablaDeposito;
    if (DepositoDistinto()) {
        d.Cerrar();
        ConexionSQLite& con = *d.Conexion();
        // The names are the working table's own; quoted all the same.
        auto citado = [](const std::string& s) {
            std::string r = "\"";
            for (char c : s)
                r += c == '"' ? std::string("\"\"") : std::string(1, c);
            return r + "\"";
        };
        std::string sql = "CREATE TABLE " + citado(d.Nombre()) + " (";
        for (int i = 0; i < TablaActual->NumCampos(); ++i) {
            const CampoDatos& c = TablaActual->Campo(i);
            std::string tipo = c.TipoDeclarado();
            tipo.erase(std::remove_if(tipo.begin(), tipo.end(),
                                      [](char x) {
                                          return !(std::isalnum(static_cast<unsigned char>(x)) || x == '(' ||
                                                   x == ')' || x == ' ' || x == ',');
                                      }),
                       tipo.end());
            sql += (i ? ", " : "") + citado(c.Nombre()) + (tipo.empty() ? "" : " " + tipo);
        }
        sql += ")";
        con.Ejecutar("DROP TABLE IF EXISTS " + citado(d.Nombre()));
        con.Ejecutar(sql);
    }
    if (d.Abierta() || d.Abrir()) d.Vaciar();
}

bool NucleoMarcoDatos::Seleccionado(std::int64_t marcador) const {
    return std::find(Seleccion.begin(), Seleccion.end(), marcador) != Seleccion.end();
}

void NucleoMarcoDatos::SeleccionarConRaton(bool ctrl, bool shift) {
    TablaDatos* t = TablaActual;
    if (!t || !AdmiteSeleccion(t) || !t->Abierta() || t->Vacia()) {
        Seleccion.clear();
    } else if (ctrl) {
        const Marcador m = t->MarcadorActual();
        auto it = std::find(Seleccion.begin(), Seleccion.end(), m);
        if (it != Seleccion.end())
            Seleccion.erase(it);
        else if (m != MarcadorNulo)
            Seleccion.push_back(m);
    } else if (shift && !Seleccion.empty()) {
        // From the selection's first row down, or its last row up, to the row clicked, by N.
        const Marcador clicada = t->MarcadorActual();
        const std::int64_t c = t->Campo("N").Entero();
        t->OrdenarMarcadores(Seleccion);
        Quieta quieta(*t);
        auto anadir = [this, t] {
            const Marcador m = t->MarcadorActual();
            if (!Seleccionado(m)) Seleccion.push_back(m);
        };
        if (t->IrAMarcador(Seleccion.front()) && t->Campo("N").Entero() <= c) {
            for (; !t->Fin(); t->Siguiente()) {
                anadir();
                if (t->Campo("N").Entero() >= c) break;
            }
        } else if (t->IrAMarcador(Seleccion.back()) && t->Campo("N").Entero() >= c) {
            for (; !t->Inicio(); t->Anterior()) {
                anadir();
                if (t->Campo("N").Entero() <= c) break;
            }
        }
        t->IrAMarcador(clicada);
    } else if (!shift) {
        Seleccion.clear();
    }
    DBGridKeyUp();
}

void NucleoMarcoDatos::DBGridKeyUp() {
    const bool hay = !Seleccion.empty();
    for (const char* c : {"MCortar", "MCopiar", "MBorrar"})
        HabilitarEdicion(c, hay);
    // Only subject lines can be sent to a department.
    HabilitarEdicion("MEnviaraDepart", hay && DataMod && TablaActual == &DataMod->TablaAsig);
}

void NucleoMarcoDatos::DesactivarEdicion() {
    for (const char* c : ComandosEdicion)
        HabilitarEdicion(c, false);
}

void NucleoMarcoDatos::HabilitarEdicionPagina() {
    DesactivarEdicion();
    switch (Pagina) {
    case TabNomAsg:
        if (!NoNuevosNomasgProfGrupAula)
            for (const char* c : {"MSuprimirLinea", "MInsertar"})
                HabilitarEdicion(c, true);
        break;
    case TabConcierto:
        for (const char* c : {"MSuprimirLinea", "MInsertar"})
            HabilitarEdicion(c, true);
        break;
    case TabAsig:
        for (const char* c : {"MSuprimirLinea", "MInsertar", "MDuplicarLinea", "MReplicarLinea"})
            HabilitarEdicion(c, true);
        break;
    case TabAsigProf:
        for (const char* c : {"MSuprimirLinea", "MInsertar", "MDuplicarLinea"})
            HabilitarEdicion(c, true);
        break;
    case TabPGA:
        // The cross table's line stays until its next cut, copy or delete.
        HabilitarEdicion("MPegar", !DepositoPGAVacio());
        break;
    default:
        break;
    }
    // What the deposit holds can be pasted on a tab with its columns.
    if (TablaActual && DataMod && !DataMod->TablaDeposito.Vacia() && !DepositoDistinto())
        HabilitarEdicion("MPegar", true);
}

void NucleoMarcoDatos::Cortar() {
    if (Pagina == TabPGA) return CortarPGA();
    if (!TablaActual || !AdmiteSeleccion(TablaActual)) return;
    TablaDatos& t = *TablaActual;
    if (!t.Abierta() || t.Vacia()) {
        DesactivarEdicion();
        return;
    }
    PrepararDeposito();
    TablaDatos& d = DataMod->TablaDeposito;
    const Marcador guardado = t.MarcadorActual();
    {
        Quieta quieta(t);
        TransaccionSQLite deposito(*d.Conexion());
        TransaccionSQLite trabajo(*t.Conexion());
        for (Marcador m : Seleccion) {
            if (!t.IrAMarcador(m)) continue;
            if (d.Anadir()) {
                CopiarPorNombre(t, d);
                d.Grabar();
            }
            // A refusal of the delete rule ends the command there.
            if (!t.Borrar()) break;
        }
        deposito.Confirmar();
        trabajo.Confirmar();
        Seleccion.clear();
        if (t.Vacia() || !t.MarcadorValido(guardado) || !t.IrAMarcador(guardado)) t.Primero();
    }
    HabilitarEdicion("MPegar", true);
    for (const char* c : {"MCortar", "MCopiar", "MBorrar", "MRecuperarLinea", "MEnviaraDepart"})
        HabilitarEdicion(c, false);
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
}

void NucleoMarcoDatos::Copiar() {
    if (Pagina == TabPGA) return CopiarPGA();
    if (!TablaActual || !DataMod || !TablaActual->Abierta()) return;
    TablaDatos& t = *TablaActual;
    PrepararDeposito();
    TablaDatos& d = DataMod->TablaDeposito;
    const Marcador guardado = t.MarcadorActual();
    {
        Quieta quieta(t);
        TransaccionSQLite deposito(*d.Conexion());
        // Copied in the order chosen, each row after the one before.
        for (Marcador m : Seleccion) {
            if (!t.IrAMarcador(m) || !d.Anadir()) continue;
            CopiarPorNombre(t, d);
            d.Grabar();
        }
        deposito.Confirmar();
        if (t.MarcadorValido(guardado)) t.IrAMarcador(guardado);
    }
    HabilitarEdicion("MPegar", !d.Vacia());
    HabilitarEdicion("MRecuperarLinea", false);
}

// A row of the deposit inserted before the cursor row: N, the entity of the
// lines grid shown, and a free slot of its table's model, read into the model
// before the post so that a row the filter hides is read all the same. True
// when the row was stored.
bool NucleoMarcoDatos::InsertarDesdeDeposito(const std::string& n) {
    TDataMod& dm = *DataMod;
    TablaDatos& t = *TablaActual;
    TablaDatos& d = dm.TablaDeposito;
    Carga carga(dm.CargaMasiva);
    if (!t.Insertar()) return false;
    CopiarPorNombre(d, t);
    if (CampoDatos* c = t.BuscarCampo("N")) c->PonerTexto(n);
    // A line pasted into the lines of one teacher, group or room becomes
    // theirs: otherwise it would leave the grid it was put into.
    if (&t == &dm.TablaAsigEstruct && TablaMaestra && !TablaMaestra->Vacia()) {
        const std::string abrev = TablaMaestra->Campo("ABREV").Texto();
        const char* campo = Pagina == TabProfes ? "PROF" : Pagina == TabGrupos ? "GRUP" : nullptr;
        if (Pagina == TabAulas && abrev != "*") campo = "AULA0";
        if (campo) t.Campo(campo).PonerTexto(abrev);
    }
    // So does a department line: it goes to the department shown.
    if (&t == &dm.TablaAsigDepart && Pagina == TabDepart && TablaMaestra && !TablaMaestra->Vacia())
        if (CampoDatos* c = t.BuscarCampo("DEPART")) c->PonerTexto(DepartamentoActual());
    int id = -1;
    if (EsLineas(&t))
        id = ReservarFila(t, ListaAsignaturas, MaxAsignaturas, NumAsignaturas, LeerFilaAsig);
    else if (&t == &dm.TablaNomAsg)
        id = ReservarFila(t, ListaNombresAsig, MaxNombresAsig, NumNombresAsig, LeerFilaNomAsg);
    else if (&t == &dm.TablaAsigProf)
        id = ReservarFila(t, ListaAsigProf, MaxAsigProf, NumAsigProf, LeerFilaAsigProf);
    else if (&t == &dm.TablaAsigDepart)
        id = ReservarFila(t, ListaAsigDepart, MaxAsigDepart, NumAsigDepart, LeerFilaAsigDepart,
                          IdsDeTabla(t, "AsigDepart", MaxAsigDepart));
    if (t.Grabar()) return true;
    t.Cancelar();
    // The model gives back what the table refused.
    if (id >= 0 && EsLineas(&t)) LiberarLinea(id);
    if (id >= 0 && &t == &dm.TablaNomAsg) ListaNombresAsig[id].id = NINGUNO;
    if (id >= 0 && &t == &dm.TablaAsigProf) ListaAsigProf[id].id = NINGUNO;
    if (id >= 0 && &t == &dm.TablaAsigDepart) VaciarAsigDepart(ListaAsigDepart[id]);
    return false;
}

void NucleoMarcoDatos::Pegar() {
    if (Pagina == TabPGA) return PegarPGA();
    if (!TablaActual || !DataMod || !TablaActual->Abierta() || DepositoDistinto()) return;
    TablaDatos& t = *TablaActual;
    TablaDatos& d = DataMod->TablaDeposito;
    if (d.Vacia()) return;
    const std::string n = t.Vacia() ? std::to_string(t.NumRegistros() + 1) : t.Campo("N").Texto();
    // The copies keep their connections: the user is told which they join.
    std::vector<std::string> conexiones;
    {
        Quieta quieta(t);
        TransaccionSQLite trabajo(*t.Conexion());
        for (bool hay = d.Primero(); hay && !d.Fin(); hay = d.Siguiente()) {
            if (!InsertarDesdeDeposito(n)) break;
            for (const char* campo : {"NCON", "NCONFLEX"}) {
                const CampoDatos* c = EsLineas(&t) ? d.BuscarCampo(campo) : nullptr;
                int numero = 0;
                if (!c || !LeerNumeroConexion(c->Texto(), numero)) continue;
                char texto[8];
                std::snprintf(texto, sizeof texto, "%03d", numero);
                if (std::find(conexiones.begin(), conexiones.end(), texto) == conexiones.end())
                    conexiones.emplace_back(texto);
            }
        }
        trabajo.Confirmar();
    }
    HabilitarEdicion("MPegar", true);
    DespuesDeInsertar();
    if (conexiones.size() == 1)
        MensajeIdioma("SPegadasConexion", "Las l\xEDneas pegadas entran en la conexi\xF3n %s", TituloAtencion,
                      MB_OK | MB_ICONINFORMATION, {conexiones[0]});
    else if (!conexiones.empty()) {
        std::string lista;
        for (const std::string& c : conexiones)
            lista += (lista.empty() ? "" : ", ") + c;
        MensajeIdioma("SPegadasConexiones", "Las l\xEDneas pegadas entran en las conexiones %s", TituloAtencion,
                      MB_OK | MB_ICONINFORMATION, {lista});
    }
}

void NucleoMarcoDatos::Borrar() {
    if (Pagina == TabPGA) return BorrarPGA();
    if (!TablaActual || !AdmiteSeleccion(TablaActual)) return;
    TablaDatos& t = *TablaActual;
    if (!t.Abierta() || t.Vacia()) {
        DesactivarEdicion();
        return;
    }
    const Marcador guardado = Seleccion.empty() ? t.MarcadorActual() : Seleccion.back();
    {
        Quieta quieta(t);
        TransaccionSQLite trabajo(*t.Conexion());
        for (Marcador m : Seleccion)
            if (t.IrAMarcador(m) && !t.Borrar()) break;
        trabajo.Confirmar();
        Seleccion.clear();
        if (t.Vacia() || !t.MarcadorValido(guardado) || !t.IrAMarcador(guardado)) t.Primero();
    }
    for (const char* c : {"MCortar", "MCopiar", "MPegar", "MBorrar", "MRecuperarLinea", "MEnviaraDepart"})
        HabilitarEdicion(c, false);
    if (t.Vacia())
        DesactivarEdicion();
    else
        DatosModificados = 1;
    CambiosSinConfirmar = 1;
}

void NucleoMarcoDatos::SuprimirLinea(int conPregunta) {
    if (!TablaActual || !DataMod || !TablaActual->Abierta()) return;
    TDataMod& dm = *DataMod;
    TablaDatos& t = *TablaActual;
    if (t.Estado() != EstadoTabla::Navegacion && !t.Grabar()) t.Cancelar();
    if (t.Vacia()) {
        DesactivarEdicion();
        return;
    }
    const int id = IdDeFilaNueva(t);
    if (&t == &dm.TablaNomAsg && conPregunta && id >= 0 && id < MaxNombresAsig && NombreAsigEnUso(id) &&
        !PreguntarBorrarEnUso())
        return;
    PrepararDeposito();
    TablaDatos& d = dm.TablaDeposito;
    {
        Quieta quieta(t);
        if (d.Anadir()) {
            CopiarPorNombre(t, d);
            // The availability grid and preferences of a line live in the
            // model until the document is saved: the deposit keeps those.
            if (EsLineas(&t) && id >= 0 && id < std::min(NumAsignaturas, MaxAsignaturas) &&
                ListaAsignaturas[id].id == id) {
                const RegAsignatura& a = ListaAsignaturas[id];
                char pref[LargoTextoCondicion + 1] = {};
                CondicionATexto(a.condicion, pref, sizeof pref);
                if (CampoDatos* c = d.BuscarCampo("CUAD"))
                    c->PonerTexto(std::string(a.CUAD, strnlen(a.CUAD, FranjasPorMarco)));
                if (CampoDatos* c = d.BuscarCampo("PREF")) c->PonerTexto(pref);
            }
            d.Grabar();
        }
        bool borrada;
        {
            Carga carga(dm.CargaMasiva);
            borrada = t.Borrar();
        }
        if (!borrada) {
            // Refused by the row rules: nothing is in the deposit either.
            d.Vaciar();
            return;
        }
        if (TablaMaestra && !t.Vacia()) {
            RenumerarTabla(t);
            t.FijarFiltrado(false);
            t.FijarFiltrado(true);
        }
        Seleccion.clear();
    }
    if (&t == &dm.TablaAsigEstruct && Pagina == TabConex) {
        ClavesPendientes = 1;
        ActualizarTablasDerivadas();
        ConexionCambiada();
    }
    HabilitarEdicion("MRecuperarLinea", &t != &dm.TablaNomAsg);
    OcultarColumnasOpcionales();
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
    LineasModificadas = 1;
}

void NucleoMarcoDatos::RecuperarLinea() {
    if (!TablaActual || !DataMod || !TablaActual->Abierta() || DepositoDistinto()) return;
    TablaDatos& t = *TablaActual;
    TablaDatos& d = DataMod->TablaDeposito;
    if (d.Vacia() || !d.Primero()) return;
    const std::string n = t.Vacia() ? std::to_string(t.NumRegistros() + 1) : t.Campo("N").Texto();
    {
        Quieta quieta(t);
        InsertarDesdeDeposito(n);
    }
    DespuesDeInsertar();
}

void NucleoMarcoDatos::InsertarLinea() {
    if (!TablaActual || !DataMod || !TablaActual->Abierta()) return;
    TablaDatos& t = *TablaActual;
    if (t.Estado() != EstadoTabla::Navegacion && !t.Grabar()) return;
    if (t.Vacia() || !t.BuscarCampo("N")) {
        t.Anadir();
        return;
    }
    // In N order, the rows from the cursor's on make room for the new one,
    // which takes the cursor row's number: it sorts before that row, not
    // after it among equals.
    t.FijarIndice("N");
    const std::int64_t n = t.Campo("N").Entero();
    const int fila = t.NumFila() - 1;
    NumerarFilas(t, fila, n + 1);
    if (!t.Insertar()) {
        NumerarFilas(t, fila, n);
        return;
    }
    // The new-row rules post the row at once, numbered after the last.
    if (t.Estado() == EstadoTabla::Navegacion && !t.Editar()) return;
    t.Campo("N").PonerEntero(n);
    if (!t.Grabar()) t.Cancelar();
}

// After rows were put into the table: the connections rebuilt on their tab,
// the document marked.
void NucleoMarcoDatos::DespuesDeInsertar() {
    if (Pagina == TabConex && TablaActual == &DataMod->TablaAsigEstruct) {
        ClavesPendientes = 1;
        ActualizarTablasDerivadas();
        ConexionCambiada();
    }
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
    LineasModificadas = 1;
}

void NucleoMarcoDatos::DuplicarLinea() {
    if (!TablaActual || !DataMod || !TablaActual->Abierta() || TablaActual->Vacia()) return;
    TDataMod& dm = *DataMod;
    TablaDatos& t = *TablaActual;
    if (!EsLineas(&t) && &t != &dm.TablaAsigProf && &t != &dm.TablaAsigDepart) return;
    if (t.Estado() != EstadoTabla::Navegacion && !t.Grabar()) return;
    PrepararDeposito();
    TablaDatos& d = dm.TablaDeposito;
    const Marcador guardado = t.MarcadorActual();
    if (!d.Anadir()) return;
    CopiarPorNombre(t, d);
    if (!d.Grabar() || !d.Primero()) return;
    // On the lines of one teacher, group, room or connection the copy goes last.
    const std::string n = TablaMaestra ? std::to_string(t.NumRegistros() + 1) : t.Campo("N").Texto();
    {
        Quieta quieta(t);
        InsertarDesdeDeposito(n);
        if (TablaMaestra) {
            t.FijarFiltrado(false);
            t.FijarFiltrado(true);
        }
        if (t.MarcadorValido(guardado)) t.IrAMarcador(guardado);
    }
    DespuesDeInsertar();
}

void NucleoMarcoDatos::ReplicarLinea(int modo) {
    if (!TablaActual || !DataMod || TablaActual != &DataMod->TablaAsig || (modo != 1 && modo != 2)) return;
    TDataMod& dm = *DataMod;
    TablaDatos& t = *TablaActual;
    if (!t.Abierta() || t.Vacia()) return;
    if (t.Estado() != EstadoTabla::Navegacion && !t.Grabar()) return;
    PrepararDeposito();
    TablaDatos& d = dm.TablaDeposito;
    const Marcador guardado = t.MarcadorActual();
    if (!d.Anadir()) return;
    CopiarPorNombre(t, d);
    if (!d.Grabar()) return;
    const char* columna = modo == 1 ? "PROF" : "GRUP";
    const std::string propio = t.Campo(columna).Texto();
    const std::string grupo = t.Campo("GRUP").Texto();
    const std::string n = t.Campo("N").Texto();
    const std::string banda = t.BuscarCampo("BANDAH") ? t.Campo("BANDAH").Texto() : std::string();
    RegEntidad* lista = modo == 1 ? ListaProfesores : ListaGrupos;
    const int cuenta = std::min(modo == 1 ? NumProfesores : NumGrupos, modo == 1 ? MaxProfesores : MaxGrupos);
    {
        Quieta quieta(t);
        TransaccionSQLite trabajo(*t.Conexion());
        for (int k = 0; k < cuenta && lista; ++k) {
            const RegEntidad& e = lista[k];
            if (e.id >= VARIOS || propio == e.ABREV) continue;
            // The copy's own column and, for a teacher's line without a
            // group, the teacher's time frame, before it is read.
            CampoDatos* c = d.BuscarCampo(columna);
            if (!d.Primero() || !d.Editar() || !c) break;
            c->PonerTexto(e.ABREV);
            if (CampoDatos* b = d.BuscarCampo("BANDAH"))
                b->PonerTexto(modo == 1 && usarBandas && grupo.empty() && e.marco >= 0 ? std::to_string(e.marco)
                                                                                       : banda);
            if (!d.Grabar() || !InsertarDesdeDeposito(n)) break;
        }
        trabajo.Confirmar();
        if (t.MarcadorValido(guardado)) t.IrAMarcador(guardado);
    }
    DespuesDeInsertar();
}
