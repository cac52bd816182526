#pragma once
// Small documents for the data checks, built by code: the model's records
// and the rows of the entity tables that the checks walk to number them.

#include "checks/error.h"
#include "model/modelo.h"
#include "model/modulo.h"

#include <memory>
#include <string>
#include <vector>

class DocumentoChecks {
public:
    // An empty model of 5 days x 6 periods with the checks switched on, and
    // fresh working databases under a program folder of its own.
    DocumentoChecks();
    ~DocumentoChecks();

    // The clean document: subject name "MAT", teacher "P1", group "1A"
    // (level "1ESO", course "1", letter "A"), room "A1" and one line of
    // 3 periods in sessions "111".
    static std::unique_ptr<DocumentoChecks> Limpio();

    int Nombre(const char* abrev);
    int Profesor(const char* abrev);
    int Grupo(const char* abrev, const char* nivel = "1ESO", const char* curso = "1", const char* letra = "A");
    int Aula(const char* abrev);
    int Concierto(const char* codigo);
    // A subject of the indeterminate teacher; teachers and their group counts by column.
    int AsigProf(const char* asig, const char* nivel, const char* curso,
                 const std::vector<std::pair<const char*, int>>& profesores);
    // A subject line; the names are resolved as the table reader resolves them.
    RegAsignatura& Linea(const char* asig, const char* grup, const char* prof, const char* aula = "",
                         const char* nhoras = "3", const char* sesi = "111");

    // Rewrites the rows of NomAsg, Prof, Grup, Aula, Asig and AsigProf from the
    // model (N, ID and the columns the tables sort by) and opens them as the
    // data-entry window keeps them. Prof and Aula get their "*" row while the
    // indeterminate teacher or room is in use.
    void EscribirTablas();

    // Every row of Errores, and those that name a row (LINEA 0 or more).
    static std::vector<RegError> Filas();
    static std::vector<RegError> FilasDeError();

private:
    std::string carpeta_;
    std::unique_ptr<TDataMod> modulo_;
};

// "TABLA LINEA ITEM TEXTO" with the text in UTF-8, for readable failures.
std::string Describir(const RegError& e);
std::vector<std::string> Describir(const std::vector<RegError>& filas);
