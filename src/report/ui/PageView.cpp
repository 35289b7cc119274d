/*
 * Draws one page of a report it holds by reference, at a scale in pixels per layout unit. A change
 * of page or scale resizes the widget and asks for a repaint; marks only need the repaint.
 * paintEvent() layers paper, page content, marks and border.
 */
#include "report/ui/PageView.h"

#include "report/Paint.h"
#include "report/ReportError.h"

#include <QPaintEvent>
#include <QPainter>

namespace report::ui {

PageView::PageView(const PreparedReport& report, QWidget* parent)
    : QWidget(parent), m_report(report) {
    // Qt no longer clears the background, so paintEvent() must fill the whole exposed area itself,
    // even without pages.
    setAttribute(Qt::WA_OpaquePaintEvent);
    updateSize();
}

void PageView::setPage(int index) {
    m_page = std::clamp(index, 0, static_cast<int>(m_report.pages.size()) - 1);
    m_marks.clear();
    updateSize();
    update();
}

void PageView::setScale(double scale) {
    m_scale = std::clamp(scale, 0.05, 20.0);
    updateSize();
    update();
}

void PageView::setMarks(std::vector<QRectF> marks, int current) {
    m_marks = std::move(marks);
    m_currentMark = current;
    update();
}

void PageView::updateSize() {
    if (m_report.pages.empty())
        return;
    // The cast cuts off fractions and the extra pixel makes up for it: 913 units at 1.05 give
    // 958.65, hence 959.
    const QSize units = m_report.pages.sizeUnits(m_page);
    setFixedSize(QSize(static_cast<int>(units.width() * m_scale) + 1,
                       static_cast<int>(units.height() * m_scale) + 1));
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    if (m_report.pages.empty())
        return;
    const QSize units = m_report.pages.sizeUnits(m_page);
    const QRectF sheet(0, 0, units.width() * m_scale, units.height() * m_scale);
    try {
        paintPage(m_report, m_page, p, sheet);
    } catch (const ReportError& e) { // the page could not be read back
        p.drawText(sheet, Qt::AlignCenter | Qt::TextWordWrap, e.message());
        return;
    }
    // Marks are in layout units, so only they are drawn scaled.
    p.scale(m_scale, m_scale);
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        const bool current = static_cast<int>(i) == m_currentMark;
        p.fillRect(m_marks[i], current ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 90));
    }
    p.resetTransform();
    p.setPen(Qt::gray);
    p.drawRect(sheet.adjusted(0, 0, -1, -1));
}

} // namespace report::ui
