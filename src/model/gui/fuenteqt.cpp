/*
 * Converts a font between its stored record and QFont, carrying family, point size and four style
 * bits; colour comes only from FuenteDeQt's caller.
 */
#include "model/gui/fuenteqt.h"

#include "platform/texto.h"

#include <algorithm>

QFont QtDeFuente(const RegFuente& f) {
    QFont q(QString::fromLatin1(f.Nombre));
    q.setPointSize(std::max<int>(f.Tamano, 1));
    q.setBold(f.Estilo & FUENTE_NEGRITA);
    q.setItalic(f.Estilo & FUENTE_CURSIVA);
    q.setUnderline(f.Estilo & FUENTE_SUBRAYADA);
    q.setStrikeOut(f.Estilo & FUENTE_TACHADA);
    return q;
}

RegFuente FuenteDeQt(const QFont& q, int32_t color) {
    RegFuente f = FuenteNueva();
    f.Color = color;
    AnsiDeWide(f.Nombre, q.family().toStdU16String());
    // pointSize() is -1 for a font sized in pixels; the new record's size then stays.
    f.Tamano = q.pointSize() > 0 ? q.pointSize() : f.Tamano;
    f.Estilo = (q.bold() ? FUENTE_NEGRITA : 0) | (q.italic() ? FUENTE_CURSIVA : 0) |
               (q.underline() ? FUENTE_SUBRAYADA : 0) | (q.strikeOut() ? FUENTE_TACHADA : 0);
    return f;
}
