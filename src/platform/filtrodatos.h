#pragma once
// Structured filters of the dataset layer: conditions on fields combined with
// AND and OR. Values are data, never SQL: a quote, "%" or "*" in a value is
// just a character of it.

#include "platform/valordatos.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FiltroDatos {
public:
    // The empty filter lets every row through.
    FiltroDatos() = default;

    // Field equals the Latin-1 text `valor`. On a numeric value a numeric
    // text compares by number ("29998" matches 29998). The empty text also
    // matches NULL, as an empty cell looks the same to the user.
    static FiltroDatos Igual(std::string campo, std::string valor, bool sinMayusculas = false);
    static FiltroDatos Distinto(std::string campo, std::string valor, bool sinMayusculas = false);
    // NULL or empty text, and its opposite.
    static FiltroDatos EsNulo(std::string campo);
    static FiltroDatos NoEsNulo(std::string campo);
    // Pattern match of the field's text: "%" stands for any run of characters;
    // every other character, "*" and "_" included, stands for itself.
    static FiltroDatos Como(std::string campo, std::string patron, bool sinMayusculas = false);
    // The field's text begins with `prefijo`.
    static FiltroDatos EmpiezaPor(std::string campo, std::string prefijo, bool sinMayusculas = false);

    // Every condition (AND) or any of them (OR); empty filters among them are left out.
    static FiltroDatos Todos(std::vector<FiltroDatos> condiciones);
    static FiltroDatos Alguno(std::vector<FiltroDatos> condiciones);
    FiltroDatos Y(FiltroDatos otro) const { return Todos({*this, std::move(otro)}); }
    FiltroDatos O(FiltroDatos otro) const { return Alguno({*this, std::move(otro)}); }

    bool Vacio() const { return !nodo_; }
    // A readable form for messages and tests: PROF='A''B' AND (X IS NULL OR ...).
    std::string Descripcion() const;
    // Field names the filter uses.
    std::vector<std::string> Campos() const;

    // Binds field names to columns (`columna` returns -1 for an unknown name).
    // False with `error` set when a field does not exist.
    bool Preparar(const std::function<int(const std::string&)>& columna, std::string& error);
    // Whether a row of values (indexed by the prepared columns) passes.
    bool Cumple(const std::vector<ValorDatos>& fila) const;

private:
    enum class Tipo { Igual, Distinto, EsNulo, NoEsNulo, Como, EmpiezaPor, Todos, Alguno };
    struct Nodo {
        Tipo tipo;
        std::string campo;
        std::string valor;   // Latin-1, as given
        std::string utf8;    // the same as stored text
        std::string plegado; // upper-cased Latin-1 when sinMayusculas
        bool sinMayusculas = false;
        bool esNumero = false;
        double numero = 0;
        int columna = -1;
        std::vector<std::shared_ptr<Nodo>> hijos;
    };
    static FiltroDatos Hoja(Tipo tipo, std::string campo, std::string valor, bool sinMayusculas);
    static FiltroDatos Grupo(Tipo tipo, std::vector<FiltroDatos> condiciones);
    static bool CumpleNodo(const Nodo& n, const std::vector<ValorDatos>& fila);
    static std::string Describir(const Nodo& n, bool raiz);
    std::shared_ptr<Nodo> nodo_;
};
