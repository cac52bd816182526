#include "checks/recorrido.h"

#include <cstdint>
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

// The line each number given last stood for (ID by N - 1): the errors cite
// lines by those numbers, and the jump to an error finds its line by them
// however the tab has been sorted since.
std::vector<std::int64_t> lineasNumeradas;

void Numerada(std::int64_t id, int n) {
    if (n < 1) return;
    if (lineasNumeradas.size() < static_cast<std::size_t>(n)) lineasNumeradas.resize(n, -1);
    lineasNumeradas[n - 1] = id;
}

} // namespace

int LineaNumerada(int n) {
    return n >= 1 && static_cast<std::size_t>(n) <= lineasNumeradas.size() ? static_cast<int>(lineasNumeradas[n - 1])
                                                                           : -1;
}

void NumerarLineasAsig() {
    if (!DataMod || !DataMod->TablaAsig.Abierta() || !ListaAuxAsig) return;
    TablaDatos& asig = DataMod->TablaAsig;
    int cuenta = 0;
    lineasNumeradas.clear();
    auto numerar = [&](TablaDatos& t) {
        ++cuenta;
        const auto id = t.Campo("ID").Entero();
        Numerada(id, cuenta);
        if (id >= 0 && id < MaxAsignaturas) ListaAuxAsig[id].N = cuenta;
    };
    if (!asig.Filtrado()) {
        RecorrerTabla(asig, numerar);
        return;
    }
    // The rows are cited in the whole table (a check with errors switches
    // the filter off), so the lines the filter hides are counted too.
    TablaDatos todas(*asig.Conexion(), "Asig", asig.Indice());
    RecorrerTabla(todas, numerar);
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
        lineasNumeradas.clear();
        for (todas.Primero(); !todas.Fin(); todas.Siguiente()) {
            ++k;
            if (poner.Valida() && poner.VincularEntero(1, k) && poner.VincularEntero(2, todas.MarcadorActual()) &&
                poner.Ejecutar() && poner.Cambios() > 0)
                cambiada = true;
            const auto id = todas.Campo("ID").Entero();
            Numerada(id, static_cast<int>(k));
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
    lineasNumeradas.clear();
    RecorrerTabla(porN, [&](TablaDatos& t) {
        const auto id = t.Campo("ID").Entero();
        Numerada(id, ++cuenta);
        if (id >= 0 && id < MaxAsignaturas) ListaAuxAsig[id].N = cuenta;
    });
}

void QuitarFiltroLineas() {
    if (DataMod && DataMod->TablaAsig.Abierta() && DataMod->TablaAsig.Filtrado())
        DataMod->TablaAsig.FijarFiltrado(false);
    if (GanchosDeComprobaciones().QuitarFiltrosVentanaLineas) GanchosDeComprobaciones().QuitarFiltrosVentanaLineas();
}
