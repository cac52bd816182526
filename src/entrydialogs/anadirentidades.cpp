/*
 * Adds rooms or teachers in bulk through a scratch table. AbrirAnadirEntidades refills it from the
 * main table, AnadirBloque appends numbered rows, and ConfirmarAnadirEntidades writes the rows
 * back, matched by ABREV. A definition per kind gives the main table, its capacity and the columns
 * that travel each way, so rooms and teachers share the same code. A separate hook on the scratch
 * teachers makes sure that a department is listed in Depart before the row using it is saved.
 */
#include "entrydialogs/anadirentidades.h"

#include "model/modulo.h"
#include "platform/tabladatos.h"

#include <cstdio>

namespace {

struct DefTipo {
    const char* principal;
    int capacidad;
    // Columns copied into the scratch table and written back; the integers among them.
    std::vector<const char*> copiar, escribir;
};

const DefTipo& Def(TipoAnadir tipo) {
    static const DefTipo aulas{"Aula",
                               MaxAulas,
                               {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD"},
                               {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD"}};
    // N is copied in but not written back: existing teachers keep theirs and new ones get it
    // during the confirmation. ID is in neither list for the same reason.
    static const DefTipo profes{"Prof",
                                LimiteProfesores,
                                {"N", "ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD"},
                                {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD"}};
    return tipo == TipoAnadir::Aulas ? aulas : profes;
}

bool EsEntero(const char* campo) {
    // Turned into a std::string so that the names are compared by content and not by pointer.
    const std::string c = campo;
    return c == "MAXALUM" || c == "MAXHDIA" || c == "MINHDIA" || c == "N";
}

void CopiarCampos(TablaDatos& origen, TablaDatos& destino, const std::vector<const char*>& campos) {
    for (const char* c : campos) {
        CampoDatos* o = origen.BuscarCampo(c);
        CampoDatos* d = destino.BuscarCampo(c);
        // A column missing on either side is skipped, not treated as an error.
        if (!o || !d) continue;
        if (EsEntero(c))
            d->PonerEntero(o->Entero());
        else
            d->PonerTexto(o->Texto());
    }
}

TablaDatos& TablaPrincipal(TipoAnadir tipo) {
    return tipo == TipoAnadir::Aulas ? DataMod->TablaAula : DataMod->TablaProf;
}

std::function<std::string()> departamentoProfTemp;

} // namespace

// Goes through DataMod without a check, so the data module must exist before the call.
TablaDatos& TablaTemporal(TipoAnadir tipo) {
    return tipo == TipoAnadir::Aulas ? DataMod->TablaAulaTemp : DataMod->TablaProfTemp;
}

bool AbrirAnadirEntidades(TipoAnadir tipo) {
    if (!DataMod) return false;
    const DefTipo& d = Def(tipo);
    TablaDatos& principal = TablaPrincipal(tipo);
    if (!principal.Abierta() && !principal.Abrir()) return false;
    if (principal.NumRegistros() == 1) {
        principal.Primero();
        // A single row without a name is deleted from the main table itself, so it does not reach
        // the scratch copy.
        if (principal.Campo("NOMBRE").Texto().empty()) principal.Borrar();
    }
    TablaDatos& temporal = TablaTemporal(tipo);
    if (!temporal.Abierta() && !temporal.Abrir()) return false;
    while (!temporal.Vacia()) {
        temporal.Primero();
        // Returning on failure also ends the loop, which would otherwise retry the same first row
        // for ever.
        if (!temporal.Borrar()) return false;
    }
    // The copy walks a cursor of its own, so the data-entry window's order stays.
    TablaDatos copia(DataMod->FDConnection, d.principal, "ABREV");
    if (!copia.Abrir()) return false;
    for (copia.Primero(); !copia.Fin(); copia.Siguiente()) {
        if (temporal.NumRegistros() >= d.capacidad) break;
        if (!temporal.Anadir()) return false;
        CopiarCampos(copia, temporal, d.copiar);
        if (!temporal.Grabar()) {
            // Drops the half-made row so that the scratch table does not stay in insert mode.
            temporal.Cancelar();
            return false;
        }
    }
    temporal.Primero();
    return true;
}

int AnadirBloque(TipoAnadir tipo, const BloqueEntidades& b) {
    if (!DataMod || b.numero < 1) return 0;
    const DefTipo& d = Def(tipo);
    const std::string cuad(400, '.');
    // The searches use cursors of their own, apart from the shared scratch table that receives the
    // rows.
    TablaDatos principal(DataMod->FDConnection, d.principal, "ABREV");
    TablaDatos temporal(DataMod->FDConnectionTemp, TablaTemporal(tipo).Nombre(), "ABREV");
    TablaDatos& destino = TablaTemporal(tipo);
    if (!principal.Abrir() || !temporal.Abrir()) return 0;
    if (!destino.Abierta() && !destino.Abrir()) return 0;
    CampoDatos* campoAbrev = destino.BuscarCampo("ABREV");
    const int largo = campoAbrev && campoAbrev->Tamano() > 0 ? campoAbrev->Tamano() : 10;
    auto abreviatura = [&b](int n) {
        char numero[16];
        // Two digits at least: prefix "A" gives "A07" for 7 and "A100" for 100.
        std::snprintf(numero, sizeof numero, "%02d", n);
        return b.abrev + numero;
    };
    int n = 1, c = 0;
    // n is the number tried and c the rows added. With "A01" in the main table and "A02" in the
    // scratch one, a block of two becomes "A03" and "A04".
    while (c < b.numero) {
        std::string abrev = abreviatura(n);
        while (principal.Localizar("ABREV", abrev))
            abrev = abreviatura(++n);
        while (temporal.Localizar("ABREV", abrev))
            abrev = abreviatura(++n);
        // A longer abbreviation would be cut by the column and repeat others.
        if (static_cast<int>(abrev.size()) > largo) break;
        if (!destino.Anadir()) break;
        destino.Campo("ABREV").PonerTexto(abrev);
        destino.Campo("NOMBRE").PonerTexto(b.nombre + " " + std::to_string(n));
        if (tipo == TipoAnadir::Aulas) {
            destino.Campo("EDIFICIO").PonerTexto(b.edificio);
            destino.Campo("MAXALUM").PonerEntero(b.maxAlum);
        } else {
            destino.Campo("DEPART").PonerTexto(b.depart);
            destino.Campo("MAXHDIA").PonerEntero(maxPrDia);
            destino.Campo("MINHDIA").PonerEntero(minPrDia);
        }
        destino.Campo("CUAD").PonerTexto(cuad);
        if (!destino.Grabar()) {
            destino.Cancelar();
            break;
        }
        ++n;
        ++c;
    }
    // Can be less than b.numero: rows saved before a stop stay in the scratch table.
    return c;
}

int ConfirmarAnadirEntidades(TipoAnadir tipo) {
    if (!DataMod) return 0;
    const DefTipo& d = Def(tipo);
    TablaDatos& temporal = TablaTemporal(tipo);
    TablaDatos principal(DataMod->FDConnection, d.principal, "ABREV");
    if (!principal.Abrir()) return 0;
    if (!temporal.Abierta() && !temporal.Abrir()) return 0;
    // A row still being edited is saved before the walk, or discarded if it cannot be, since the
    // loop moves the cursor.
    if (temporal.Estado() != EstadoTabla::Navegacion && !temporal.Grabar()) temporal.Cancelar();
    const RegEntidad* lista = tipo == TipoAnadir::Aulas ? ListaAulas : ListaProfesores;
    // Declared outside the loop so that the ids given to earlier rows of this confirmation remain
    // known when the next one is reserved.
    std::vector<int> dados;
    int escritas = 0;
    // Rows are only edited or appended: one missing from the scratch table stays in the main
    // table.
    for (temporal.Primero(); !temporal.Fin(); temporal.Siguiente()) {
        if (principal.NumRegistros() >= d.capacidad) break;
        if (principal.Localizar("ABREV", temporal.Campo("ABREV").Texto())) {
            if (!principal.Editar()) break;
        } else {
            const int id = ReservarHueco(lista, d.capacidad, dados);
            if (id < 0) break;
            // N counts the rows this confirmation appended too, so new rows follow each other.
            const int n = 10 * principal.NumRegistros() + 10;
            if (!principal.Anadir()) break;
            // With 12 rows already in the table the new one gets 10 * 12 + 10 = 130.
            principal.Campo("N").PonerEntero(n);
            principal.Campo("ID").PonerEntero(id);
        }
        // ABREV is among these columns, so this is also where a new row receives the key it is
        // matched by.
        CopiarCampos(temporal, principal, d.escribir);
        if (!principal.Grabar()) {
            principal.Cancelar();
            break;
        }
        ++escritas;
    }
    temporal.Primero();
    // Counts updated rows as well as new ones; after a failure, those already written stay
    // written.
    return escritas;
}

void AsegurarDepartamento(const std::string& dep) {
    // "-" gathers the teachers without a department: it is no department to list.
    const std::size_t a = dep.find_first_not_of(' ');
    if (!DataMod || a == std::string::npos || dep.substr(a, dep.find_last_not_of(' ') - a + 1) == "-") return;
    TablaDatos depart(DataMod->FDConnection, "Depart", "DEP");
    if (!depart.Abrir() || depart.Localizar("DEP", dep)) return;
    if (depart.Anadir()) {
        depart.Campo("DEP").PonerTexto(dep);
        if (!depart.Grabar()) depart.Cancelar();
    }
    // The row was added through a separate cursor, so an open TablaDepart has to be read again to
    // show it.
    if (DataMod->TablaDepart.Abierta()) DataMod->TablaDepart.Refrescar();
}

void InstalarDepartamentoProfTemp(std::function<std::string()> departamento) {
    // Kept outside the handler, which captures nothing and asks for the department at each save.
    // Clearing this function is therefore enough to make the handler do nothing.
    departamentoProfTemp = std::move(departamento);
    DataMod->TablaProfTemp.AntesDeGrabar = [](TablaDatos&) {
        if (departamentoProfTemp) AsegurarDepartamento(departamentoProfTemp());
    };
}

// Does not touch DataMod, so it can be called when the data module no longer exists.
void OlvidarDepartamentoProfTemp() {
    departamentoProfTemp = nullptr;
}

// Also removes the handler from the table, if there is still a data module to remove it from.
void QuitarDepartamentoProfTemp() {
    OlvidarDepartamentoProfTemp();
    if (DataMod) DataMod->TablaProfTemp.AntesDeGrabar = nullptr;
}
