#pragma once
// The editor of the words printed on timetables (timetable, teacher, group,
// room and the seven day names) and of the school's name printed above them.

#include <QDialog>

class QLineEdit;

class TFormCambioIdioma : public QDialog {
    Q_OBJECT
public:
    explicit TFormCambioIdioma(QWidget* padre = nullptr);
    ~TFormCambioIdioma() override;

    // Shows the words of the language in use and the school's name.
    void FormCreate();
    // Keeps and writes what the edits hold, then closes with OK.
    void BOKClick();

private:
    QLineEdit* edCentro_ = nullptr;
    QLineEdit* palabras_[11] = {};
};

extern TFormCambioIdioma* FormCambioIdioma;
