/*
 * Builds macro terms from the assistant's choices, then turns the whole text into condition codes
 * and back, so the result has the normalised form.
 */
#include "entrydialogs/preferasist.h"

#include "model/condicion.h"

#include <cstring>

std::string AnadirTerminos(const std::string& texto, const EleccionAsistente& e) {
    std::string t = texto;
    const std::string cuerpo = std::string(e.tipo ? 1 : 0, e.tipo) + "(" + e.desde + "," + e.hasta + ")";
    auto anadir = [&](const std::string& prefijo) {
        // Separates terms: "x(0,3)" plus a Monday term of the same kind becomes "x(0,3),Lx(0,3)".
        if (!t.empty() && t.back() == ')') t += ",";
        t += prefijo + cuerpo;
    };
    if (e.todosLosDias)
        anadir("");
    else if (e.numeroDeDias)
        anadir(e.dias);
    else
        for (int d = 0; d < 7; d++)
            if (e.dia[d]) anadir(std::string(1, "LMXJVSD"[d]));
    CodigoCondicion codigo;
    TextoACondicion(codigo, t.c_str());
    char normal[LargoTextoCondicion + 1] = {};
    CondicionATexto(codigo, normal, sizeof normal);
    return normal;
}
