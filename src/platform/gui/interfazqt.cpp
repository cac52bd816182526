/*
 * Shows messages, status text, progress and file dialogs with Qt for callers on any thread. Each
 * of these requests passes through EnHiloGui, which runs it on this object's thread and returns
 * when it is done, so answers come back in the caller's own variables. Apart from that,
 * AtenderVentanasEnEspera keeps the windows painted while the GUI thread is busy and throws user
 * input away. It leaves a note of a close request, which CierrePedidoEnEspera reads.
 */
#include "platform/gui/interfazqt.h"

#include "platform/gui/ventanaactiva.h"
#include "platform/texto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProgressBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QThread>

namespace {

QString DeLatin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

// "Description|*.dat|Other|*.x" to Qt's "Description (*.dat);;Other (*.x)".
// A description that already ends with its patterns shows them once.
QString FiltroQt(const std::string& filtro) {
    QStringList partes = DeLatin1(filtro).split('|');
    QStringList r;
    // Takes the pieces in pairs, and a last piece without a partner is left out. "Datos|*.dat;*.x"
    // gives "Datos (*.dat *.x)", as Qt separates patterns with spaces.
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString patrones = QString(partes[i + 1]).replace(';', ' ');
        const bool nombrados = partes[i].trimmed().endsWith("(" + patrones + ")");
        r << (nombrados ? partes[i].trimmed() : partes[i] + " (" + patrones + ")");
    }
    return r.join(";;");
}

// A message box centred over the window that asks.
class CajaMensaje : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        // A spontaneous show comes from the window system, as when a minimized window is restored;
        // the box then stays where the user left it.
        if (!e->spontaneous()) CentrarSobrePadre(this);
    }
};

// Drops what the user does while the GUI thread waits: a key or a click
// must not act on a document half-way through its opening. A close request
// is noted, so that the wait may ask about it.
class SinEntradaUsuario : public QObject {
public:
    bool cierrePedido = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        // Shortcuts, input method text and drags are not QInputEvent objects in Qt, so the default
        // case would let them through.
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // The window system's close button; the program closes nothing meanwhile.
            if (!e->spontaneous()) return false;
            // Ignored and stopped here, so the window stays open; the request survives only in
            // cierrePedido.
            e->ignore();
            cierrePedido = true;
            return true;
        default:
            // Keys, mouse and wheel are dropped; painting, resizing and the rest go on, which is
            // what the wait is for.
            return e->isInputEvent();
        }
    }
};

// Whether the last step of a wait dropped a close request (GUI thread only).
bool cierreEnUltimaEspera = false;

} // namespace

void AtenderVentanasEnEspera() {
    QCoreApplication* app = QCoreApplication::instance();
    // Only the GUI thread may handle window events; from another thread, or with no application,
    // the call does nothing.
    if (!app || QThread::currentThread() != app->thread()) return;
    SinEntradaUsuario filtro;
    app->installEventFilter(&filtro);
    // No timers: a timer's slot (the backup check, a window's poll) would run
    // in the middle of what the GUI thread is doing.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers);
    app->removeEventFilter(&filtro);
    // Written anew at each step, so a close request is known only until the next one: ask
    // CierrePedidoEnEspera after every call.
    cierreEnUltimaEspera = filtro.cierrePedido;
}

bool InterfazQt::CierrePedidoEnEspera() {
    const QCoreApplication* app = QCoreApplication::instance();
    // The thread is checked before the flag is read, so only the GUI thread touches it and it
    // needs no lock. Other threads get false.
    return app && QThread::currentThread() == app->thread() && cierreEnUltimaEspera;
}

InterfazQt::InterfazQt(QObject* padre) : QObject(padre) {}

void InterfazQt::FijarBarraEstado(QStatusBar* barra, QProgressBar* medidor) {
    barra_ = barra;
    medidor_ = medidor;
}

// The caller waits until f has run, which is why the callers' lambdas can capture locals by
// reference. On the object's own thread f is called directly, as a blocking queued call there
// would wait for itself. From another thread, the GUI thread must be handling events and not be
// waiting for the caller.
void InterfazQt::EnHiloGui(const std::function<void()>& f) {
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(this, f, Qt::BlockingQueuedConnection);
}

int InterfazQt::Mensaje(const std::string& texto, const std::string& titulo, int flags) {
    int r = IDCANCEL;
    EnHiloGui([&] {
        CajaMensaje caja(VentanaQuePregunta(ventana_));
        MantenerEncima(&caja);
        caja.setWindowTitle(DeLatin1(titulo));
        caja.setText(DeLatin1(texto));
        switch (flags & MB_TIPOICONO) {
        case MB_ICONSTOP:
            caja.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            caja.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            caja.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            caja.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        // Buttons the box does not have stay null, which the comparisons after exec rely on.
        QAbstractButton* si = nullptr;
        QAbstractButton* no = nullptr;
        QAbstractButton* ok = nullptr;
        QAbstractButton* cancelar = nullptr;
        switch (flags & MB_TIPOBOTONES) {
        case MB_OKCANCEL:
            ok = caja.addButton(QMessageBox::Ok);
            cancelar = caja.addButton(QMessageBox::Cancel);
            break;
        case MB_YESNOCANCEL:
            si = caja.addButton("&Sí", QMessageBox::YesRole);
            no = caja.addButton("&No", QMessageBox::NoRole);
            cancelar = caja.addButton("Cancelar", QMessageBox::RejectRole);
            break;
        case MB_YESNO:
            si = caja.addButton("&Sí", QMessageBox::YesRole);
            no = caja.addButton("&No", QMessageBox::NoRole);
            break;
        default:
            ok = caja.addButton(QMessageBox::Ok);
            break;
        }
        // Makes Escape and the box's close button count as Cancelar.
        if (cancelar) caja.setEscapeButton(cancelar);
        caja.exec();
        QAbstractButton* pulsado = caja.clickedButton();
        // The test for null matters: with no button clicked, null would equal the missing si and
        // answer IDYES. Cancelar has no branch of its own and ends in the last one. That one also
        // answers for a box closed without a button: IDOK if it had only OK, IDNO for yes or no,
        // IDCANCEL otherwise.
        if (pulsado && pulsado == si)
            r = IDYES;
        else if (pulsado && pulsado == no)
            r = IDNO;
        else if (pulsado && pulsado == ok)
            r = IDOK;
        else
            r = (flags & MB_TIPOBOTONES) == MB_OK ? IDOK : (flags & MB_TIPOBOTONES) == MB_YESNO ? IDNO : IDCANCEL;
    });
    return r;
}

void InterfazQt::TextoEstado(const std::string& texto) {
    EnHiloGui([&] {
        // The text panel, when there is one, takes the place of the status bar's message.
        if (panelTexto_) {
            panelTexto_->setText(DeLatin1(texto));
            // Painted at once, since a caller busy on the GUI thread may not get back to the event
            // loop for a while.
            panelTexto_->repaint();
        } else if (barra_) {
            barra_->showMessage(DeLatin1(texto));
            barra_->repaint();
        }
    });
}

void InterfazQt::Progreso(int porcentaje) {
    EnHiloGui([&] {
        // Values out of range are brought to the nearest end: 130 shows as 100.
        if (medidor_) medidor_->setValue(std::clamp(porcentaje, 0, 100));
    });
}

void InterfazQt::RelojArena(bool activo) {
    EnHiloGui([&] {
        // Override cursors stack in Qt, so each call with true needs one with false.
        if (activo)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

std::string InterfazQt::ElegirArchivo(const EleccionArchivo& e) {
    std::string r;
    EnHiloGui([&] {
        // A proposed name with its own folder (an absolute path) replaces the folder.
        QString inicial = QFile::decodeName(QByteArray::fromStdString(e.carpeta));
        if (!e.nombre.empty()) inicial = QDir(inicial).filePath(QFile::decodeName(QByteArray::fromStdString(e.nombre)));
        QFileDialog dialogo(VentanaQuePregunta(ventana_), DeLatin1(e.titulo), inicial, FiltroQt(e.filtro));
        // Saving accepts a name that does not exist yet; opening asks for an existing file.
        dialogo.setAcceptMode(e.guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialogo.setFileMode(e.guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        MantenerEncima(&dialogo);
        // Returned in the file system's encoding; if the user cancels, the result stays empty.
        if (dialogo.exec() == QDialog::Accepted) r = QFile::encodeName(dialogo.selectedFiles().value(0)).toStdString();
    });
    return r;
}

void InterfazQt::EstadoDeshacer(bool deshacer, bool rehacer) {
    EnHiloGui([&] {
        if (estadoDeshacer_) estadoDeshacer_(deshacer, rehacer);
    });
}
