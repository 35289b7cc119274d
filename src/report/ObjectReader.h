#pragma once
// Reading of one design-page object; used by the template reader.

#include "report/Template.h"
#include "report/XmlTree.h"

#include <optional>

namespace report::detail {

// Reads an ObjectK element. Returns nullopt for a kind this engine skips (and adds a
// warning); throws ReportError for an object LazReport itself could not load.
std::optional<TemplateObject> readObject(const xml::Node& node, int version, QStringList& warnings);

// Splits stored multi-line text on CR LF, LF or CR; a final line break adds no line.
QStringList splitLines(const QString& text);

} // namespace report::detail
