#include "escribirescuela.h"

#include "checks/paragen.h"
#include "checks/tablas.h"
#include "checks/tablasasig.h"
#include "model/modelo.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"

bool EscribirDatosBench(const std::string& ruta, std::string& error) {
    ConexionSQLite con(ruta);
    if (!con.Abrir()) {
        error = con.UltimoError();
        return false;
    }
    if (!EscribirConfig(con) || !EscribirTablasMarcos(con)) {
        error = "no se pudo escribir CONFIG: " + con.UltimoError();
        return false;
    }
    TablaDatos nom(con, "NomAsg", "N"), prof(con, "Prof", "N"), grup(con, "Grup", "N"), aula(con, "Aula", "N"),
        asig(con, "Asig", "N"), asigProf(con, "AsigProf", "N");
    for (TablaDatos* t : {&nom, &prof, &grup, &aula, &asig, &asigProf})
        if (!t->Abrir()) {
            error = t->UltimoError();
            return false;
        }
    EscribirTablaNomAsg(nom);
    EscribirTablaProf(prof);
    EscribirTablaGrup(grup);
    EscribirTablaAula(aula);
    EscribirTablaAsig(asig);
    EscribirTablaAsigProf(asigProf);
    return true;
}
