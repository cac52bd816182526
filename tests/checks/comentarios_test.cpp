#include "checks/comentarios.h"
#include "checks/preparacion_prueba.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void Comentario(int i, char tipo, int entidad, const char* texto) {
    RegComentario& r = ListaComentarios[i];
    r.tipo = tipo;
    r.entidad = entidad;
    CopiarTexto(r.texto, texto);
}

TEST(Comentarios, LeerDaElPrimeroYLiberaLosDemas) {
    PrepararModelo(5, 6);
    const int p = Profesor("P1");
    Grupo("1A");
    Aula("R1"); // three entities: records 0 to 2 are scanned
    Comentario(0, 'G', p, "del grupo");
    Comentario(1, 'P', p, "primero");
    Comentario(2, 'P', p, "segundo");
    ASSERT_EQ(LeeComentario(ListaProfesores, p), 1);
    EXPECT_STREQ(BufferComentario, "primero");
    EXPECT_EQ(ListaComentarios[2].entidad, NINGUNO);
    EXPECT_EQ(ListaComentarios[0].entidad, p); // another kind stays
    EXPECT_EQ(LeeComentario(ListaGrupos, 0), 1);
    EXPECT_STREQ(BufferComentario, "del grupo");
    EXPECT_EQ(LeeComentario(ListaAulas, 0), 0);
    EXPECT_STREQ(BufferComentario, "");
}

TEST(Comentarios, GuardarReutilizaElSuyoYRespetaUnBufferVacio) {
    PrepararModelo(5, 6);
    const int p = Profesor("P1");
    Comentario(0, 'P', p, "antes");
    BufferComentario[0] = '\0';
    GuardaComentario(ListaProfesores, p);
    ASSERT_EQ(LeeComentario(ListaProfesores, p), 1);
    EXPECT_STREQ(BufferComentario, "antes");

    std::memset(BufferComentario, 'x', 300); // a full buffer keeps its terminator
    GuardaComentario(ListaProfesores, p);
    EXPECT_EQ(ListaComentarios[0].texto[299], '\0');
    EXPECT_EQ(std::strlen(ListaComentarios[0].texto), 299u);
}

// The comments are saved with the document: a new or changed one marks it
// modified, the same text stored again does not.
TEST(Comentarios, UnComentarioNuevoOCambiadoModificaElDocumento) {
    PrepararModelo(5, 6);
    const int p = Profesor("P1");
    for (const char* texto : {"Tutor de 1A", "Tutor de 1A", "Tutor de 1B"}) {
        const bool cambia = LeeComentario(ListaProfesores, p) == 0 || std::strcmp(BufferComentario, texto) != 0;
        DatosModificados = 0;
        CopiarTexto(BufferComentario, 300, texto);
        GuardaComentario(ListaProfesores, p);
        EXPECT_EQ(DatosModificados, cambia ? 1 : 0) << texto;
    }
}

TEST(Comentarios, SinRegistroLibreNoSeGuardaNada) {
    PrepararModelo(5, 6);
    const int a = Profesor("P1");
    const int b = Profesor("P2");
    // Two teachers: two records scanned, both taken by teacher a and a group.
    Comentario(0, 'P', a, "uno");
    Comentario(1, 'G', a, "dos");
    CopiarTexto(BufferComentario, 300, "nuevo");
    GuardaComentario(ListaProfesores, b);
    EXPECT_EQ(LeeComentario(ListaProfesores, b), 0);
    NumGrupos = 1; // one more record in the scan: a free one
    CopiarTexto(BufferComentario, 300, "nuevo");
    GuardaComentario(ListaProfesores, b);
    ASSERT_EQ(LeeComentario(ListaProfesores, b), 1);
    EXPECT_STREQ(BufferComentario, "nuevo");
}

} // namespace
