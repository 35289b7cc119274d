/*
 * Paints a caption over a raised frame and turns a left-button release inside it into a clicked
 * signal.
 */
#include "main/Panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace mainwindow {

Panel::Panel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void Panel::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void Panel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed, wherever the pointer is, so dragging
    // off the panel cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

} // namespace mainwindow
