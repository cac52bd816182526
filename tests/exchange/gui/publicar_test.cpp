// "Exportar a Orvento" on the sample school: the exchange database it
// exports is what reaches the FTP stand-in, and the two requests follow.

#include "exchange/exportar.h"
#include "exchange/gui/comandosred.h"
#include "fixtures/impresion_prueba.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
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
    // The exchange-database tool is not installed here: that is told, and the export stands.
    InterfazDePrueba().Esperar("SQLiteDBase");
    InterfazDePrueba().Esperar("Proceso terminado");
    MExportarOrventoClick(nullptr);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(servicio.Peticiones().size(), 1u);
    EXPECT_EQ(orvento.Peticiones().size(), 1u);
    std::string local;
    ASSERT_TRUE(LeerArchivo(RutaBaseExportacion(), local));
    EXPECT_EQ(ftp.Archivos()["zarvisexim.db"], local);
}

} // namespace
