#include "checks/recorrido.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "checks/ganchos.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/conexion.h"
#include "platform/texto.h"

Recorrido::Recorrido() : previo_(DataMod ? DataMod->Recorriendo : 0) {
    if (DataMod) DataMod->Recorriendo = 1;
}

Recorrido::~Recorrido() {
    if (DataMod) DataMod->Recorriendo = previo_;
}

ErroresSuspendidos::ErroresSuspendidos() {
    if (!DataMod) return;
    DataMod->TablaErrores.DesactivarControles();
    ConexionSQLite& temporal = DataMod->FDConnectionTemp;
    transaccion_ = (temporal.Abierta() || temporal.Abrir()) && temporal.IniciarTransaccion();
}

ErroresSuspendidos::~ErroresSuspendidos() {
    if (!DataMod) return;
    if (transaccion_) DataMod->FDConnectionTemp.ConfirmarTransaccion();
    DataMod->TablaErrores.ActivarControles();
}

namespace {

// Walks every row of the table in its current order, then puts the cursor back.
template <typename Visita> void RecorrerTabla(TablaDatos& tabla, Visita visita) {
    const bool cerrada = !tabla.Abierta();
    if (cerrada && !tabla.Abrir()) return;
    const Marcador marcador = tabla.MarcadorActual();
    tabla.DesactivarControles();
    for (tabla.Primero(); !tabla.Fin(); tabla.Siguiente())
        visita(tabla);
    if (cerrada)
        tabla.Cerrar();
    else if (marcador != MarcadorNulo && tabla.MarcadorValido(marcador))
        tabla.IrAMarcador(marcador);
    tabla.ActivarControles();
}

} // namespace

int FilasDeTabla(TablaDatos& tabla) {
    if (tabla.Abierta()) return tabla.NumRegistros();
    if (!tabla.Abrir()) return 0;
    const int filas = tabla.NumRegistros();
    tabla.Cerrar();
    return filas;
}

void NumerarFilas(TablaDatos& tabla, int* lineas, int capacidad, int* comodin) {
    int cuenta = 0, antes = -1;
    bool recorrida = false;
    RecorrerTabla(tabla, [&](TablaDatos& t) {
        recorrida = true;
        const auto id = t.Campo("ID").Entero();
        if (id >= 0 && id < capacidad)
            lineas[id] = ++cuenta;
        else if (id == VARIOS && antes < 0)
            antes = cuenta;
    });
    if (comodin && recorrida) *comodin = antes;
}

namespace {

// The ID and Nº of every subject line, in the order of the lines tab, the
// lines its filter hides included.
std::vector<std::pair<std::int64_t, std::int64_t>> IdsYNumerosAsig() {
    std::vector<std::pair<std::int64_t, std::int64_t>> filas;
    if (!DataMod || !DataMod->TablaAsig.Abierta()) return filas;
    TablaDatos& asig = DataMod->TablaAsig;
    auto leer = [&](TablaDatos& t) {
        const CampoDatos* n = t.BuscarCampo("N");
        filas.emplace_back(t.Campo("ID").Entero(), n && !n->EsNulo() ? n->Entero() : 0);
    };
    if (!asig.Filtrado()) {
        RecorrerTabla(asig, leer);
    } else {
        TablaDatos todas(*asig.Conexion(), "Asig", asig.Indice());
        RecorrerTabla(todas, leer);
    }
    return filas;
}

// Every line has a Nº of its own (none repeated, none missing).
bool NumerosPropios(const std::vector<std::pair<std::int64_t, std::int64_t>>& filas) {
    std::vector<std::int64_t> numeros;
    for (const auto& [id, n] : filas) {
        if (n < 1) return false;
        numeros.push_back(n);
    }
    std::sort(numeros.begin(), numeros.end());
    return std::adjacent_find(numeros.begin(), numeros.end()) == numeros.end();
}

} // namespace

void NumerarLineasAsig() {
    if (!DataMod || !DataMod->TablaAsig.Abierta() || !ListaAuxAsig) return;
    // A line is cited by the Nº the lines tab shows for it: the tab's order
    // may have moved it since the numbers were last given. Lines sharing a
    // Nº (a replica keeps the one of its line) are cited by their place.
    const auto filas = IdsYNumerosAsig();
    const bool propios = NumerosPropios(filas);
    for (std::size_t k = 0; k < filas.size(); ++k)
        if (const auto id = filas[k].first; id >= 0 && id < MaxAsignaturas)
            ListaAuxAsig[id].N = static_cast<int>(propios ? filas[k].second : static_cast<std::int64_t>(k + 1));
}

int LineaDeNumero(int numero) {
    const auto filas = IdsYNumerosAsig();
    if (!NumerosPropios(filas)) return -1;
    for (const auto& [id, n] : filas)
        if (n == numero && id >= 0 && id < MaxAsignaturas) return static_cast<int>(id);
    return -1;
}

bool RenumerarTablaAsig() {
    if (!DataMod || !DataMod->TablaAsig.Abierta()) return false;
    TablaDatos& asig = DataMod->TablaAsig;
    asig.DesactivarControles();
    // Every line, unfiltered, in the order of the lines tab, read once before
    // any N changes; one statement numbers row after row (editing the rows
    // through the table would read each row back and re-sort it), and a row
    // already holding its number is not written.
    TablaDatos todas(*asig.Conexion(), "Asig", asig.Indice());
    bool cambiada = false;
    if (todas.Abrir()) {
        ConexionSQLite& conexion = *asig.Conexion();
        const std::string n = IdentificadorSQL("N");
        SentenciaSQL poner = conexion.Preparar("UPDATE " + IdentificadorSQL(Utf8DeLatin1(todas.Nombre())) + " SET " +
                                               n + "=?1 WHERE rowid=?2 AND " + n + " IS NOT ?1");
        TransaccionSQLite transaccion(conexion);
        std::int64_t k = 0;
        for (todas.Primero(); !todas.Fin(); todas.Siguiente()) {
            ++k;
            if (poner.Valida() && poner.VincularEntero(1, k) && poner.VincularEntero(2, todas.MarcadorActual()) &&
                poner.Ejecutar() && poner.Cambios() > 0)
                cambiada = true;
            const auto id = todas.Campo("ID").Entero();
            if (ListaAuxAsig && id >= 0 && id < MaxAsignaturas) ListaAuxAsig[id].N = static_cast<int>(k);
        }
        transaccion.Confirmar();
        todas.Cerrar();
    }
    // Unchanged rows need no reading again, unless an edit is to be posted.
    if (cambiada || asig.Estado() != EstadoTabla::Navegacion) asig.Refrescar();
    asig.ActivarControles();
    return true;
}

void NumerarLineasAsigPorN() {
    if (!DataMod || !ListaAuxAsig) return;
    TablaDatos porN(DataMod->FDConnection, "Asig", "N");
    int cuenta = 0;
    RecorrerTabla(porN, [&](TablaDatos& t) {
        const auto id = t.Campo("ID").Entero();
        if (id >= 0 && id < MaxAsignaturas) ListaAuxAsig[id].N = ++cuenta;
    });
}

void QuitarFiltroLineas() {
    if (DataMod && DataMod->TablaAsig.Abierta() && DataMod->TablaAsig.Filtrado())
        DataMod->TablaAsig.FijarFiltrado(false);
    if (GanchosDeComprobaciones().QuitarFiltrosVentanaLineas) GanchosDeComprobaciones().QuitarFiltrosVentanaLineas();
}
