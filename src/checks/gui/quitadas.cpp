#include "checks/gui/quitadas.h"

#include "model/idioma.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TFormQuitadas* FormQuitadas = nullptr;

namespace {

QString L1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

} // namespace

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

    std::string titulos;
    const std::pair<const char*, const char*> columnas[] = {{"SAsig", "Asig."},        {"SGrupo", "Grupo"},
                                                            {"SProf", "Prof."},        {"SAula", "Aula"},
                                                            {"SSesiones", "Sesiones"}, {"SConex", "Conex"}};
    for (const auto& [clave, defecto] : columnas)
        titulos += (titulos.empty() ? "" : "     ") + TextoIdioma(clave, defecto);
    auto* etiqueta = new QLabel(L1(titulos), this);
    etiqueta->setObjectName("LabelTitulos");
    etiqueta->setGeometry(10, 8, 395, 16);

    lista_ = new QListWidget(this);
    lista_->setObjectName("ListBoxQuitadas");
    lista_->setGeometry(8, 27, 391, 361);
    QFont fl("MS Sans Serif");
    fl.setPixelSize(13);
    lista_->setFont(fl);
    QPalette pl = lista_->palette();
    pl.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    lista_->setPalette(pl);

    auto* imprimir = new QPushButton(L1(TextoIdiomaSeccion("Incidencias", "BImprimir", "Imprimir")), this);
    imprimir->setObjectName("BImprimir");
    imprimir->setGeometry(66, 411, 89, 25);
    // Printed lists come with printing; until then the button waits.
    imprimir->setEnabled(false);
    auto* cerrar = new QPushButton(L1(TextoIdiomaSeccion("Incidencias", "BCerrar", "Cerrar")), this);
    cerrar->setObjectName("BCancelar");
    cerrar->setGeometry(255, 411, 80, 25);
    cerrar->setDefault(true);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormQuitadas::~TFormQuitadas() {
    if (FormQuitadas == this) FormQuitadas = nullptr;
}

void TFormQuitadas::Mostrar(const std::vector<std::string>& descripciones) {
    lista_->clear();
    for (const std::string& d : descripciones)
        lista_->addItem(L1(d));
}
