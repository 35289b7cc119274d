/*
 * Builds XML by appending lines to one string, indented by the current depth. Calls to open and
 * close must pair up in nesting order, as the names are not compared. Element values are escaped;
 * names, attributes and raw lines go in as given.
 */
#include "exchange/XmlText.h"

namespace exchange {

void XmlText::line_(const QString& content) {
    m_text += m_indent.repeated(m_depth) + content + m_lineEnd;
}

void XmlText::open(const QString& name, const QString& attributes) {
    line_(QLatin1Char('<') + name +
          (attributes.isEmpty() ? QString() : QLatin1Char(' ') + attributes) + QLatin1Char('>'));
    ++m_depth;
}

void XmlText::close(const QString& name) {
    // Lowered before writing, so the closing tag lines up with its opening one.
    --m_depth;
    line_(QStringLiteral("</") + name + QLatin1Char('>'));
}

void XmlText::element(const QString& name, const QString& value) {
    line_(QLatin1Char('<') + name + QLatin1Char('>') + escaped(value) + QStringLiteral("</") +
          name + QLatin1Char('>'));
}

void XmlText::selfClosed(const QString& name) {
    line_(QLatin1Char('<') + name + QStringLiteral("/>"));
}

QString XmlText::escaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    // Each source character is looked at once, so the & of an added entity is not escaped again.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool xmlCharacter(char32_t c) {
    if (c < 0x20)
        return c == U'\t' || c == U'\n' || c == U'\r';
    return !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

QByteArray utf16LeWithBom(const QString& text) {
    QByteArray out("\xFF\xFE", 2);
    out.reserve(2 + text.size() * 2);
    for (const QChar c : text) {
        // The low byte goes first: č, U+010D, becomes 0D 01. A surrogate pair is already two
        // QChars and keeps their order.
        out.push_back(static_cast<char>(c.unicode() & 0xFFU));
        out.push_back(static_cast<char>(c.unicode() >> 8U));
    }
    return out;
}

} // namespace exchange
