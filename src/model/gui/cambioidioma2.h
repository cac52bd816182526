#pragma once
// The language editor: chooses the language of the program and edits any
// section of its language file line by line, restoring a line from the
// shipped file on request. Every save re-translates the open windows.

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QTableWidget;

class TFormCambioIdioma2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormCambioIdioma2(QWidget* padre = nullptr);
    ~TFormCambioIdioma2() override;

    // The sections of the language in use, the languages of the program folder.
    void FormCreate();
    // Saves the rows shown, then shows the lines of the chosen section.
    void ComboBoxSeccionesChange();
    // Saves the rows shown, then puts the chosen language in use.
    void ComboBoxIdiomasChange();
    // The current row's text as shipped (empty when the shipped file lacks it).
    void BRecuperarClick();
    // Saves, writes the settings files and makes the language the one of
    // the next start.
    void BSalirClick();
    // Writes the rows shown into their section and translates everything again.
    void GuardarYRetraducir();

    const std::string& SeccionActual() const { return seccionActual_; }
    const std::string& RutaIdiomaActual() const { return rutaIdioma_; }

protected:
    // Closing the window leaves it as "&Salir" does, so nothing typed is lost.
    void reject() override;

private:
    void CerrarEdicion();
    void TitulosColumnas();
    void LlenarSecciones();
    void MostrarIdioma();

    QTableWidget* editor_ = nullptr;
    QLabel* labIdioma_ = nullptr;
    QComboBox* idiomas_ = nullptr;
    QComboBox* secciones_ = nullptr;
    std::string seccionActual_;
    std::string rutaIdioma_;
};

extern TFormCambioIdioma2* FormCambioIdioma2;
