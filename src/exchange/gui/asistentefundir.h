#pragma once
// The wizard that combines two timetables: page 1 chooses the two documents,
// page 2 copies them, shows their periods per day and takes the start period
// of each in the combined day, page 3 runs the merge. Each document, and the
// result, is examined as "Abrir horario" examines a file. Its Tag is 1 once
// the merge has written "zarvis1.dat" and the result would open; Examen()
// then holds what the examination found, for the open.

#include "exchange/fusion.h"
#include "shell/documento.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFormAsistenteFundirHorarios : public QDialog {
    Q_OBJECT
public:
    explicit TFormAsistenteFundirHorarios(QWidget* padre = nullptr);

    int Tag = 0;
    int Pagina = 1;
    int NHorasLeidas = 0;
    int NHoras1 = 0, NHoras2 = 0, Comienzo1 = 0, Comienzo2 = 0, ComienzoComb = 0, FinalComb = 0;

    void MostrarPagina();
    void BHorarioClick(int n);
    void BSiguienteClick();
    void BAnteriorClick();
    void BCerrarClick();
    void EdComChange();
    const ExamenArchivo& Examen() const { return examen_; }

private:
    void Pagina2();
    void Pagina3();

    QWidget *panel1_, *panel2_, *panel3_;
    QLabel *lHorario11_, *lHorario12_, *lHorario21_, *lHorario22_, *lnHoras1_, *lnHoras2_, *lComHor_, *lFinHor_;
    QLabel* lTexto3_;
    QLineEdit *edCom1_, *edCom2_;
    QPushButton *bAnterior_, *bSiguiente_;
    bool cambiando_ = false;
    // The two documents chosen, as the file system spells them; the labels show them.
    std::string rutas_[2];
    ExamenArchivo examen_;
};

// "Combinar horarios": the save question, the wizard, then the result opened
// (the open document closed only then) as a new unnamed document, every cell layout showing the whole combined
// day; the work copies are then deleted and never enter the recent files.
// With parametros (the data menu's command) the general-parameters dialog
// follows. `traducir` translates the wizard.
void CombinarHorarios(QWidget* principal, const std::function<void(QWidget*)>& traducir, bool parametros);
