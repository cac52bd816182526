/*
 * Builds the main window with its fixed object names, starting size and a 0 to 100 progress meter
 * in the status bar. Qt's parent tree owns the meter, so no destructor has to delete it.
 */
#include "shell/gui/mainform.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

TMainForm::TMainForm(std::string carpetaPrograma, QWidget* padre)
    : QMainWindow(padre), carpetaPrograma_(std::move(carpetaPrograma)) {
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("ZarviWin Plus  "));
    resize(1024, 700);
    medidor_ = new QProgressBar(this);
    medidor_->setObjectName("OvcMeter1");
    medidor_->setRange(0, 100);
    medidor_->setMaximumWidth(160);
    statusBar()->setObjectName("StatusLine");
    statusBar()->addPermanentWidget(medidor_);
}

QStatusBar* TMainForm::BarraEstado() const { return statusBar(); }
