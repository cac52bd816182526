#pragma once
// The e-mail window: the timetables of the marked teachers, each to his own
// address, or of all teachers and groups to the administration, as PDF
// attachments through SMTP or the external sender.

#include "printing/impresion.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class RejillaMarcas;
struct CuentaCorreo;
struct TrabajoCorreo;

class TFormEnviarEmail : public QDialog {
    Q_OBJECT
public:
    // `vista` is the solution window's state the PDFs are laid out after.
    explicit TFormEnviarEmail(const EstadoVistaImpresion& vista, QWidget* padre = nullptr);
    ~TFormEnviarEmail() override;

    void TraducirColumnas();
    void BMarcaTodosClick();
    void BDesmarcaTodosClick();
    void BEnviarProfesClick();
    void BEnviarAdminClick();
    // Marks by row of the teacher list, 1 marked.
    const std::vector<int>& MarcasEmail() const;

protected:
    void done(int resultado) override;

private:
    struct FilaProfe {
        std::string abrev, nombre, depart, email;
        int numero = 0; // the record's N, which its timetable prints
    };
    void LeerProfes();
    CuentaCorreo CuentaDeControles() const;
    // False, after telling why, when the mail did not leave.
    bool Enviar(const TrabajoCorreo& t);
    void FormClose();

    EstadoVistaImpresion vista_;
    std::vector<FilaProfe> profes_;
    RejillaMarcas* grid_ = nullptr;
    QLineEdit *edTituloProfes_, *edDireccionAdmin_, *edTituloAdmin_, *edDireccionCentro_, *edSmtp_, *edPuerto_,
        *edUsuario_, *edPassword_;
    QPlainTextEdit *memoProfes_, *memoAdmin_;
    QCheckBox *cbGMail_, *cbAutSegura_;
};
