#pragma once
// XML written line by line as the banks' files are: elements with text, empty ones paired
// or self-closed, indentation and line ends of the caller's choice (none for one line).

#include <QByteArray>
#include <QString>

namespace exchange {

class XmlText {
public:
    XmlText(QString indent, QString lineEnd)
        : m_indent(std::move(indent)), m_lineEnd(std::move(lineEnd)) {}

    void open(const QString& name, const QString& attributes = {});
    void close(const QString& name);
    // <name>value</name>; an empty value gives the pair <name></name>.
    void element(const QString& name, const QString& value);
    // <name/>: what the bank fills in.
    void selfClosed(const QString& name);
    void raw(const QString& line) { line_(line); }

    const QString& text() const { return m_text; }

    // & < > and " as entities.
    static QString escaped(const QString& value);

private:
    void line_(const QString& content);

    QString m_indent;
    QString m_lineEnd;
    QString m_text;
    int m_depth = 0;
};

// Whether XML 1.0 text can hold the character (a control character but tab, line feed and
// carriage return cannot, nor U+FFFE, U+FFFF or a lone surrogate): a file with one is no
// XML.
bool xmlCharacter(char32_t c);

// UTF-16 little endian with its byte-order mark, as the banks' UTF-16 files are.
QByteArray utf16LeWithBom(const QString& text);

} // namespace exchange
