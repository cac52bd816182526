#pragma once
// Tabs drawn as rounded boxes, each in its own pale colour, the caption
// centred and the current one in bold.

#include "platform/medidas.h"

#include <QTabWidget>

#include <functional>

class PestanasColor : public QTabWidget {
public:
    // colorDe gives the colour (0x00BBGGRR) of the tab at an index.
    PestanasColor(QWidget* padre, std::function<ColorRGB(int indice)> colorDe);
    // Off: the platform draws the tabs.
    void FijarDibujoPropio(bool propio);
};
