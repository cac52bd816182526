#pragma once
// The cloud window: the school's stored documents, and the open document
// saved there (Tag 1) or one of them opened (Tag 2); a stored one can be
// deleted in both.

#include "exchange/nube.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormNube : public QDialog {
    Q_OBJECT
public:
    // `modo` 1 save, 2 open.
    explicit TFormNube(int modo, QWidget* padre = nullptr);
    ~TFormNube() override;
    int Tag = 1;
    // Asks the service for the list; without an answer only Cancel stays.
    void Conectar();
    void LlenarListaNube();
    void BOKClick();
    void BBorrarClick();
    void SGClick(int fila);
    bool Conectado() const { return conectado_; }

private:
    void Salvar();
    void Abrir();
    std::vector<ArchivoNube> archivos_;
    bool conectado_ = false;
    QTableWidget* sg_ = nullptr;
    QLineEdit* edNombre_ = nullptr;
    QLabel* lEstado_ = nullptr;
    QPushButton *bOK_ = nullptr, *bBorrar_ = nullptr;
};

extern TFormNube* FormNube;
