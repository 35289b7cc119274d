#pragma once
// Builds small .lrf documents for tests, so each test shows the template it runs.

#include <QString>
#include <QStringList>

namespace report::test {

class LrfBuilder {
public:
    LrfBuilder& version(const QString& v) {
        m_version = v;
        return *this;
    }
    LrfBuilder& pageProps(const QString& xml) {
        m_pageProps = xml;
        return *this;
    }
    LrfBuilder& pagesProps(const QString& xml) {
        m_pagesProps = xml;
        return *this;
    }
    /// A band: type name (e.g. "btMasterData"), top, height, flags, extra XML.
    LrfBuilder& band(const QString& name, const QString& type, int top, int height, int flags = 48,
                     const QString& extra = {});
    /// A memo at (x, y) with text (lines joined by "\n"), extra XML inside the object.
    LrfBuilder& memo(const QString& name, int x, int y, int w, int h, const QString& text,
                     const QString& extra = {});
    LrfBuilder& object(const QString& innerXml) {
        m_objects << innerXml;
        return *this;
    }
    QString xml() const;
    QByteArray bytes() const { return xml().toUtf8(); }

private:
    QString m_version = QStringLiteral("31");
    QString m_pageProps = QStringLiteral("<PgSize Value=\"9\"/><Margins><left Value=\"36\"/>"
                                         "<Top Value=\"36\"/><Right Value=\"36\"/>"
                                         "<Bottom Value=\"36\"/></Margins>");
    QString m_pagesProps;
    QStringList m_objects;
};

/// XML-escapes text for an attribute, turning line breaks into &#xA;.
QString attr(const QString& text);

} // namespace report::test

#include "report/MemoryDataSet.h"
#include "report/PreparedReport.h"
#include "report/Preparer.h"

#include <optional>

namespace report::test {

/// Every text item of a page, lines joined with "\n", in paint order.
QStringList texts(const PreparedReport& r, std::size_t page);
/// The first text item whose text equals `text`, or null.
std::optional<PreparedItem> itemWithText(const PreparedReport& r, std::size_t page,
                                         const QString& text);
/// Prepares a template given as XML over `data` (may be null), with a fixed clock.
PreparedReport run(const QByteArray& lrf, DataSet* data, PrepareOptions options = {});
/// A data set named frDBDataSet1 / ZQuery1 with columns ID, NAZIV, IZNOS (decimal), DATUM.
MemoryDataSet orders(int rows);

} // namespace report::test
