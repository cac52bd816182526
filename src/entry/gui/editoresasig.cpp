// The subject and activity lookups of the line grids' cell editors, and the
// key filter of a teacher's department.
#include "entry/busquedaasig.h"
#include "entry/gui/marcodatosinterno.h"
#include "entry/gui/rejillaentrada.h"
#include "platform/gui/controles.h"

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

} // namespace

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
