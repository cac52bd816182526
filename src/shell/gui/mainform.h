/*
 * Declares the main window, which keeps the program folder and hands out pointers to widgets that
 * Qt's parent tree owns.
 */
#pragma once
// The main window.

#include <QMainWindow>
#include <string>

class QProgressBar;
class QStatusBar;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(std::string carpetaPrograma, QWidget* padre = nullptr);

    QStatusBar* BarraEstado() const;
    QProgressBar* Medidor() const { return medidor_; }

private:
    std::string carpetaPrograma_;
    QProgressBar* medidor_ = nullptr;
};
