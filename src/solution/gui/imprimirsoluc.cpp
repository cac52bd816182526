// The solution window's printed reports: which one its pages have.

#include "model/modulo.h"
#include "solution/gui/marcosoluc.h"
#include "solution/textocelda.h"

#include <QTabWidget>

// Decides which printed report matches what the solution window shows, and hands it to a callback.
// The selected tabs give either a timetable view number or a report name, and the name is mapped
// to one of the tables in DataMod. HayInforme and ImprimirInforme both work from that choice, so
// they must keep agreeing on it. The callbacks sit in a single shared object returned by
// reference, and one left unset makes printing do nothing.
InformesSoluc& GanchosInformesSoluc() {
    static InformesSoluc ganchos;
    return ganchos;
}

namespace {

TablaDatos* TablaInformeProfesores(const std::string& informe) {
    if (!DataMod) return nullptr;
    if (informe == "infoprof") return &DataMod->TablaInfoProf;
    if (informe == "profdisp") return &DataMod->TablaProfDisp;
    if (informe == "aulasdisp") return &DataMod->TablaAulasDisp;
    return nullptr;
}

TablaDatos* TablaSesiones(const std::string& informe) {
    // Must come before the array below, which takes the addresses of DataMod's members.
    if (!DataMod) return nullptr;
    TDataMod& dm = *DataMod;
    const std::pair<const char*, TablaDatos*> tablas[] = {
        {"sincolocar", &dm.TablaSinColocar}, {"colocadas", &dm.TablaColocadas}, {"libres", &dm.TablaReasig},
        {"marcadas", &dm.TablaMarcadas},     {"fijas", &dm.TablaFijas},         {"nopref", &dm.TablaNoPref},
        {"noprohib", &dm.TablaNoProhib},     {"noalter", &dm.TablaNoAlter}};
    for (const auto& [nombre, tabla] : tablas)
        if (informe == nombre) return tabla;
    // ListaSesionesEnVista relies on this null to tell that NombreInforme is not a session list.
    return nullptr;
}

// A report has a page to show while its table has rows.
TablaDatos* ConFilas(TablaDatos* t) {
    return t && t->Abierta() && !t->Vacia() ? t : nullptr;
}

} // namespace

EstadoVistaImpresion TMarcoSoluc::EstadoImpresion() const {
    EstadoVistaImpresion e;
    const int i = pageControl_ ? pageControl_->currentIndex() : -1;
    // Tabs 0 to 5 become views 1 to 6; a later tab, or no tab at all, gives 0, so tab 6 is no
    // timetable.
    e.vista = i >= 0 && i < 6 ? i + 1 : 0;
    for (int tipo = TIPO_PROFESOR; tipo <= TIPO_AULA; ++tipo)
        if (TablaDatos* t = TablaDeTipo(tipo); t && t->Abierta() && !t->Vacia())
            e.abrevActual[tipo - 1] = t->Campo("ABREV").Texto();
    for (int f = 0; f < 2; ++f) {
        e.verMarcoProf[f] = VerMarco(TIPO_PROFESOR, f);
        e.verMarcoAula[f] = VerMarco(TIPO_AULA, f);
    }
    return e;
}

// "Sin colocar", "Colocadas", or on another page the report shown last
// while a session page of "Otros informes" is selected.
std::string TMarcoSoluc::ListaSesionesEnVista() const {
    const int i = pageControl_ ? pageControl_->currentIndex() : -1;
    if (i < 6) return {};
    if (i == 6) return "sincolocar";
    if (i == 7) return "colocadas";
    const int o = pageControlOtros_ ? pageControlOtros_->currentIndex() : -1;
    if (o < 0 || o > 5) return {};
    return TablaSesiones(NombreInforme) ? NombreInforme : std::string();
}

// The teacher report whose page is selected in "Otros informes" while a
// page other than the timetables and the two session tabs is shown.
std::string TMarcoSoluc::InformeProfesoresEnVista() const {
    if (!pageControl_ || !pageControlOtros_ || pageControl_->currentIndex() < 8) return {};
    const char* const nombres[3] = {"infoprof", "profdisp", "aulasdisp"};
    // Teacher reports follow the six session pages, so the order of the names must match tabs 6 to
    // 8: tab 7 gives 1, "profdisp". With no tab selected, -1 becomes -7 and is rejected below.
    const int o = pageControlOtros_->currentIndex() - 6;
    return o >= 0 && o < 3 ? nombres[o] : std::string();
}

// Timetable views count as printable without a check for rows, while the lists need an open table
// with at least one.
bool TMarcoSoluc::HayInforme() const {
    const int vista = EstadoImpresion().vista;
    if (vista >= VistaProf && vista <= VistaAulas) return true;
    return ConFilas(TablaSesiones(ListaSesionesEnVista())) ||
           ConFilas(TablaInformeProfesores(InformeProfesoresEnVista()));
}

void TMarcoSoluc::ImprimirInforme(QWidget* padre) {
    const InformesSoluc& informes = GanchosInformesSoluc();
    const EstadoVistaImpresion estado = EstadoImpresion();
    if (estado.vista >= VistaProf && estado.vista <= VistaAula) {
        if (informes.horarios) informes.horarios(estado, padre);
    } else if (estado.vista >= VistaProfes && estado.vista <= VistaAulas) {
        if (informes.cuadroHorarios) informes.cuadroHorarios(estado, padre);
    } else if (const std::string lista = ListaSesionesEnVista(); ConFilas(TablaSesiones(lista))) {
        // ConFilas has already ruled out a null table for this same name, so the dereference
        // holds.
        if (informes.sesiones) informes.sesiones(*TablaSesiones(lista), lista, padre);
    } else if (const std::string informe = InformeProfesoresEnVista(); ConFilas(TablaInformeProfesores(informe))) {
        if (informes.profesores) informes.profesores(*TablaInformeProfesores(informe), informe, padre);
    }
}
