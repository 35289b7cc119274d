#pragma once
// A small element tree for the template reader, whose values are found by paths of
// element names ("Size/Left/Value").

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace report::xml {

struct Node {
    QString tag;
    QHash<QString, QString> attributes;
    std::vector<std::unique_ptr<Node>> children;

    // The first child whose tag matches exactly (case-sensitive), or null.
    const Node* child(const QString& tag) const;
    // Follows "A/B/C" through first matching children; the empty path is this node.
    const Node* find(const QString& path) const;
    // The attribute at "A/B/Attr" (last segment = attribute name); nullopt when absent.
    std::optional<QString> attribute(const QString& path) const;
    // Shorthand for attribute(path + "/Value").
    std::optional<QString> value(const QString& path) const;
};

struct ParseFailure {
    QString message;
    qint64 line = 0;
    qint64 column = 0;
};

// Parses a whole document. On failure returns null and fills the failure. Nesting deeper
// than a template ever needs is refused, so hostile input cannot exhaust the stack.
std::unique_ptr<Node> parse(const QByteArray& bytes, ParseFailure& failure);

// Scalar readers with LazReport's tolerant defaults.
int toInt(const std::optional<QString>& s, int fallback);
double toDouble(const std::optional<QString>& s, double fallback);
bool toBool(const std::optional<QString>& s, bool fallback);
// Colour by name or $00BBGGRR / decimal; clNone gives an invalid colour.
QColor toColor(const std::optional<QString>& s, QColor fallback);

} // namespace report::xml
