/*
 * Checks a Report from its caller's side: a template is written to a temporary folder and loaded
 * by path, rows come from a MemoryDataSet, and show() passes the outcome to a presenter or an
 * error sink. The recording structs keep what they receive, so a test can tell shown pages, a
 * reported error and no reaction at all apart. A failed load throws, whereas show() returns false
 * and leaves the message to the sink.
 */
#include "LrfBuilder.h"
#include "report/Report.h"
#include "report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using report::test::LrfBuilder;

namespace {

struct RecordingPresenter : PreviewPresenter {
    // Holds copies, because the report arrives by reference and need not outlive the call.
    std::vector<PreparedReport> shown;
    void show(const PreparedReport& r) override { shown.push_back(r); }
};

struct RecordingErrors : ErrorSink {
    QStringList messages;
    void showError(const QString& m) override { messages << m; }
};

// The file is closed when `f` goes out of scope, so the bytes are on disk before the caller loads
// the returned path.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray formTemplate(const QString& text) {
    return LrfBuilder()
        .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 100, 0x02,
              QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"))
        .memo(QStringLiteral("M"), 10, 10, 300, 18, text)
        .bytes();
}

} // namespace

TEST(ReportComponent, ShowsEveryRowAndLeavesTheDataSetOpen) {
    QTemporaryDir dir;
    Report report;
    report.loadFromFile(
        write(dir, QStringLiteral("vir01.lrf"), formTemplate(QStringLiteral("[NAZIV]"))));
    MemoryDataSet ds = test::orders(2);
    // Closed before and open afterwards: show() opens the data set itself and must not close it.
    ASSERT_FALSE(ds.isOpen());
    RecordingPresenter presenter;
    RecordingErrors errors;
    EXPECT_TRUE(report.show(ds, presenter, errors));
    EXPECT_TRUE(ds.isOpen());
    EXPECT_TRUE(errors.messages.isEmpty());
    ASSERT_EQ(presenter.shown.size(), 1u);
    ASSERT_EQ(presenter.shown[0].pages.size(), 2u);
    EXPECT_EQ(test::texts(presenter.shown[0], 1), QStringList{QStringLiteral("Nalog 2")});
}

TEST(ReportComponent, FailedLoadKeepsTheHeldTemplate) {
    QTemporaryDir dir;
    Report report;
    EXPECT_FALSE(report.hasTemplate());
    report.loadFromFile(write(dir, QStringLiteral("a.lrf"), formTemplate(QStringLiteral("prvi"))));
    const QString bad = write(dir, QStringLiteral("b.lrf"), "<CONFIG><LazReport/></CONFIG>");
    try {
        report.loadFromFile(bad);
        FAIL() << "loaded a file without version";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error while loading report: Invalid report format"));
    }
    EXPECT_THROW(report.loadFromFile(dir.filePath(QStringLiteral("missing.lrf"))), ReportError);
    MemoryDataSet ds = test::orders(1);
    // The template's text has no fields, so it tells which template is held: "prvi" is still there
    // after two failed loads.
    EXPECT_EQ(test::texts(report.prepare(ds), 0), QStringList{QStringLiteral("prvi")});
    // A later good load replaces it.
    report.loadFromFile(write(dir, QStringLiteral("c.lrf"), formTemplate(QStringLiteral("drugi"))));
    EXPECT_EQ(test::texts(report.prepare(ds), 0), QStringList{QStringLiteral("drugi")});
}

TEST(ReportComponent, NothingToShowAndPreparationErrors) {
    MemoryDataSet ds = test::orders(3);
    RecordingPresenter presenter;
    RecordingErrors errors;
    // Without a template show() returns false silently; it is neither a preview nor an error.
    Report empty;
    EXPECT_FALSE(empty.show(ds, presenter, errors));
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(errors.messages.isEmpty());

    QTemporaryDir dir;
    Report broken;
    broken.loadFromFile(
        write(dir, QStringLiteral("x.lrf"), formTemplate(QStringLiteral("[PL_OPIS]"))));
    // The data has no PL_OPIS, so preparation fails. The message starts with "M", the memo's name,
    // to show where the symbol was used.
    EXPECT_FALSE(broken.show(ds, presenter, errors));
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("M: Undefined symbol: PL_OPIS")});
}
