#include "solution/gui/edicionmarco.h"

#include "solution/comandos.h"
#include "solution/edicion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/localizar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>

namespace {

int PasoMarco() {
    return usarMediasHoras ? 1 : 2;
}

int EntidadesEnUso(const RegEntidad* lista) {
    if (lista == ListaProfesores) return NumProfesores;
    if (lista == ListaGrupos) return NumGrupos;
    if (lista == ListaAulas) return NumAulas;
    return 0;
}

// The drop mark: a small black block over the grid.
class MarcaSoltar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
    }
};

} // namespace

EdicionMarco::EdicionMarco(TMarcoSoluc* marco) : QObject(marco), m_(marco) {
    setObjectName("EdicionMarco");
    for (int v = 1; v <= 6; ++v) {
        RejillaSolucion* r = m_->Rejilla(v);
        rejillas_[v - 1] = r;
        if (!r) continue;
        r->installEventFilter(this);
        r->viewport()->installEventFilter(this);
        r->viewport()->setMouseTracking(true);
        r->setFocusPolicy(Qt::StrongFocus);
        auto* marca = new MarcaSoltar(r->viewport());
        marca->setObjectName("MarcaArrastre");
        marca->setAttribute(Qt::WA_TransparentForMouseEvents);
        marca->hide();
        marcas_[v - 1] = marca;
    }
}

int EdicionMarco::VistaDe(QObject* o) const {
    for (int v = 1; v <= 6; ++v)
        if (RejillaSolucion* r = rejillas_[v - 1]; r && (o == r || o == r->viewport())) return v;
    return 0;
}

double EdicionMarco::Escala(int vista) const {
    RejillaSolucion* r = rejillas_[vista - 1];
    return r ? r->logicalDpiY() / 96.0 : 1.0;
}

ParametrosDibujo EdicionMarco::Parametros(int vista) const {
    ParametrosDibujo p;
    RejillaSolucion* r = m_->Rejilla(vista);
    p.conf = &ConfCeldaDe(vista, ModeloCelda[vista - 1]);
    p.entidad = m_->IndiceEntidad;
    const int tipo = TipoDeVista(vista);
    for (int k = 0; k < NumMarcos; ++k)
        p.verMarco[k] = m_->VerMarco(tipo, k);
    if (r) {
        const double k = Escala(vista);
        p.filaSuperior = r->FilaSuperior();
        p.columnaIzquierda = r->ColumnaIzquierda();
        p.anchoVisible = static_cast<int>(r->viewport()->width() / k) + 1;
        p.altoVisible = static_cast<int>(r->viewport()->height() / k) + 1;
    }
    return p;
}

bool EdicionMarco::eventFilter(QObject* o, QEvent* e) {
    // Only input is looked at: the window may be going away while its grids get other events.
    const QEvent::Type t = e->type();
    const bool raton = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseMove ||
                       t == QEvent::MouseButtonDblClick;
    if (t == QEvent::Leave) QuitarMarca();
    if (!raton && t != QEvent::KeyPress) return QObject::eventFilter(o, e);
    const int vista = VistaDe(o);
    if (!vista || vista != m_->Vista) return QObject::eventFilter(o, e);
    RejillaSolucion* r = rejillas_[vista - 1];
    if (raton && o == r->viewport()) {
        if (t == QEvent::MouseButtonPress)
            Pulsar(vista, static_cast<QMouseEvent*>(e));
        else if (t == QEvent::MouseButtonRelease)
            Soltar(vista, static_cast<QMouseEvent*>(e));
        else if (t == QEvent::MouseMove)
            Mover(vista, static_cast<QMouseEvent*>(e));
        else if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            // The first press selected the cell: the session editor opens on it.
            m_->MEditarClick();
        return true;
    }
    if (t == QEvent::KeyPress && o == r) return Tecla(vista, static_cast<QKeyEvent*>(e));
    return QObject::eventFilter(o, e);
}

void EdicionMarco::Pulsar(int vista, QMouseEvent* e) {
    if (arrastre_) {
        arrastre_ = 0;
        QApplication::restoreOverrideCursor();
        return;
    }
    // The window's entry refreshes the panel: it must not clear what this press selects.
    m_->EntrarAntesDeLaPulsacion();
    m_->SeleccionEnRejilla = 1;
    m_->Rejilla(vista)->setFocus();
    int pista = -1;
    const int tipo = TipoDeVista(vista);
    if (usarBandas && vista <= 3) {
        if (tipo == 2) {
            const int g = m_->IndiceEntidad;
            if (g >= 0 && g < NumGrupos) pista = ListaGrupos[g].marco == 1 ? 1 : 0;
        } else if (m_->VerMarco(tipo, 0) != m_->VerMarco(tipo, 1))
            pista = m_->VerMarco(tipo, 0) ? 0 : 1;
    }
    const double k = Escala(vista);
    ParametrosDibujo p = Parametros(vista);
    RegConfCelda& conf = *p.conf;
    int indice = m_->IndiceEntidad;
    if (!LocalizarPunto(m_->Geometria(), p, vista, indice, conf, pista, static_cast<int>(e->position().x() / k),
                        static_cast<int>(e->position().y() / k))) {
        arrastre_ = 0;
        return;
    }
    m_->IndiceEntidad = indice;
    DiaActual = conf.CeldaDia;
    FranjaActual = conf.CeldaFranja;
    MarcoActual = conf.CeldaMarco;
    entidadArrastre_ = indice;
    diaOrigen_ = DiaActual;
    franjaOrigen_ = FranjaActual;
    EdicionEnCurso = ContextoEdicion{m_->Entidades, indice, MarcoActual, vista};
    sesionArrastrada_ = SesionDeCelda(m_->Entidades, indice, diaOrigen_, franjaOrigen_);
    SesionActual = sesionArrastrada_;
    TMarcoSoluc::RefrescarSolucion();
    textoArrastrado_ = BuscarTextoEnCelda(diaOrigen_, franjaOrigen_, m_->Entidades, indice);
    m_->SesionDeCeldaAlPanel(diaOrigen_, franjaOrigen_, sesionArrastrada_, textoArrastrado_);
    // The right button selects; the window's context menu follows.
    if (e->button() == Qt::RightButton) {
        arrastre_ = 0;
        return;
    }
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    arrastre_ = 1;
}

void EdicionMarco::Soltar(int vista, QMouseEvent* e) {
    if (!arrastre_) return;
    QApplication::restoreOverrideCursor();
    QuitarMarca();
    arrastre_ = 0;
    const double k = Escala(vista);
    ParametrosDibujo p = Parametros(vista);
    RegConfCelda& conf = *p.conf;
    int indice = m_->IndiceEntidad;
    if (!LocalizarPunto(m_->Geometria(), p, vista, indice, conf, MarcoActual, static_cast<int>(e->position().x() / k),
                        static_cast<int>(e->position().y() / k)))
        return;
    m_->IndiceEntidad = indice;
    DiaActual = conf.CeldaDia;
    FranjaActual = conf.CeldaFranja;
    MarcoActual = conf.CeldaMarco;
    if ((DiaActual == diaOrigen_ && FranjaActual == franjaOrigen_) || (sesionArrastrada_ < 0 && textoArrastrado_ < 0))
        return;
    EdicionEnCurso = ContextoEdicion{m_->Entidades, entidadArrastre_, MarcoActual, vista};
    SoltarEnCelda(m_->Entidades, entidadArrastre_, diaOrigen_, franjaOrigen_, DiaActual, FranjaActual);
    TMarcoSoluc::RefrescarSolucion();
    // The refresh leaves the entity's last session current; the panel shows the selected cell, as after a press.
    const int sesion = SesionDeCelda(m_->Entidades, m_->IndiceEntidad, DiaActual, FranjaActual);
    textoArrastrado_ = BuscarTextoEnCelda(DiaActual, FranjaActual, m_->Entidades, m_->IndiceEntidad);
    m_->SesionDeCeldaAlPanel(DiaActual, FranjaActual, sesion, textoArrastrado_);
}

void EdicionMarco::QuitarMarca() {
    for (QWidget* w : marcas_)
        if (w) w->hide();
}

void EdicionMarco::Mover(int vista, QMouseEvent* e) {
    QuitarMarca();
    const double k = Escala(vista);
    ParametrosDibujo p = Parametros(vista);
    RegConfCelda copia = *p.conf;
    p.conf = &copia;
    int indice = m_->IndiceEntidad;
    int pista = MarcoActual;
    if (TipoDeVista(vista) == 2 && m_->IndiceEntidad >= 0 && m_->IndiceEntidad < NumGrupos)
        pista = ListaGrupos[m_->IndiceEntidad].marco == 1 ? 1 : 0;
    LocalizarPunto(m_->Geometria(), p, vista, indice, copia, usarBandas ? pista : 0,
                   static_cast<int>(e->position().x() / k), static_cast<int>(e->position().y() / k));
    const int d = copia.CeldaDia, f = copia.CeldaMarco;
    int franja = copia.CeldaFranja;
    int fila = 0;
    if (vista > 3) {
        if (m_->IndiceEntidad < 0) return;
        int i = -1;
        for (int r = 0; r < NumFilasCuadro && r < 1000 && i < 0; ++r)
            if (EntidadDeFila[r] == m_->IndiceEntidad) i = r;
        if (i < 0) return;
        fila = i + 1;
        // No mark on a later part of a block.
        const int* oc = m_->Entidades[m_->IndiceEntidad].ocupacion;
        const int x = d * nHoras * 2 + franja;
        if (oc && x >= 0 && x < FranjasPorMarco) {
            const int s = oc[f * FranjasPorMarco + x];
            if (s >= 0 && ListaSesiones[s].parte > 0) return;
        }
    }
    int x = 0, y = 0;
    if (!PosicionDeFranja(m_->Geometria(), p, vista, d, franja, f, fila, x, y)) return;
    const int izq = x + 6, arriba = y + 5;
    QWidget* marca = marcas_[vista - 1];
    marca->setGeometry(static_cast<int>((izq - 1) * k), static_cast<int>((arriba - 1) * k), static_cast<int>(5 * k),
                       static_cast<int>(8 * k));
    marca->show();
    marca->raise();
}

bool EdicionMarco::Tecla(int vista, QKeyEvent* e) {
    if (e->key() == Qt::Key_F9) return true;
    int dd = 0, df = 0, de = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        (vista <= 3 ? dd : df) = -1;
        break;
    case Qt::Key_Right:
        (vista <= 3 ? dd : df) = 1;
        break;
    case Qt::Key_Up:
        (vista <= 3 ? df : de) = -1;
        break;
    case Qt::Key_Down:
        (vista <= 3 ? df : de) = 1;
        break;
    default:
        return false;
    }
    RegConfCelda& conf = *m_->ConfCelda;
    const int paso = PasoMarco();
    const int desde = std::max(conf.HoraDesde, 1), hasta = std::min(std::max(conf.HoraHasta, desde), nHoras);
    int dia = conf.CeldaDia, franja = conf.CeldaFranja - conf.CeldaFranja % paso;
    if (vista > 3 && df != 0) {
        // Across the days: the last slot of a day is followed by the first of the next.
        franja += df * paso;
        if (franja >= 2 * hasta) franja = 2 * (desde - 1), ++dia;
        if (franja < 2 * (desde - 1)) franja = 2 * hasta - paso, --dia;
    } else
        franja += df * paso;
    dia += dd;
    if (dia < 0 || dia >= nDias || franja < 2 * (desde - 1) || franja >= 2 * hasta) return true;
    int entidad = vista <= 3 ? m_->IndiceEntidad : conf.CeldaEntidad;
    if (vista > 3 && de != 0) {
        int i = -1;
        for (int r = 0; r < NumFilasCuadro && r < 1000 && i < 0; ++r)
            if (EntidadDeFila[r] == entidad) i = r;
        i += de;
        if (i < 0 || i >= NumFilasCuadro) return true;
        entidad = EntidadDeFila[i];
        m_->IndiceEntidad = entidad;
    }
    if (entidad < 0 || entidad >= EntidadesEnUso(m_->Entidades) || m_->Entidades[entidad].id >= NINGUNO) return true;
    conf.CeldaDia = dia;
    conf.CeldaFranja = franja;
    conf.CeldaEntidad = entidad;
    conf.CeldaMarco = MarcoActual;
    DiaActual = dia;
    FranjaActual = franja;
    EdicionEnCurso = ContextoEdicion{m_->Entidades, entidad, MarcoActual, vista};
    conf.CeldaSesion = SesionDeCelda(m_->Entidades, entidad, dia, franja);
    TMarcoSoluc::RefrescarSolucion();
    textoArrastrado_ = BuscarTextoEnCelda(dia, franja, m_->Entidades, entidad);
    m_->SesionDeCeldaAlPanel(dia, franja, conf.CeldaSesion, textoArrastrado_);
    return true;
}
