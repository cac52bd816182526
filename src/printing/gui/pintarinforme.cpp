#include "printing/gui/pintarinforme.h"

#include "platform/gui/medidorqt.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringList>

namespace {

QPageLayout DisenoPagina(const PaginaImpresa& p) {
    const QPageSize tamano(QSizeF(p.ancho, p.alto), QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(tamano, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QRectF Rect(const RectPt& r, double e) {
    return QRectF(r.x * e, r.y * e, r.ancho * e, r.alto * e);
}

void Pintar(QPainter& p, const Pieza& pieza, double e, QHash<QString, QImage>& imagenes) {
    switch (pieza.tipo) {
    case TipoPieza::Caja: {
        p.setBrush(pieza.relleno ? QBrush(ColorQt(pieza.colorRelleno)) : QBrush(Qt::NoBrush));
        if (pieza.trazo == Trazo::Ninguno) {
            p.setPen(Qt::NoPen);
        } else {
            QPen pluma(ColorQt(pieza.colorTrazo));
            pluma.setWidthF(0.6 * e);
            if (pieza.trazo == Trazo::Punteado) pluma.setStyle(Qt::DotLine);
            p.setPen(pluma);
        }
        p.drawRect(Rect(pieza.r, e));
        break;
    }
    case TipoPieza::Linea: {
        QPen pluma(ColorQt(pieza.colorTrazo));
        pluma.setWidthF(0.6 * e);
        p.setPen(pluma);
        p.drawLine(QPointF(pieza.r.x * e, pieza.r.y * e),
                   QPointF((pieza.r.x + pieza.r.ancho) * e, (pieza.r.y + pieza.r.alto) * e));
        break;
    }
    case TipoPieza::Texto: {
        const QRectF r = Rect(pieza.r, e);
        if (pieza.relleno) p.fillRect(r, ColorQt(pieza.colorRelleno));
        if (pieza.texto.empty()) break;
        QFont fuente = FuenteQt(pieza.fuente);
        // Sizes are points of the page; the painter's device may have any resolution.
        fuente.setPointSizeF(pieza.fuente.puntos > 0 ? pieza.fuente.puntos : 8.0);
        p.setFont(fuente);
        p.setPen(ColorQt(pieza.fuente.color));
        const int banderas = Qt::AlignLeft | Qt::AlignTop | (pieza.multilinea ? Qt::TextWordWrap : Qt::TextSingleLine);
        const QString texto = QString::fromLatin1(pieza.texto.data(), static_cast<qsizetype>(pieza.texto.size()));
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        if (pieza.ajustar && !pieza.multilinea)
            EscribirTextoAjustado(p, r, banderas, texto);
        else
            p.drawText(r, banderas, texto);
        p.restore();
        break;
    }
    case TipoPieza::Imagen: {
        const QString ruta = QString::fromLocal8Bit(pieza.ruta.c_str());
        auto it = imagenes.find(ruta);
        if (it == imagenes.end()) it = imagenes.insert(ruta, QImage(ruta));
        if (!it->isNull()) p.drawImage(Rect(pieza.r, e), *it);
        break;
    }
    }
}

// Paints the pages in the order given (indexes into doc.paginas), each
// after the first on a new page.
void PintarPaginas(const DocumentoImpreso& doc, const std::vector<std::size_t>& orden, QPainter& p,
                   const std::function<bool()>& nuevaPagina, double escala) {
    QHash<QString, QImage> imagenes;
    for (std::size_t k = 0; k < orden.size(); ++k) {
        if (k > 0 && !nuevaPagina()) return;
        for (const Pieza& pieza : doc.paginas[orden[k]].piezas)
            Pintar(p, pieza, escala, imagenes);
    }
}

} // namespace

void PintarPagina(QPainter& p, const PaginaImpresa& pagina, double escala) {
    QHash<QString, QImage> imagenes;
    for (const Pieza& pieza : pagina.piezas)
        Pintar(p, pieza, escala, imagenes);
}

bool EscribirPdf(const DocumentoImpreso& doc, const std::string& ruta) {
    const QString archivo = QString::fromLocal8Bit(ruta.c_str());
    QFile::remove(archivo);
    {
        QPdfWriter pdf(archivo);
        pdf.setTitle(QString::fromLatin1(doc.titulo.c_str()));
        pdf.setCreator(QStringLiteral("ZarviWin Plus"));
        pdf.setResolution(288);
        if (!doc.paginas.empty()) pdf.setPageLayout(DisenoPagina(doc.paginas.front()));
        QPainter p;
        if (!p.begin(&pdf)) return false;
        const double escala = pdf.resolution() / 72.0;
        std::vector<std::size_t> todas(doc.paginas.size());
        std::iota(todas.begin(), todas.end(), std::size_t{0});
        PintarPaginas(
            doc, todas, p, [&] { return pdf.newPage(); }, escala);
        p.end();
    }
    return QFile::exists(archivo);
}

namespace {

std::vector<std::size_t> PaginasAImprimir(std::size_t total, const QPrinter& impresora) {
    // The print dialog leaves the range, the order and, where the device
    // cannot make them itself, the copies to the application.
    std::vector<std::size_t> elegidas;
    const bool rango = impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0;
    const std::size_t desde = rango ? static_cast<std::size_t>(impresora.fromPage()) : 1;
    const std::size_t hasta =
        rango && impresora.toPage() > 0 ? std::min(total, static_cast<std::size_t>(impresora.toPage())) : total;
    for (std::size_t i = desde; i <= hasta; ++i)
        elegidas.push_back(i - 1);
    if (impresora.pageOrder() == QPrinter::LastPageFirst) std::reverse(elegidas.begin(), elegidas.end());
    const int copias = impresora.supportsMultipleCopies() ? 1 : std::max(1, impresora.copyCount());
    std::vector<std::size_t> orden;
    if (impresora.collateCopies()) {
        for (int c = 0; c < copias; ++c)
            orden.insert(orden.end(), elegidas.begin(), elegidas.end());
    } else {
        for (std::size_t i : elegidas)
            orden.insert(orden.end(), static_cast<std::size_t>(copias), i);
    }
    return orden;
}

} // namespace

void ImprimirEnImpresora(const DocumentoImpreso& doc, QPrinter& impresora) {
    if (!doc.paginas.empty()) impresora.setPageLayout(DisenoPagina(doc.paginas.front()));
    impresora.setFullPage(true);
    const std::vector<std::size_t> orden = PaginasAImprimir(doc.paginas.size(), impresora);
    if (orden.empty()) return;
    QPainter p;
    if (!p.begin(&impresora)) return;
    PintarPaginas(
        doc, orden, p, [&] { return impresora.newPage(); }, impresora.resolution() / 72.0);
    p.end();
}

int VistaPreviaInforme(const DocumentoImpreso& doc, QWidget* padre) {
    QPrinter impresora(QPrinter::HighResolution);
    if (!doc.paginas.empty()) impresora.setPageLayout(DisenoPagina(doc.paginas.front()));
    impresora.setFullPage(true);
    impresora.setDocName(QString::fromLatin1(doc.titulo.c_str()));
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setObjectName(QStringLiteral("VistaPrevia"));
    vista.setWindowTitle(QString::fromLatin1(doc.titulo.c_str()));
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&doc](QPrinter* destino) { ImprimirEnImpresora(doc, *destino); });
    // The paper and its orientation are the report's, chosen before it was
    // laid out: the preview's own page set-up and orientation would change
    // nothing on the pages.
    QStringList fijas;
    for (const char* t : {"Portrait", "Landscape", "Page setup", "Page Setup"})
        fijas << QCoreApplication::translate("QPrintPreviewDialog", t);
    for (QAction* a : vista.findChildren<QAction*>())
        if (fijas.contains(a->text())) a->setVisible(false);
    // Maximised, and as large as the screen where no window manager maximises it.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) vista.resize(pantalla->availableGeometry().size());
    vista.setWindowState(vista.windowState() | Qt::WindowMaximized);
    return vista.exec();
}
