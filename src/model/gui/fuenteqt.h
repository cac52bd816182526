#pragma once
// A font between the settings' stored form and Qt.

#include "model/confcelda.h"

#include <QFont>

#include <cstdint>

QFont QtDeFuente(const RegFuente& f);
RegFuente FuenteDeQt(const QFont& f, int32_t color);
