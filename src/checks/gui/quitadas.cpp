/*
 * Shows the removed sessions as lines of fixed-width columns under one title line, and passes both
 * to the report hook for printing. Mostrar fills the list, which is also the only store of the
 * descriptions: ImprimirInforme reads the texts back from it. The printing layer must set the hook
 * before the window is built for its print button to be enabled.
 */
#include "checks/gui/quitadas.h"

#include "model/idioma.h"
#include "platform/gui/controles.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TFormQuitadas* FormQuitadas = nullptr;

// The static inside the function is built on first use, so the hook can be set at any point of
// start-up. Until then it is empty, which its callers test.
InformeQuitadas& GanchoInformeQuitadas() {
    static InformeQuitadas gancho;
    return gancho;
}

TFormQuitadas::TFormQuitadas(QWidget* padre) : QDialog(padre) {
    setObjectName("FormQuitadas");
    FormQuitadas = this;
    setWindowTitle(L1(TextoIdioma("SSesQuitadas", "Lista de sesiones quitadas")));
    setFixedSize(413, 461);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(pal);
    QFont f("MS Sans Serif");
    f.setPixelSize(11);
    setFont(f);

    // The descriptions are columns of fixed width: titles and lines share a
    // fixed-pitch font, each title over its column.
    QFont fija("Courier New");
    // If Courier New is not installed, the hint asks for another typewriter face; a proportional
    // one would break the columns.
    fija.setStyleHint(QFont::TypeWriter);
    fija.setPixelSize(11);
    std::string titulos;
    const struct {
        const char* clave;
        const char* defecto;
        std::size_t columna;
    } columnas[] = {{"SAsig", "Asig.", 0}, {"SGrupo", "Grupo", 11},       {"SProf", "Prof.", 22},
                    {"SAula", "Aula", 33}, {"SSesiones", "Sesiones", 44}, {"SConex", "Conex", 53}};
    for (const auto& c : columnas) {
        if (!titulos.empty()) titulos += ' ';
        // Pads with spaces up to the column: "Asig." plus its separator is 6 long and grows to 11,
        // where "Grupo" starts. A translation too long for its column pushes the next title right,
        // still one space apart.
        if (titulos.size() < c.columna) titulos.resize(c.columna, ' ');
        titulos += TextoIdioma(c.clave, c.defecto);
    }
    titulos_ = new QLabel(L1(titulos), this);
    titulos_->setObjectName("LabelTitulos");
    titulos_->setFont(fija);
    titulos_->setGeometry(12, 8, 395, 16);

    lista_ = new QListWidget(this);
    lista_->setObjectName("ListBoxQuitadas");
    lista_->setGeometry(8, 27, 391, 361);
    lista_->setFont(fija);
    QPalette pl = lista_->palette();
    pl.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    lista_->setPalette(pl);

    auto* imprimir = new QPushButton(L1(TextoIdiomaSeccion("Incidencias", "BImprimir", "Imprimir")), this);
    imprimir->setObjectName("BImprimir");
    imprimir->setGeometry(66, 411, 89, 25);
    // Decided once, at construction; a hook set later does not enable the button of a window
    // already open.
    imprimir->setEnabled(static_cast<bool>(GanchoInformeQuitadas()));
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirInforme(this); });
    auto* cerrar = new QPushButton(L1(TextoIdiomaSeccion("Incidencias", "BCerrar", "Cerrar")), this);
    cerrar->setObjectName("BCancelar");
    cerrar->setGeometry(255, 411, 80, 25);
    cerrar->setDefault(true);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormQuitadas::~TFormQuitadas() {
    if (FormQuitadas == this) FormQuitadas = nullptr;
}

bool TFormQuitadas::HayInforme() const {
    return lista_->count() > 0;
}

void TFormQuitadas::ImprimirInforme(QWidget* padre) {
    // Calling an empty std::function would throw, and this method can be reached without the
    // button.
    if (!GanchoInformeQuitadas()) return;
    std::vector<std::string> lineas;
    for (int i = 0; i < lista_->count(); ++i)
        lineas.push_back(lista_->item(i)->text().toLatin1().toStdString());
    GanchoInformeQuitadas()(titulos_->text().toLatin1().toStdString(), lineas, padre);
}

void TFormQuitadas::Mostrar(const std::vector<std::string>& descripciones) {
    lista_->clear();
    for (const std::string& d : descripciones)
        lista_->addItem(L1(d));
}
