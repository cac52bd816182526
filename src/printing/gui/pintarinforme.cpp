#include "printing/gui/pintarinforme.h"

#include "platform/archivos.h"
#include "platform/gui/pintarlista.h"

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>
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

// Paints the pages in the order given (indexes into doc.paginas), each
// after the first on a new page.
void PintarPaginas(const DocumentoImpreso& doc, const std::vector<std::size_t>& orden, QPainter& p,
                   const std::function<bool()>& nuevaPagina, double dpi) {
    PintorLista pintor(dpi);
    for (std::size_t k = 0; k < orden.size(); ++k) {
        if (k > 0 && !nuevaPagina()) return;
        pintor.Pintar(p, doc.paginas[orden[k]].lista);
    }
}

} // namespace

void PintarPagina(QPainter& p, const PaginaImpresa& pagina, double escala) {
    PintorLista(escala * 72.0).Pintar(p, pagina.lista);
}

bool EscribirPdf(const DocumentoImpreso& doc, const std::string& ruta, std::string* motivo) {
    // Refused before the pages are laid out: nothing is ever made where a FIFO, device or folder is.
    if (std::string m = MotivoDestino(ruta); !m.empty()) {
        if (motivo) *motivo = m;
        return false;
    }
    // Made whole in memory, then written as documents are: the earlier file
    // stays until the new one is entirely on the disk.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QString::fromLatin1(doc.titulo.c_str()));
        pdf.setCreator(QStringLiteral("ZarviWin Plus"));
        pdf.setResolution(288);
        if (!doc.paginas.empty()) pdf.setPageLayout(DisenoPagina(doc.paginas.front()));
        QPainter p;
        bool hecho = p.begin(&pdf);
        if (hecho) {
            std::vector<std::size_t> todas(doc.paginas.size());
            std::iota(todas.begin(), todas.end(), std::size_t{0});
            PintarPaginas(
                doc, todas, p, [&] { return pdf.newPage(); }, pdf.resolution());
            hecho = p.end();
        }
        if (!hecho || bytes.isEmpty()) {
            if (motivo) *motivo = "no se ha podido componer el PDF";
            return false;
        }
    }
    return EscribirArchivoSeguro(ruta, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 motivo);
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
        doc, orden, p, [&] { return impresora.newPage(); }, impresora.resolution());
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
