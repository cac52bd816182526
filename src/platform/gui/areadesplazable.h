#pragma once
// A panel of fields and buttons in a room smaller than its layout asks for:
// the panel keeps that size and scrolls, instead of its controls being
// squeezed over each other. It scrolls only in the directions given; in the
// other the area asks for the panel's whole minimum, scroll bar included, so
// a splitter or layout never gives it less.

#include <QScrollArea>

class AreaDesplazable : public QScrollArea {
public:
    // The area takes contenido over; its object name is "Desplaza" and the
    // panel's name.
    AreaDesplazable(QWidget* contenido, Qt::Orientations sentidos, QWidget* padre);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    // The wheel over the panel scrolls the panel or nothing: at its end it
    // does not go on to scroll whatever holds the area.
    void wheelEvent(QWheelEvent* e) override;

private:
    bool BarraHorizontal() const;
    Qt::Orientations sentidos_;
    bool barra_ = false;
};
