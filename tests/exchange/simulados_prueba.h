#pragma once
// A program folder holding the stand-ins of the outside programs under the
// names the program looks for, and a working folder (with a blank in its
// name) made the current folder while the object lives.

#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "support/interfaz_prueba.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// The tables a converter leaves, with a few rows that show the rules.
inline const char* const EsquemaConversor = R"(
CREATE TABLE AsigNomt (COD TEXT, NOMBRE TEXT, CODLARGO TEXT, ESTAREA INTEGER);
INSERT INTO AsigNomt VALUES ('MAT', 'Matemáticas', 'MATEM', 0), ('GUA', 'Guardia', 'GUARD', 1);
CREATE TABLE GRUPOST (ABREV TEXT, TURNO TEXT, NIVEL TEXT, CURSO TEXT, GRUPO TEXT, MARCO TEXT, MAXALUM INTEGER);
INSERT INTO GRUPOST VALUES ('1A', 'M', 'ESO', '1', 'A', '', 30), ('1B', 'M', 'ESO', '1', 'B', '1', 25);
CREATE TABLE PROFT (ABREV TEXT, NOMBRE TEXT, DEPART TEXT, EMAIL TEXT);
INSERT INTO PROFT VALUES ('ANA', 'Ana Pérez', 'MAT', 'ana@centro.es'), ('LUIS', 'Luis Gil', 'LEN', '');
CREATE TABLE AULAT (ABREV TEXT, NOMBRE TEXT, EDIFICIO TEXT);
INSERT INTO AULAT VALUES ('A1', 'Aula 1', 'Norte');
CREATE TABLE ASIGT (CASIG TEXT, CPROF TEXT, CGRUP TEXT, CAULA TEXT, HORAS REAL, SESIONES TEXT, NCONEX TEXT);
INSERT INTO ASIGT VALUES ('MAT', 'ANA', '1A', 'A1', 2.7, '11', ''),
  ('MAT', 'ANA', '1B', 'A1', 0, '111', ''),
  ('GUA', 'LUIS', '1A', 'A1', 5, '11111111111111111111', '3');
CREATE TABLE ORIGENES_C (C_ORIHOR TEXT, D_ORIHOR TEXT);
INSERT INTO ORIGENES_C VALUES ('C1', 'Concierto uno');
CREATE TABLE DIASHORAST (DIA TEXT, HORA TEXT, TEXTODIA TEXT, TEXTOHOR TEXT, HORADESDE TEXT, MINUTOS TEXT, MARCO TEXT);
INSERT INTO DIASHORAST VALUES ('1', '1', 'Lunes', 'Primera', '08:00', '55', '0'),
  ('1', '2', 'Lunes', 'Segunda', '08:55', '55', '0'),
  ('1', '3', 'Lunes', '', '10:00', '50', ''),
  ('2', '1', 'Martes', 'Primera', '08:00', '55', '0'),
  ('1', '1', 'Lunes', 'Tarde', '15:00', '60', '1');
)";

// Writes an exchange database at `ruta` from the schema above and `cambio` after it.
inline bool EscribirBaseConversor(const std::string& ruta, const std::string& cambio = {}) {
    ConexionSQLite con(ruta);
    const bool ok = con.Abrir(true) && con.Ejecutar(EsquemaConversor + cambio);
    con.Cerrar();
    return ok;
}

class CarpetasIntercambio {
public:
    explicit CarpetasIntercambio(const std::string& nombre) {
        char buf[4096] = "";
        anterior_ = getcwd(buf, sizeof buf) ? buf : ".";
        programaAnterior_ = CarpetaPrograma;
        programa = NuevaCarpetaPrueba(nombre + "-programa");
        trabajo = NuevaCarpetaPrueba(nombre + " trabajo");
        CarpetaPrograma = programa;
        if (chdir(trabajo.c_str()) != 0) std::abort();
        unsetenv("ZARVIS_SIMULADO");
        unsetenv("ZARVIS_SIMULADO_PAUSA");
        unsetenv("ZARVIS_SIMULADO_ORIGEN");
        unsetenv("ZARVIS_SIMULADO_DESTINO");
        unsetenv("ZARVIS_SIMULADO_HIJO");
    }
    ~CarpetasIntercambio() {
        if (chdir(anterior_.c_str()) != 0) std::abort();
        CarpetaPrograma = programaAnterior_;
    }
    // Copies a stand-in into the program folder as `nombre`.
    void Instalar(const char* simulado, const std::string& nombre) const {
        std::filesystem::copy_file(simulado, UnirRuta(programa, nombre),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string LeerTrabajo(const std::string& archivo) const {
        std::ifstream f(UnirRuta(trabajo, archivo), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::string programa, trabajo;

private:
    std::string anterior_;
    std::string programaAnterior_;
};
