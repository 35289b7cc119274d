#pragma once
// The modal preview: zoom, load, save, print, find, help and close, with page navigation.

#include "report/Find.h"
#include "report/PreparedReport.h"

#include <QDialog>
#include <functional>
#include <utility>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace report::ui {

class PageView;

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Keeps its own copy of the pages, so the caller's report may go away.
    explicit PreviewDialog(PreparedReport report, QWidget* parent = nullptr);

    // What the help button opens, given the preview; without it, a box of the preview's keys.
    void setHelp(std::function<void(QWidget* preview)> help) { m_help = std::move(help); }

    const PreparedReport& report() const { return m_report; }
    int currentPage() const;
    double zoom() const { return m_zoom; }

    enum class Fit { None, WholePage, PageWidth };
    void setZoom(double percent);
    void setFit(Fit fit);
    void goToPage(int index);

    // Searches from the current hit onwards; returns the number of hits in the report.
    int find(const QString& text);
    void findNext();
    void findPrevious();
    const std::vector<TextHit>& hits() const { return m_hits; }
    int currentHit() const { return m_hit; }

    // By suffix: ".pdf" writes a PDF, anything else our prepared-report file.
    // Throws ReportError.
    void saveTo(const QString& path) const;
    // Replaces the shown pages with a saved prepared report. Throws ReportError.
    void loadFrom(const QString& path);
    // What the print button sets before it opens the print dialog: full sheets, one copy,
    // every page, the first page's sheet.
    void setUpPrinter(QPrinter& printer) const;
    // What the print button does once the print dialog is accepted: prints the range the
    // printer holds (all pages, a page range or the page shown). Throws ReportError.
    void print(QPrinter& printer) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The buttons of the top row that later stages use.
    struct Toolbar {
        QPushButton* find;
        QPushButton* close;
    };

    // The stages of the constructor, each adding its row to `layout`.
    Toolbar buildToolbar(QVBoxLayout* layout);
    QHBoxLayout* buildNavigation(QVBoxLayout* layout);
    void buildWarnings(QHBoxLayout* navigation, QVBoxLayout* layout);
    void buildFindBar(QVBoxLayout* layout, QPushButton* findButton);
    void buildPageArea(QVBoxLayout* layout);
    void addShortcuts(QPushButton* findButton);
    QPushButton* addButton(const QString& text, const char* name);
    void refresh();
    void applyFit();
    void showHit();
    void onLoad();
    void onSave();
    void onPrint();
    void onHelp();
    void showWarnings();

    PreparedReport m_report;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QWidget* m_findBar = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QLabel* m_findStatus = nullptr;
    QPushButton* m_warningsButton = nullptr;
    QLabel* m_warningsList = nullptr;
    double m_zoom = 100;
    Fit m_fit = Fit::None;
    std::vector<TextHit> m_hits;
    int m_hit = -1;
    QString m_lastNeedle;
    std::function<void(QWidget*)> m_help;
};

} // namespace report::ui
