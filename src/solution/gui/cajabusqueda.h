#pragma once
// A lookup box of the solution dialogs: the text may be typed, and its list
// shows the teachers, groups, rooms or subject names of the model in columns
// (abbreviation first, the column the text takes), sorted by abbreviation.

#include <QComboBox>

#include <string>
#include <vector>

class CajaBusqueda : public QComboBox {
    Q_OBJECT
public:
    CajaBusqueda(QWidget* padre, const char* nombre);

    // Column titles and rows, in Latin-1.
    void FijarFilas(const std::vector<std::string>& titulos, const std::vector<std::vector<std::string>>& filas);
    // Renames the column whose title is, or was first set as, `columna`; a column the box lacks changes nothing.
    void FijarTitulo(const std::string& columna, const std::string& titulo);
    // The caption of the list (shown as the box's tip).
    void FijarTituloLista(const std::string& titulo);
    // The typed or chosen text: at most `maximo` characters narrowed to
    // Latin-1, blanks trimmed on both sides unless `recortar` is false.
    std::string Texto(int maximo = 10, bool recortar = true) const;
    void PonerTexto(const std::string& latin1);

private:
    std::vector<std::string> columnas_;
};

// The lists of the model, with the columns the lookups show.
void LlenarProfesores(CajaBusqueda* c);
// Groups with their shift column, or without it (level, course and group only).
void LlenarGrupos(CajaBusqueda* c, bool conTurno = true);
void LlenarAulas(CajaBusqueda* c);
void LlenarNombresAsig(CajaBusqueda* c);
