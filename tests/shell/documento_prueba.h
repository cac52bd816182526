#pragma once
// What the document tests share: a program folder with fresh working
// databases, the builder's template, and readers of whole files.

#include "constructor/constructor_documento.h"
#include "model/modulo.h"
#include "platform/conexion.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class PruebaDocumento : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The supplied empty working copy the builder starts from.
    static std::string Plantilla();
    // Writes `d` as `nombre` in the documents folder and returns its path.
    std::string Escribir(const ConstructorDocumento& d, const std::string& nombre);
    // Resets the working databases and opens `ruta`; true when a document is loaded.
    bool Abrir(const std::string& ruta);

    std::string nombrePrograma_ = "programa"; // the program folder's name, set before SetUp
    std::string programa_;                    // program folder
    std::string actual_;                      // the current directory before the test
    std::string documentos_;                  // a folder for documents
    std::unique_ptr<TDataMod> modulo_;
};

// Every table of an SQLite file, each row as one printable line (type and
// value of every column, blobs in hex), rows in stored order.
std::map<std::string, std::vector<std::string>> VolcarBase(const std::string& ruta);
// The rows of one table as above.
std::vector<std::string> VolcarTabla(const std::string& ruta, const std::string& tabla);
// The same through an open connection (the working copies are held exclusively).
std::vector<std::string> VolcarTabla(ConexionSQLite& con, const std::string& tabla);
// Runs SQL on a file (to damage it for a test).
void EjecutarEn(const std::string& ruta, const std::string& sql);
std::string LeerBytes(const std::string& ruta);

// A small school with something in every table: Latin-1 names, grids and
// conditions, a normal and a flexible connection, placed sessions, comments
// and free texts.
ConstructorDocumento EscuelaPequena();
