#pragma once
// Small helpers the windows share: model text (Latin-1) as a QString, and a
// label or push button named as the language file knows it.

#include <QString>

#include <string>

class QLabel;
class QPushButton;
class QWidget;

QString L1(const std::string& s);
QString L1(const char* s);
// Text typed by the user as model text: what Latin-1 cannot hold becomes "?".
std::string Latin1De(const QString& s);

// A label on padre with object name nombre.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto = {});
// A push button on padre with object name nombre; never a dialog's default
// button, so that Enter in a field does not press it.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto);
