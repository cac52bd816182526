// The whole-document check, in the order the data-entry window runs it.
#include "checks/comprobar.h"

#include "checks/asignaclav.h"
#include "checks/error.h"
#include "checks/recorrido.h"
#include "checks/tablasdocumento.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/interfaz.h"

int CambiosSinConfirmar = 0;

int ComprobarTodo() {
    Interfaz().RelojArena(true);
    LimpiarErrores();
    ErroresSuspendidos suspendidos;
    // Several checks clear HayErrores before their own rows: keep a total.
    int total = 0;
    ComprobarNombresAsig();
    total += HayErrores;
    for (const char* tipo : {"Prof", "Grup", "Aula"}) {
        ComprobarRecursos(tipo, -1);
        total += HayErrores;
    }
    ComprobarAsignaturas();
    total += HayErrores;
    // The checks that follow work on the resolved names.
    ActualizarTablasDerivadas();
    total += HayErrores;
    SincronizarAsigProfIndet();
    ComprobarAsigProfes();
    total += HayErrores;
    ComprobarMarcos();
    total += HayErrores;
    if (total != 0) {
        HayErrores = 1;
    } else {
        // The changes checked marked the document themselves.
        CambiosSinConfirmar = 0;
    }
    Interfaz().RelojArena(false);
    return HayErrores;
}
