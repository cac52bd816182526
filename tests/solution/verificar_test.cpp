// Hand moves accepted on a whole document leave a timetable that the
// benchmark's independent checker, reading the saved file on its own, finds
// free of conflicts.

#include "generar/verificacion.h"
#include "engine/cambios.h"
#include "shell/documento.h"
#include "shell/documento_prueba.h"
#include "solution/comandos.h"
#include "solution/edicion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Verificacion = PruebaDocumento;

TEST_F(Verificacion, NingunMovimientoAceptadoDejaConflictos) {
    ASSERT_TRUE(Abrir(Escribir(EscuelaPequena(), "escuela.dat")));
    // The user accepts every reviewed change except one onto a prohibited cell.
    DialogoVerCambios = [](DatosVerCambios& d) {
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
    DialogoVerCambios = nullptr;
}

} // namespace
