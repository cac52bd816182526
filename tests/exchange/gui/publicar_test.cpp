// "Exportar a Orvento" on the sample school: the exchange database it
// exports is what reaches the FTP stand-in, and the two requests follow.

#include "exchange/exportar.h"
#include "exchange/gui/comandosred.h"
#include "fixtures/impresion_prueba.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "support/interfaz_prueba.h"
#include "support/servidores_prueba.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportarOrvento, SubeLaBaseExportadaYAvisaALosDosServicios) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    ServidorFtpPrueba ftp;
    ServidorHttpPrueba servicio, orvento;
    ASSERT_TRUE(EscribirAjuste("HostServicio", "127.0.0.1"));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoServicio", servicio.Puerto()));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", ftp.Puerto()));
    ASSERT_TRUE(EscribirAjuste("HostOrvento", "127.0.0.1"));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoOrvento", orvento.Puerto()));
    // The exchange-database tool is not installed here: no error box, the
    // export stands, and one line of the closing message says so.
    InterfazDePrueba().Esperar("Proceso terminado\nSe ha enviado " + RutaBaseExportacion());
    MExportarOrventoClick(nullptr);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    const auto m = InterfazDePrueba().Mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].flags & MB_ICONSTOP, 0);
    EXPECT_NE(m[0].texto.find("\nNo se ha ejecutado el programa SQLiteDBase (no est"), std::string::npos) << m[0].texto;
    EXPECT_EQ(servicio.Peticiones().size(), 1u);
    EXPECT_EQ(orvento.Peticiones().size(), 1u);
    std::string local;
    ASSERT_TRUE(LeerArchivo(RutaBaseExportacion(), local));
    EXPECT_EQ(ftp.Archivos()["zarvisexim.db"], local);
}

} // namespace
