/*
 * Assembles template XML from pieces and runs it through the real reader and preparer. Each
 * builder call appends the inner XML of one object to m_objects, and xml() numbers and wraps them
 * in call order. run() reads those bytes and prepares them over a data set such as the one from
 * orders(), and texts() and itemWithText() pick text out of the resulting pages. A test
 * environment sets the process-wide formats before the first test.
 */
#include "LrfBuilder.h"

namespace report::test {

// Escaping must come first: done after the replacements, it would escape the ampersands of the new
// character references too. Line breaks need references because an XML parser turns a raw one
// inside an attribute into a space.
QString attr(const QString& text) {
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1Char('\r'), QStringLiteral("&#xD;"));
    s.replace(QLatin1Char('\n'), QStringLiteral("&#xA;"));
    return s;
}

// Name, type and extra go in unescaped, so they must already be valid XML. Each single arg() fills
// the lowest place marker left, so the calls must follow the marker numbers.
LrfBuilder& LrfBuilder::band(const QString& name, const QString& type, int top, int height,
                             int flags, const QString& extra) {
    m_objects << QStringLiteral("<Name Value=\"%1\"/><Typ Value=\"gtBand\"/>"
                                "<Size><Left Value=\"0\"/><Top Value=\"%2\"/><Width Value=\"752\"/>"
                                "<Height Value=\"%3\"/></Size><Flags Value=\"%4\"/>"
                                "<BandType Value=\"%5\"/>%6")
                     .arg(name)
                     .arg(top)
                     .arg(height)
                     .arg(flags)
                     .arg(type, extra);
    return *this;
}

// Only the text is escaped here; name and extra are inserted as they are.
LrfBuilder& LrfBuilder::memo(const QString& name, int x, int y, int w, int h, const QString& text,
                             const QString& extra) {
    // Text, extra and flags go in with one arg() call, which doesn't rescan what it inserts, so a
    // memo text containing "%7" stays as written. The default flags are added only when extra has
    // no Flags element, so the object doesn't get two.
    m_objects << QStringLiteral("<Name Value=\"%1\"/><Typ Value=\"gtMemo\"/>"
                                "<Size><Left Value=\"%2\"/><Top Value=\"%3\"/><Width Value=\"%4\"/>"
                                "<Height Value=\"%5\"/></Size>%8"
                                "<FillColor Value=\"clNone\"/><Data><Memo Value=\"%6\"/></Data>%7")
                     .arg(name)
                     .arg(x)
                     .arg(y)
                     .arg(w)
                     .arg(h)
                     .arg(attr(text), extra,
                          extra.contains(QLatin1String("<Flags"))
                              ? QString()
                              : QStringLiteral("<Flags Value=\"2\"/>"));
    return *this;
}

QString LrfBuilder::xml() const {
    QString objects;
    // Objects are numbered from 1, so the last number equals ObjectCount below.
    for (int i = 0; i < m_objects.size(); ++i)
        objects += QStringLiteral("<Object%1>%2</Object%1>").arg(i + 1).arg(m_objects[i]);
    // The objects are inserted last, so percent signs in their texts aren't taken for place
    // markers.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CONFIG><LazReport>"
                          "<Version Value=\"%1\"/><Title Value=\"Test\"/><Pages>%2"
                          "<PageCount Value=\"1\"/><Page1><Name Value=\"Page1\"/>%3"
                          "<ObjectCount Value=\"%4\"/>%5</Page1></Pages></LazReport></CONFIG>\n")
        .arg(m_version, m_pagesProps, m_pageProps)
        .arg(m_objects.size())
        .arg(objects);
}

} // namespace report::test

#include "report/TemplateReader.h"
#include "text/Formats.h"

#include <gtest/gtest.h>

namespace report::test {
namespace {

// The program's process-wide formats, set as start-up sets them.
class FormatsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { text::useProgramFormats(); }
};
// The initialiser registers the environment before the tests run; googletest owns the object and
// deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FormatsEnvironment);

} // namespace

// An item without lines still adds an empty string, so positions in the list match the page's text
// items.
QStringList texts(const PreparedReport& r, std::size_t page) {
    QStringList out;
    for (const auto& item : r.pages.at(static_cast<qsizetype>(page)).items) {
        if (item.kind != PreparedItem::Kind::Text)
            continue;
        QStringList lines;
        for (const auto& l : item.lines)
            lines << l.text;
        out << lines.join(QLatin1Char('\n'));
    }
    return out;
}

// Compares single-line items only; a text that wrapped onto two lines is not found. The item is
// returned as a copy.
std::optional<PreparedItem> itemWithText(const PreparedReport& r, std::size_t page,
                                         const QString& text) {
    for (const auto& item : r.pages.at(static_cast<qsizetype>(page)).items) {
        if (item.kind == PreparedItem::Kind::Text && item.lines.size() == 1 &&
            item.lines[0].text == text)
            return item;
    }
    return std::nullopt;
}

PreparedReport run(const QByteArray& lrf, DataSet* data, PrepareOptions options) {
    // A time set by the caller is kept; otherwise the clock reads 5 March 2024, 14:07:09.
    if (!options.now)
        options.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    return prepare(readTemplate(lrf, QStringLiteral("test.lrf")), data, options);
}

MemoryDataSet orders(int rows) {
    MemoryDataSet ds({QStringLiteral("frDBDataSet1"), QStringLiteral("ZQuery1")},
                     {QStringLiteral("ID"), QStringLiteral("NAZIV"), QStringLiteral("IZNOS"),
                      QStringLiteral("DATUM")});
    using namespace std::chrono;
    // Row 3 is "Nalog 3", 31.50 and 4 January. The day is i % 28 + 1, so it stays within 1 to 28
    // and row 28 returns to the 1st. With zero rows the set has its columns but no data.
    for (int i = 1; i <= rows; ++i)
        ds.addRow(
            {Value(i), Value(QStringLiteral("Nalog %1").arg(i)),
             Value(text::Decimal{std::int64_t{i} * 1050, 2}),
             Value(text::Date{year{2024}, month{1}, day{static_cast<unsigned>(i % 28 + 1)}})});
    return ds;
}

} // namespace report::test
