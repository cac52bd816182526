/*
 * Connects the program's windows to their printed reports through hooks. InstalarInformesVentanas
 * fills each hook with a function that passes ImprimirListado a builder for the right list, or
 * calls the timetable print commands. The builders capture their data by reference, which works
 * because ImprimirListado calls them before it returns. Hooks that need the data module look it up
 * when they run, not when they are installed.
 */
#include "printing/gui/informesventanas.h"

#include "checks/gui/quitadas.h"
#include "engine/gui/incidencias.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/panelesdatos.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "platform/interfaz.h"
#include "printing/gui/imprimirhorarios.h"
#include "printing/gui/listas.h"
#include "printing/listas.h"
#include "solution/gui/marcosoluc.h"

#include <QPointer>

namespace {

// The data-grid list of a table as it stands, the table left open or
// closed as it was.
void ImprimirTabla(TablaDatos& tabla, TablaListada tipo, bool enIncidencias, QWidget* padre) {
    // Remembers whether the table was already open, so that only a table opened here is closed
    // afterwards. If it cannot be opened, nothing is printed.
    const bool abierta = tabla.Abierta();
    if (!abierta && !tabla.Abrir()) return;
    ImprimirListado([&](double anchoO) { return ListadoTabla(tabla, tipo, enIncidencias, anchoO); }, padre);
    if (!abierta) tabla.Cerrar();
}

// Identifies a table by its address among the data module's own tables. tipo is written only on a
// match; without a data module, or for another table, the result is false and the caller prints
// nothing.
bool TipoDeTabla(const TablaDatos& tabla, TablaListada& tipo) {
    if (!DataMod) return false;
    const std::pair<const TablaDatos*, TablaListada> tablas[] = {
        {&DataMod->TablaNomAsg, TablaListada::NomAsg},  {&DataMod->TablaProf, TablaListada::Prof},
        {&DataMod->TablaGrup, TablaListada::Grup},      {&DataMod->TablaAula, TablaListada::Aula},
        {&DataMod->TablaAsig, TablaListada::Asig},      {&DataMod->TablaAsigProf, TablaListada::AsigProf},
        {&DataMod->TablaErrores, TablaListada::Errores}};
    // The return assigns the kind and then yields true through the comma operator.
    for (const auto& [t, k] : tablas)
        if (t == &tabla) return tipo = k, true;
    return false;
}

// A data-entry tab's list; teachers, groups and rooms with their subject
// lines when the user asks for them.
void ImprimirListaDatos(TablaDatos& tabla, QWidget* padre) {
    TablaListada tipo{};
    if (!TipoDeTabla(tabla, tipo)) return;
    const bool entidad = tipo == TablaListada::Prof || tipo == TablaListada::Grup || tipo == TablaListada::Aula;
    // The question appears only for teachers, groups and rooms, because the left side is tested
    // first. Any answer but yes falls through to the plain table list.
    if (entidad && Mensaje(TextoIdioma("SIncluirListAsig", "\xBFIncluir lista de asignaturas?"), TituloAtencion,
                           MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // From the document's working copy, in the order the tab shows.
        const std::string indice = tabla.Indice();
        // This layout does not use the character width, so the builder ignores its argument.
        ImprimirListado([&](double) { return ListadoEstructura(DataMod->FDConnection, tipo, indice); }, padre);
        return;
    }
    ImprimirTabla(tabla, tipo, false, padre);
}

// GanchosInformesDatos returns a reference to the shared set of hooks, so these assignments take
// effect for every later caller. Installing again simply replaces them.
void InstalarInformesDatos() {
    InformesDatos& d = GanchosInformesDatos();
    d.lista = ImprimirListaDatos;
    d.cuadroPGA = [](const NucleoPGA& pga, QWidget* padre) {
        ImprimirListado([&pga](double anchoO) { return ListadoCuadroPGA(pga, anchoO); }, padre);
    };
    d.recuentoPref = [](const std::vector<std::vector<std::string>>& celdas, const std::vector<double>& anchos,
                        QWidget* padre) {
        ImprimirListado([&](double) { return ListadoRecuentoPref(celdas, anchos); }, padre);
    };
    d.conexiones = [](QWidget* padre) {
        // The module is tested on each call, since the hook may be called at a time when none
        // exists.
        if (DataMod) ImprimirListado([](double) { return ListadoConexiones(DataMod->FDConnection); }, padre);
    };
}

// The two timetable hooks go to commands with their own selection dialog, while the session and
// teacher lists go through ImprimirListado and its paper options.
void InstalarInformesSoluc() {
    InformesSoluc& s = GanchosInformesSoluc();
    s.horarios = [](const EstadoVistaImpresion& estado, QWidget* padre) { ImprimirHorarios(estado, padre); };
    s.cuadroHorarios = [](const EstadoVistaImpresion& estado, QWidget* padre) {
        ImprimirCuadroHorarios(estado, padre);
    };
    s.sesiones = [](TablaDatos& tabla, const std::string& informe, QWidget* padre) {
        ImprimirListado([&](double) { return ListadoSesiones(tabla, informe); }, padre);
    };
    s.profesores = [](TablaDatos& tabla, const std::string& informe, QWidget* padre) {
        ImprimirListado([&](double anchoO) { return ListadoInformeProfesores(tabla, informe, anchoO); }, padre);
    };
}

} // namespace

void InstalarInformesVentanas() {
    InstalarInformesDatos();
    InstalarInformesSoluc();
    GanchoInformeIncidencias() = [](QWidget* padre) {
        // The incidences table belongs to the data module, so without one there is nothing to
        // list.
        if (!DataMod) return;
        // The data-entry window gets its tab's side panel back after the preview.
        const QPointer<TMarcoDatos> datos = dynamic_cast<TMarcoDatos*>(MarcoDatosActual);
        // The options dialog and the preview run event loops in which the data-entry window could
        // be destroyed. The QPointer then becomes null and the test below skips it; it is also
        // null when the current window is of another type.
        ImprimirTabla(DataMod->TablaIncidencias, TablaListada::Incidencias, true, padre);
        if (datos && datos->isVisible()) Paneles()->MostrarPaneles(*datos);
    };
    GanchoInformeQuitadas() = [](const std::string& titulos, const std::vector<std::string>& lineas, QWidget* padre) {
        ImprimirListado([&](double) { return ListadoQuitadas(titulos, lineas); }, padre);
    };
}

// Must cover the same hooks that InstalarInformesVentanas fills; a hook added there needs its line
// here.
void VaciarInformesVentanas() {
    VaciarGanchos(GanchosInformesDatos());
    VaciarGanchos(GanchosInformesSoluc());
    GanchoInformeIncidencias() = nullptr;
    GanchoInformeQuitadas() = nullptr;
}
