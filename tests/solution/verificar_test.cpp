// Hand moves accepted on a whole document leave a timetable that the
// benchmark's independent checker, reading the saved file on its own, finds
// free of conflicts; and the checker refuses what no document holds.

#include "engine/cambios.h"
#include "generacion/verificacion.h"
#include "shell/documento.h"
#include "shell/documento_prueba.h"
#include "solution/comandos.h"
#include "solution/edicion.h"

#include "engine/ganchos.h"
#include "platform/archivos.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

using Verificacion = PruebaDocumento;

TEST_F(Verificacion, NingunMovimientoAceptadoDejaConflictos) {
    ASSERT_TRUE(Abrir(Escribir(EscuelaPequena(), "escuela.dat")));
    // The user accepts every reviewed change except one onto a prohibited cell.
    GanchosDeMotor().DialogoVerCambios = [](DatosVerCambios& d) {
        for (int i = 0; i < d.NumMensajes; ++i)
            if (std::string(d.Mensajes[i]).find("prohibida") != std::string::npos) return 2;
        return d.Imposible ? 2 : 1;
    };
    const int D = 2 * nHoras, semana = nDias * D;
    int aceptados = 0;
    for (int k = 0; k < 24; ++k) {
        const int s = (k * 5) % (UltimaSesion + 1);
        RegSesion& r = ListaSesiones[s];
        if (r.linea == NINGUNO || r.parte != 0 || r.grupo < 0 || r.grupo >= VARIOS) continue;
        const int destino = ((k * 7 + 3) * 2) % semana;
        EdicionEnCurso = ContextoEdicion{ListaGrupos, r.grupo, r.marco, 2};
        SesionActual = -1;
        int resultado;
        if (r.posicion >= 0)
            resultado = SoltarEnCelda(ListaGrupos, r.grupo, r.posicion / D, r.posicion % D, destino / D, destino % D);
        else {
            SesionEditada = s;
            TextoLibreEditado = -1;
            resultado = PegarEnCelda(destino / D, destino % D);
        }
        if (resultado != 0) continue;
        ++aceptados;
        const std::string ruta = documentos_ + "/movido" + std::to_string(k) + ".dat";
        ASSERT_TRUE(SalvarDocumento(ruta.c_str()));
        ResultadoVerificacion v;
        ASSERT_TRUE(VerificarHorario(ruta, OpcionesVerificacion{}, v));
        EXPECT_TRUE(v.fallos.empty()) << "after move " << k << " of session " << s << ": " << v.fallos[0];
    }
    EXPECT_GT(aceptados, 3);
    GanchosDeMotor().DialogoVerCambios = nullptr;
}

TEST_F(Verificacion, LoQueNingunDocumentoTieneSeRechazaOSeSenalaSinDesbordarse) {
    const std::string sano = Escribir(EscuelaPequena(), "sano.dat");
    struct Caso {
        const char* nombre;
        const char* sql;
        bool legible;
        const char* fallo; // a fault the check must name, or null
    };
    const Caso casos[] = {
        {"nDias enorme", "UPDATE CONFIG SET nDias=2147483647, nHoras=2147483647", false, nullptr},
        {"nHoras negativo", "UPDATE CONFIG SET nHoras=-5", false, nullptr},
        // The position's four bytes at offset 60 of the session image.
        {"posici\xC3\xB3n INT32_MAX",
         "UPDATE SOL SET sesion=substr(sesion,1,60)||x'ffffff7f'||substr(sesion,65) WHERE top=0", true,
         "fuera de la semana"},
        {"vista recursiva en lugar de SOL",
         "DROP TABLE SOL; CREATE VIEW SOL AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) SELECT i "
         "AS top, zeroblob(104) AS sesion FROM n",
         false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = documentos_ + "/hostil.dat";
        std::filesystem::remove(ruta);
        std::filesystem::copy_file(sano, ruta);
        EjecutarEn(ruta, c.sql);
        ResultadoVerificacion v;
        ASSERT_EQ(VerificarHorario(ruta, OpcionesVerificacion{}, v), c.legible);
        if (!c.fallo) continue;
        bool dicho = false;
        for (const std::string& f : v.fallos)
            dicho = dicho || f.find(c.fallo) != std::string::npos;
        EXPECT_TRUE(dicho);
    }
    // A FIFO, as the file or as its journal, is refused without waiting on it.
    ResultadoVerificacion v;
    const std::string fifo = documentos_ + "/fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(VerificarHorario(fifo, OpcionesVerificacion{}, v));
    ASSERT_EQ(::mkfifo((sano + "-journal").c_str(), 0600), 0);
    EXPECT_FALSE(VerificarHorario(sano, OpcionesVerificacion{}, v));
}

} // namespace
