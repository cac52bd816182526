/*
 * Needs QtCore to build; exits 0, an empty QString's size.
 */
#include "platform/interfaz.h"
#include <QtCore/QString>
int main() {
    return QString().size();
}
