#include "mainwindow/gui/comandosimpresion.h"

#include "engine/gui/incidencias.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/panelesdatos.h"
#include "mainwindow/gui/mainform.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/interfaz.h"
#include "printing/gui/confcelda.h"
#include "printing/gui/imprimirhorarios.h"
#include "printing/gui/listas.h"
#include "printing/gui/selecasig.h"
#include "printing/impresion.h"
#include "solution/gui/marcosoluc.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

bool EstadoMarcoSoluc(EstadoVistaImpresion& e) {
    TMarcoSoluc* m = MarcoSoluc;
    if (!m) return false;
    const auto* paginas = m->findChild<QTabWidget*>("PageControl");
    const int i = paginas ? paginas->currentIndex() : -1;
    e.vista = i >= 0 && i < 6 ? i + 1 : 0;
    for (int tipo = TIPO_PROFESOR; tipo <= TIPO_AULA; ++tipo)
        if (TablaDatos* t = m->TablaDeTipo(tipo); t && t->Abierta() && !t->Vacia())
            e.abrevActual[tipo - 1] = t->Campo("ABREV").Texto();
    for (int f = 0; f < 2; ++f) {
        e.verMarcoProf[f] = m->VerMarco(TIPO_PROFESOR, f);
        e.verMarcoAula[f] = m->VerMarco(TIPO_AULA, f);
    }
    return true;
}

namespace {

// The data-entry window while it is the window in use: it holds the focus,
// or no solution window exists.
TMarcoDatos* DatosEnUso(TMainForm& ventana) {
    auto* datos = qobject_cast<TMarcoDatos*>(ventana.MarcoDatos());
    if (!datos) return nullptr;
    QWidget* foco = QApplication::focusWidget();
    return !ventana.MarcoSolucActual() || (foco && datos->isAncestorOf(foco)) ? datos : nullptr;
}

bool ErroresConFoco(TMarcoDatos& datos) {
    QWidget* errores = datos.findChild<QWidget*>("gridErrores");
    QWidget* foco = QApplication::focusWidget();
    return errores && foco && (foco == errores || errores->isAncestorOf(foco));
}

// The preference summary's grid, row 0 its column heads.
const QTableView* RejillaResPref(TMarcoDatos& datos) {
    return datos.findChild<QTableView*>("SGResPref");
}

std::vector<std::vector<std::string>> CeldasDe(const QTableView& rejilla) {
    std::vector<std::vector<std::string>> celdas;
    const QAbstractItemModel* m = rejilla.model();
    for (int f = 0; f < m->rowCount(); ++f) {
        std::vector<std::string> fila;
        for (int c = 0; c < m->columnCount(); ++c)
            fila.push_back(m->data(m->index(f, c)).toString().toLatin1().toStdString());
        celdas.push_back(std::move(fila));
    }
    return celdas;
}

std::vector<double> AnchosDe(const QTableView& rejilla) {
    std::vector<double> anchos;
    for (int c = 0; c < rejilla.model()->columnCount(); ++c)
        anchos.push_back(rejilla.isColumnHidden(c) ? 0 : rejilla.columnWidth(c));
    return anchos;
}

// The table and kind of the list of a data-entry tab; false for a tab
// without one.
bool TablaDePagina(int pagina, TablaDatos*& tabla, TablaListada& tipo) {
    if (!DataMod) return false;
    switch (pagina) {
    case TabNomAsg:
        tabla = &DataMod->TablaNomAsg, tipo = TablaListada::NomAsg;
        return true;
    case TabProfes:
        tabla = &DataMod->TablaProf, tipo = TablaListada::Prof;
        return true;
    case TabGrupos:
        tabla = &DataMod->TablaGrup, tipo = TablaListada::Grup;
        return true;
    case TabAulas:
        tabla = &DataMod->TablaAula, tipo = TablaListada::Aula;
        return true;
    case TabAsig:
        tabla = &DataMod->TablaAsig, tipo = TablaListada::Asig;
        return true;
    case TabAsigProf:
        tabla = &DataMod->TablaAsigProf, tipo = TablaListada::AsigProf;
        return true;
    default:
        return false;
    }
}

// The data-grid list of a table as it stands, the table left open or
// closed as it was.
void ImprimirTabla(TablaDatos& tabla, TablaListada tipo, bool enIncidencias, QWidget* padre) {
    const bool abierta = tabla.Abierta();
    if (!abierta && !tabla.Abrir()) return;
    ImprimirListado([&](double anchoO) { return ListadoTabla(tabla, tipo, enIncidencias, anchoO); }, padre);
    if (!abierta) tabla.Cerrar();
}

// The session list the solution window has in view: "Sin colocar",
// "Colocadas", or on another page the report shown last while a session
// page of "Otros informes" is selected. Empty for none.
std::string ListaSesionesEnVista() {
    TMarcoSoluc* m = MarcoSoluc;
    const auto* paginas = m ? m->findChild<QTabWidget*>("PageControl") : nullptr;
    if (!paginas) return {};
    const int i = paginas->currentIndex();
    if (i < 6) return {};
    if (i == 6) return "sincolocar";
    if (i == 7) return "colocadas";
    const auto* otros = m->findChild<QTabWidget*>("PageControlOtros");
    if (!otros || otros->currentIndex() < 0 || otros->currentIndex() > 5) return {};
    return EsListaSesiones(m->NombreInforme) ? m->NombreInforme : std::string();
}

// The teacher report whose page is selected in "Otros informes" while a
// page other than the timetables and the two session tabs is shown.
std::string InformeProfesoresEnVista() {
    TMarcoSoluc* m = MarcoSoluc;
    const auto* paginas = m ? m->findChild<QTabWidget*>("PageControl") : nullptr;
    const auto* otros = m ? m->findChild<QTabWidget*>("PageControlOtros") : nullptr;
    if (!paginas || !otros || paginas->currentIndex() < 8) return {};
    const char* const nombres[3] = {"infoprof", "profdisp", "aulasdisp"};
    const int o = otros->currentIndex() - 6;
    return o >= 0 && o < 3 ? nombres[o] : std::string();
}

TablaDatos* TablaInformeProfesores(const std::string& informe) {
    if (!DataMod) return nullptr;
    if (informe == "infoprof") return &DataMod->TablaInfoProf;
    if (informe == "profdisp") return &DataMod->TablaProfDisp;
    if (informe == "aulasdisp") return &DataMod->TablaAulasDisp;
    return nullptr;
}

TablaDatos* TablaSesiones(const std::string& informe) {
    if (!DataMod) return nullptr;
    TDataMod& dm = *DataMod;
    const std::pair<const char*, TablaDatos*> tablas[] = {
        {"sincolocar", &dm.TablaSinColocar}, {"colocadas", &dm.TablaColocadas}, {"libres", &dm.TablaReasig},
        {"marcadas", &dm.TablaMarcadas},     {"fijas", &dm.TablaFijas},         {"nopref", &dm.TablaNoPref},
        {"noprohib", &dm.TablaNoProhib},     {"noalter", &dm.TablaNoAlter}};
    for (const auto& [nombre, tabla] : tablas)
        if (informe == nombre) return tabla;
    return nullptr;
}

} // namespace

void ConectarComandosImpresion(TMainForm& ventana) {
    for (const char* n : {"MImprimir", "MImprimir0"})
        ventana.FijarComando(n, [&ventana] { FilePrint(ventana); });
    if (auto* b = ventana.findChild<QToolButton*>("SpeedButtonConfCelda")) {
        QObject::disconnect(b, &QToolButton::clicked, nullptr, nullptr);
        QObject::connect(b, &QToolButton::clicked, &ventana, [&ventana] { ventana.ConfigurarceldaClick(); });
        b->setProperty("ConOrden", true);
        b->setEnabled(true);
    }
    ventana.FijarComando("MHorarioAsignat", [&ventana] {
        TFormSelecAsig dialogo(&ventana);
        ventana.TraducirForm(&dialogo);
        dialogo.exec();
    });
    // Tabs, pages and the focus decide what prints: the command follows them
    // (after the event, as the focus also moves while windows are destroyed).
    QObject::connect(
        qApp, &QApplication::focusChanged, &ventana,
        [&ventana](QWidget*, QWidget*) { ActualizarComandoImprimir(ventana); }, Qt::QueuedConnection);
    auto* reloj = new QTimer(&ventana);
    reloj->setObjectName("RelojImprimir");
    QObject::connect(reloj, &QTimer::timeout, &ventana, [&ventana] { ActualizarComandoImprimir(ventana); });
    reloj->start(250);
}

InformeImpresion QueImprime(TMainForm& ventana) {
    if (FormIncidencias && FormIncidencias->isActiveWindow()) return InformeImpresion::Incidencias;
    if (TMarcoDatos* datos = DatosEnUso(ventana)) {
        if (ErroresConFoco(*datos)) return InformeImpresion::Errores;
        TablaDatos* tabla = nullptr;
        TablaListada tipo{};
        if (datos->PaginaVisible() == TabPGA)
            return datos->FilasPGA() > 0 ? InformeImpresion::CuadroPGA : InformeImpresion::Nada;
        if (datos->PaginaVisible() == TabResPref) {
            const QTableView* rejilla = RejillaResPref(*datos);
            return rejilla && rejilla->model() &&
                           !ListadoRecuentoPref(CeldasDe(*rejilla), AnchosDe(*rejilla)).filas.empty()
                       ? InformeImpresion::RecuentoPref
                       : InformeImpresion::Nada;
        }
        // No connection, no listing.
        if (datos->PaginaVisible() == TabConex)
            return DataMod && DataMod->TablaConex.Abierta() && !DataMod->TablaConex.Vacia()
                       ? InformeImpresion::Conexiones
                       : InformeImpresion::Nada;
        // A table without rows has nothing to print.
        return TablaDePagina(datos->PaginaVisible(), tabla, tipo) && !(tabla->Abierta() && tabla->Vacia())
                   ? InformeImpresion::ListaDatos
                   : InformeImpresion::Nada;
    }
    EstadoVistaImpresion estado;
    if (!EstadoMarcoSoluc(estado)) return InformeImpresion::Nada;
    if (estado.vista >= VistaProf && estado.vista <= VistaAula) return InformeImpresion::Horarios;
    if (estado.vista >= VistaProfes && estado.vista <= VistaAulas) return InformeImpresion::CuadroHorarios;
    // An empty session list has no page to show.
    if (TablaDatos* t = TablaSesiones(ListaSesionesEnVista()); t && t->Abierta() && !t->Vacia())
        return InformeImpresion::ListaSesiones;
    if (TablaDatos* t = TablaInformeProfesores(InformeProfesoresEnVista()); t && t->Abierta() && !t->Vacia())
        return InformeImpresion::InformeProfesores;
    return InformeImpresion::Nada;
}

void ActualizarComandoImprimir(TMainForm& ventana) {
    const bool activo = QueImprime(ventana) != InformeImpresion::Nada;
    for (const char* n : {"SpeedButton9", "MImprimir", "MImprimir0"})
        if (QAction* a = ventana.Accion(n); a && a->isEnabled() != activo) a->setEnabled(activo);
}

void FilePrint(TMainForm& ventana) {
    const InformeImpresion informe = QueImprime(ventana);
    switch (informe) {
    case InformeImpresion::Incidencias:
    case InformeImpresion::Errores: {
        // The data-entry window in use gets its tab's side panel back after the preview.
        const QPointer<TMarcoDatos> datos = DatosEnUso(ventana);
        if (!DataMod) return;
        if (informe == InformeImpresion::Incidencias)
            ImprimirTabla(DataMod->TablaIncidencias, TablaListada::Incidencias, true, FormIncidencias);
        else
            ImprimirTabla(DataMod->TablaErrores, TablaListada::Errores, false, &ventana);
        if (datos && datos->isVisible()) Paneles()->MostrarPaneles(*datos);
        return;
    }
    case InformeImpresion::ListaDatos: {
        TablaDatos* tabla = nullptr;
        TablaListada tipo{};
        TMarcoDatos* datos = DatosEnUso(ventana);
        if (!datos || !TablaDePagina(datos->PaginaVisible(), tabla, tipo)) return;
        const bool entidad = tipo == TablaListada::Prof || tipo == TablaListada::Grup || tipo == TablaListada::Aula;
        if (entidad && Mensaje(TextoIdioma("SIncluirListaAsig", "\xBFIncluir lista de asignaturas?"), TituloAtencion,
                               MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // From the document's working copy, in the order the tab shows.
            const std::string indice = tabla->Indice();
            ImprimirListado([&](double) { return ListadoEstructura(DataMod->FDConnection, tipo, indice); }, &ventana);
            return;
        }
        ImprimirTabla(*tabla, tipo, false, &ventana);
        return;
    }
    case InformeImpresion::RecuentoPref:
        if (TMarcoDatos* datos = DatosEnUso(ventana))
            if (const QTableView* rejilla = RejillaResPref(*datos))
                ImprimirListado([&](double) { return ListadoRecuentoPref(CeldasDe(*rejilla), AnchosDe(*rejilla)); },
                                &ventana);
        return;
    case InformeImpresion::CuadroPGA:
        if (TMarcoDatos* datos = DatosEnUso(ventana))
            ImprimirListado([datos](double anchoO) { return ListadoCuadroPGA(*datos, anchoO); }, &ventana);
        return;
    case InformeImpresion::Conexiones:
        if (DataMod) ImprimirListado([](double) { return ListadoConexiones(DataMod->FDConnection); }, &ventana);
        return;
    case InformeImpresion::ListaSesiones: {
        const std::string informe = ListaSesionesEnVista();
        if (TablaDatos* tabla = TablaSesiones(informe); tabla && tabla->Abierta())
            ImprimirListado([&](double) { return ListadoSesiones(*tabla, informe); }, &ventana);
        return;
    }
    case InformeImpresion::InformeProfesores: {
        const std::string informe = InformeProfesoresEnVista();
        if (TablaDatos* tabla = TablaInformeProfesores(informe); tabla && tabla->Abierta())
            ImprimirListado([&](double anchoO) { return ListadoInformeProfesores(*tabla, informe, anchoO); }, &ventana);
        return;
    }
    case InformeImpresion::Horarios:
    case InformeImpresion::CuadroHorarios: {
        EstadoVistaImpresion estado;
        EstadoMarcoSoluc(estado);
        if (estado.vista >= VistaProf && estado.vista <= VistaAula)
            ImprimirHorarios(estado, &ventana);
        else
            ImprimirCuadroHorarios(estado, &ventana);
        return;
    }
    case InformeImpresion::Nada:
        return;
    }
}

void ImprimirQuitadas(const std::string& titulos, const std::vector<std::string>& lineas, QWidget* padre) {
    ImprimirListado([&](double) { return ListadoQuitadas(titulos, lineas); }, padre);
}
