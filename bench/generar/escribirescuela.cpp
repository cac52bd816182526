#include "escribirescuela.h"

#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "model/modelo.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"

#include <string>

bool EscribirDatosBench(const std::string& ruta, std::string& error) {
    // The table writers stop at the model's capacities: a school above one is
    // refused whole rather than written cut.
    const struct {
        int n, capacidad;
        const char* que;
    } cuentas[] = {{NumNombresAsig, MaxNombresAsig, "nombres de asignatura"},
                   {NumProfesores, LimiteProfesores, "profesores"},
                   {NumGrupos, MaxGrupos, "grupos"},
                   {NumAulas, MaxAulas, "aulas"},
                   {NumAsignaturas, MaxAsignaturas, "l\xedneas"},
                   {NumAsigProf, MaxAsigProf, "asignaturas de profesor"}};
    for (const auto& c : cuentas)
        if (c.n > c.capacidad) {
            error = std::to_string(c.n) + " " + c.que + ", y el modelo admite " + std::to_string(c.capacidad);
            return false;
        }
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
