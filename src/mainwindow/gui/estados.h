#pragma once
// The saved-states window, the backup settings dialog, and the commands of
// the main window behind them.

#include "shell/estados.h"

#include <QDialog>

#include <vector>

class QSpinBox;
class QLineEdit;
class QListWidget;
class TMainForm;

// "Recuperar estados anteriores": the states of the open document, each line
// its number and the file's date; recover, delete one, delete all.
class TFormEstados : public QDialog {
    Q_OBJECT
public:
    explicit TFormEstados(QWidget* padre = nullptr);
    QListWidget* Lista() const { return lista_; }

private:
    void Cargar();
    void BRecuperarClick();
    void BBorrarClick();
    void BBorrartodosClick();

    QListWidget* lista_ = nullptr;
    std::vector<EstadoGuardado> estados_; // one per line, in the list's order
};

// "Copia de seguridad": the backup interval in minutes and the file's name.
class TFormRespaldo : public QDialog {
    Q_OBJECT
public:
    explicit TFormRespaldo(QWidget* padre = nullptr);
    QSpinBox* Intervalo() const { return intervalo_; }
    QLineEdit* Archivo() const { return archivo_; }

private:
    QSpinBox* intervalo_ = nullptr;
    QLineEdit* archivo_ = nullptr;
};

// The states commands, the backup settings and the backup's idle check.
void ConectarComandosEstados(TMainForm& ventana);
void MRecuperarEstadosAnterioresClick(TMainForm& ventana);
void MCopiaSeguridadClick(TMainForm& ventana);
