#pragma once
// "Exportar profesores a ZarviControl": the teachers of the open document
// with their marks, the school year, and the export of the marked ones.

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class RejillaMarcas;
struct ProfeZC;

class TFormExportarZarviControl : public QDialog {
    Q_OBJECT
public:
    explicit TFormExportarZarviControl(QWidget* padre = nullptr);
    ~TFormExportarZarviControl() override;
    void BExportarClick();

private:
    std::vector<ProfeZC> profes_;
    RejillaMarcas* grid_ = nullptr;
    QLineEdit* edCurso_ = nullptr;
    QCheckBox* cbBorrar_ = nullptr;
};
