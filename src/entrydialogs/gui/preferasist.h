#pragma once
// The macro assistant: a kind of mark, a span of periods and the days make
// terms that "Añadir" appends to the macro text shown in EdMuestra.

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class TFormPrefAsist : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrefAsist(QWidget* padre = nullptr);
    ~TFormPrefAsist() override;

    // The macro text (Latin-1) shown and built.
    void FijarMuestra(const std::string& texto);
    std::string Muestra() const;

    void BAnadirClick();
    void BBorrarClick();

private:
    QRadioButton* tipos_[6] = {};
    QLineEdit *edDesde_ = nullptr, *edHasta_ = nullptr, *edNumDias_ = nullptr, *edMuestra_ = nullptr;
    QCheckBox *todos_ = nullptr, *numDias_ = nullptr;
    QCheckBox* dias_[7] = {};
};

// The assistant while it is shown.
extern TFormPrefAsist* FormPrefAsist;
