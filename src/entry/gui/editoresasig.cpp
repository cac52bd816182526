// The subject and activity lookups of the line grids' cell editors, the
// level and course lookups, and the key filter of a teacher's department.
#include "entry/busquedaasig.h"
#include "entry/gui/marcodatosinterno.h"
#include "entry/gui/rejillaentrada.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "platform/gui/controles.h"
#include "platform/interfaz.h"

#include <QValidator>

namespace {

// Department names are used inside filters: a typed quote becomes a blank.
class SinComillas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override {
        texto.replace(QLatin1Char('\''), QLatin1Char(' ')).replace(QLatin1Char('"'), QLatin1Char(' '));
        return Acceptable;
    }
};

QStringList Lista(const std::vector<std::string>& abreviaturas) {
    QStringList r;
    for (const std::string& a : abreviaturas)
        r << L1(a);
    return r;
}

// The rows of table NivCur (the levels and courses of the groups), in order.
std::vector<std::pair<QString, QString>> FilasNivCur() {
    std::vector<std::pair<QString, QString>> filas;
    if (!DataMod) return filas;
    TablaDatos& t = DataMod->TablaNivCur;
    if (!t.Abierta() && !t.Abrir()) return filas;
    for (bool hay = t.Primero(); hay && !t.Fin(); hay = t.Siguiente())
        filas.emplace_back(L1(t.Campo("NIVEL").Texto()), L1(t.Campo("CURSO").Texto()));
    return filas;
}

} // namespace

void marcodatos::InstalarNivelCurso(EditoresEntrada& e, const char* nivel, const char* curso) {
    // A level or course that no group has would match no group in the
    // subject lookups: a typed one is questioned, and kept only on Yes.
    auto nivelDesconocido = [](const QString& texto, const QString&) {
        return MensajeIdioma("SNivelDesconocido",
                             "Ning\xFAn grupo es del nivel \"%s\".\\n\xBF"
                             "Dejarlo as\xED?",
                             TituloAdvertencia, MB_YESNO | MB_ICONQUESTION, {Latin1De(texto)}) == IDYES;
    };
    auto cursoDesconocido = [](const QString& texto, const QString& nivelFila) {
        return MensajeIdioma("SCursoDesconocido",
                             "Ning\xFAn grupo del nivel \"%s\" es del curso \"%s\".\\n\xBF"
                             "Dejarlo as\xED?",
                             TituloAdvertencia, MB_YESNO | MB_ICONQUESTION,
                             {Latin1De(nivelFila), Latin1De(texto)}) == IDYES;
    };
    e.Parejas[nivel] = {0, curso, FilasNivCur, nivelDesconocido};
    e.Parejas[curso] = {1, nivel, FilasNivCur, cursoDesconocido};
}

void marcodatos::InstalarBusquedasAsig(EditoresEntrada& e, std::function<int()> pagina, bool depart) {
    BusquedaAsig* b = depart ? &BusquedaAsigDepart : &BusquedaAsigLineas;
    e.AlEntrar["ASIG"] = [b, pagina, depart] {
        if (depart)
            b->EntrarDepart();
        else
            b->Entrar(pagina());
    };
    e.Listas["ASIG"] = [b] { return Lista(b->Abreviaturas()); };
    e.Listas["ACTIV"] = [] { return Lista(NombresActividad()); };
    // Only the lines' lookup has the buttons that widen and narrow it.
    if (depart) return;
    e.Botones["ASIG"] = [b] { return QStringList{L1(b->Boton1), L1(b->Boton2)}; };
    e.BotonPulsado = [b](const std::string& campo, int boton) {
        if (campo != "ASIG") return;
        if (boton == 1)
            b->Todo();
        else
            b->NivelCurso();
    };
}

QValidator* marcodatos::ValidadorDepartamento(QObject* padre) {
    return new SinComillas(padre);
}
