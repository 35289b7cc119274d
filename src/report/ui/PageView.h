#pragma once
// Paints one prepared page at a zoom, with find hits marked.

#include "report/PreparedReport.h"

#include <QWidget>

namespace report::ui {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(const PreparedReport& report, QWidget* parent = nullptr);

    void setPage(int index);
    int page() const { return m_page; }
    // Screen pixels per layout unit.
    void setScale(double scale);
    double scale() const { return m_scale; }
    // Areas to mark on the current page, in layout units.
    void setMarks(std::vector<QRectF> marks, int current);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();

    const PreparedReport& m_report;
    int m_page = 0;
    double m_scale = 1.0;
    std::vector<QRectF> m_marks;
    int m_currentMark = -1;
};

} // namespace report::ui
