/*
 * Builds a Template from the XML element tree, going from the size check through xml::parse, the
 * root and version checks, then the pages and last the variables. loadTemplate fetches the bytes
 * from disk and hands them to readTemplate, which does the rest. Numbered child elements (Page1,
 * Object1, Objects1) are visited through one shared helper. Content that is not carried out adds a
 * line to the warnings, while structural errors leave as ReportError with the file name attached.
 */
#include "report/TemplateReader.h"

#include "platform/Errors.h"
#include "platform/InputFileDevice.h"
#include "report/ObjectReader.h"
#include "report/Paper.h"
#include "report/ReportError.h"
#include "report/XmlTree.h"

#include <algorithm>

namespace report {
namespace {

// Versions below this, and version text that is not a number, are read as this one; only versions
// above kNewestVersion are refused.
constexpr int kOldestVersion = 21;
constexpr int kNewestVersion = 31;
constexpr int kMaxMargin = 100000;

const QString kLoadError = QStringLiteral("Error while loading report");

QString tooLarge() {
    return QStringLiteral("šablon je veći od %1 MB").arg(kMaxTemplateBytes / (qint64{1024} * 1024));
}

QString tooManyObjects() {
    return QStringLiteral("šablon ima više od %1 objekata").arg(kMaxTemplateObjects);
}

// Iterates Prefix1..PrefixN, skipping missing elements. The count cannot usefully exceed
// the number of children, which keeps a forged count from costing anything.
template <typename F>
void forEachNumbered(const xml::Node& parent, const QString& prefix, int count, F&& f) {
    // A count of 1000000 on a parent with three children makes three tries. A zero or negative
    // count makes none.
    const int limit = std::min(count, static_cast<int>(parent.children.size()));
    QHash<QString, const xml::Node*> byTag;
    // One pass builds the lookup, so finding each number does not rescan all the children. The
    // first of several equal tags wins, as in Node::child.
    for (const auto& c : parent.children)
        if (!byTag.contains(c->tag))
            byTag.insert(c->tag, c.get());
    for (int i = 1; i <= limit; ++i) {
        // value() gives a null pointer for an absent tag, so a gap in the numbering is passed
        // over.
        if (const auto* n = byTag.value(prefix + QString::number(i)))
            f(*n);
    }
}

// `objects` is the caller's running total and goes up across pages, so the object limit holds for
// the whole template and not for one page. The name is read first because the warnings below quote
// it.
Page readPage(const xml::Node& node, int version, QStringList& warnings, int& objects) {
    Page page;
    page.name = node.value(QStringLiteral("Name")).value_or(QString());
    page.visible = xml::toBool(node.value(QStringLiteral("Visible")), true);
    if (!node.value(QStringLiteral("Script")).value_or(QString()).trimmed().isEmpty())
        warnings << QStringLiteral("%1: skripta strane se ne izvršava").arg(page.name);
    page.paperCode = xml::toInt(node.value(QStringLiteral("PgSize")), 0);
    page.landscape = node.value(QStringLiteral("Orientation")).value_or(QString()) ==
                     QLatin1String("poLandscape");
    page.paperMm =
        paper::sheetMm(page.paperCode, xml::toInt(node.value(QStringLiteral("Width")), 0),
                       xml::toInt(node.value(QStringLiteral("Height")), 0), page.landscape);
    // Derived from paperMm, so it has to follow the sheet size above.
    page.sizeUnits = paper::unitsFor(page.paperMm);
    // Missing or unreadable margins become 0, and others are forced into range: -5 gives 0 and
    // 200000 gives 100000.
    auto margin = [&](const char* name) {
        return std::clamp(
            xml::toInt(node.value(QStringLiteral("Margins/") + QLatin1String(name)), 0), 0,
            kMaxMargin);
    };
    // Tags match case-sensitively, so the lower-case "left" beside "Top" matters: changing it
    // would make the lookup miss and the margin fall to 0.
    page.margins = {margin("left"), margin("Top"), margin("Right"), margin("Bottom")};
    page.useMargins = xml::toBool(node.value(QStringLiteral("UseMargins")), true);
    // At least one column remains even when the file says 0 or a negative number.
    page.columns = std::max(1, xml::toInt(node.value(QStringLiteral("ColCount")), 1));
    page.columnGap = std::clamp(xml::toInt(node.value(QStringLiteral("ColGap")), 0), 0, kMaxMargin);
    if (page.columns > 1 && node.value(QStringLiteral("LayoutOrder")) == QLatin1String("loRows"))
        warnings << QStringLiteral("%1: redovi idu niz kolone, ne popreko").arg(page.name);

    const int count = xml::toInt(node.value(QStringLiteral("ObjectCount")), 0);
    forEachNumbered(node, QStringLiteral("Object"), count, [&](const xml::Node& obj) {
        // Counted before the object is read, so objects that are then skipped count too. The
        // 10000th still passes and the 10001st throws, which ends the whole load.
        if (++objects > kMaxTemplateObjects)
            throw ReportError(tooManyObjects());
        // An empty result means there is nothing to add, and reading goes on with the next object.
        if (auto v = detail::readObject(obj, version, warnings))
            page.objects.push_back(std::move(*v));
    });
    return page;
}

void readVariables(const xml::Node& pages, Template& t) {
    const xml::Node* fval = pages.child(QStringLiteral("FVal"));
    if (!fval)
        return;
    const int count = xml::toInt(fval->value(QStringLiteral("Count")), 0);
    forEachNumbered(*fval, QStringLiteral("Objects"), count, [&](const xml::Node& n) {
        const QString name = n.value(QStringLiteral("Item")).value_or(QString()).trimmed();
        if (name.isEmpty())
            return;
        Variable v;
        const int typ = xml::toInt(n.value(QStringLiteral("Typ")), 0);
        // The range is checked before the cast, so a number outside the enumeration becomes None
        // and does not turn into an invalid enumerator.
        v.type = typ >= 0 && typ <= static_cast<int>(VariableType::Expression)
                     ? static_cast<VariableType>(typ)
                     : VariableType::None;
        v.dataset = n.value(QStringLiteral("Dataset")).value_or(QString());
        v.field = n.value(QStringLiteral("Field")).value_or(QString());
        // A special variable by index (another kind than 1) is kept, but has no value here.
        if (v.type == VariableType::Other &&
            xml::toInt(n.value(QStringLiteral("OtherKind")), 0) != 1)
            v.type = VariableType::None;
        // Keys are upper case, so "Total" and "TOTAL" are the same variable and the later entry
        // replaces the earlier one.
        t.variables[name.toUpper()] = v;
    });
}

} // namespace

Template readTemplate(const QByteArray& bytes, const QString& fileName) {
    // Checked here as well as in loadTemplate, because bytes can also be passed in directly. A
    // template of exactly the limit is accepted.
    if (bytes.size() > kMaxTemplateBytes)
        throw ReportError(kLoadError + QStringLiteral(": ") + tooLarge(), fileName);
    xml::ParseFailure failure;
    const auto root = xml::parse(bytes, failure);
    if (!root)
        throw ReportError(QStringLiteral("%1: %2, line %3, column %4: %5")
                              .arg(kLoadError, fileName)
                              .arg(failure.line)
                              .arg(failure.column)
                              .arg(failure.message),
                          fileName, failure.line, failure.column);
    if (root->tag != QLatin1String("CONFIG"))
        throw ReportError(QStringLiteral("%1: %2: XML file has wrong root element name \"%3\"")
                              .arg(kLoadError, fileName, root->tag),
                          fileName);

    const auto versionText = root->value(QStringLiteral("LazReport/Version"));
    if (!versionText)
        throw ReportError(kLoadError + QStringLiteral(": Invalid report format"), fileName);
    // Version 18 is raised to 21, 31 stays as it is, and 32 is refused below.
    const int version = std::max(kOldestVersion, xml::toInt(versionText, kOldestVersion));
    if (version > kNewestVersion)
        throw ReportError(kLoadError, fileName);

    Template t;
    t.version = version;
    // Cannot be null: the version was found through this same first LazReport child.
    const xml::Node* lr = root->child(QStringLiteral("LazReport"));
    t.title = lr->value(QStringLiteral("Title")).value_or(QString());
    if (!lr->value(QStringLiteral("Script")).value_or(QString()).trimmed().isEmpty())
        t.warnings << QStringLiteral("skripta izveštaja se ne izvršava");
    const xml::Node* pages = lr->child(QStringLiteral("Pages"));
    // A template without a Pages element is valid and comes back with its title, version and
    // warnings but no pages or variables.
    if (!pages)
        return t;
    t.doublePass = xml::toBool(pages->value(QStringLiteral("DoublePass")), false);
    try {
        // Declared outside the page loop so that all pages add to one total.
        int objects = 0;
        const int count = xml::toInt(pages->value(QStringLiteral("PageCount")), 0);
        forEachNumbered(*pages, QStringLiteral("Page"), count, [&](const xml::Node& p) {
            // A page without a class name is taken as an ordinary report page.
            const QString cls =
                p.value(QStringLiteral("ClassName")).value_or(QStringLiteral("TfrPageReport"));
            // Must come before the class check below, which would otherwise abort the load.
            // Objects on a dialog page are not read and do not add to the total.
            if (cls.compare(QLatin1String("TfrPageDialog"), Qt::CaseInsensitive) == 0) {
                t.warnings << QStringLiteral("%1: strana dijaloga se preskače")
                                  .arg(p.value(QStringLiteral("Name")).value_or(QString()));
                return;
            }
            if (cls.compare(QLatin1String("TfrPageReport"), Qt::CaseInsensitive) != 0)
                throw ReportError(QStringLiteral("Class Object \"%1\" not found").arg(cls));
            t.pages.push_back(readPage(p, version, t.warnings, objects));
        });
        readVariables(*pages, t);
    } catch (const ReportError& e) {
        // The page class and object limit errors thrown inside the block carry no file name, so it
        // is added here.
        throw ReportError(kLoadError + QLatin1Char('\n') + e.message(), fileName);
    }
    return t;
}

Template loadTemplate(const QString& path) {
    QByteArray bytes;
    try {
        // Only the file access is inside the try block; errors from readTemplate already have
        // their final form and pass through unchanged.
        bytes = platform::readInputFile(path, kMaxTemplateBytes, tooLarge());
    } catch (const platform::IoError& e) {
        throw ReportError(kLoadError + QStringLiteral(": ") + QString::fromUtf8(e.what()), path);
    }
    return readTemplate(bytes, path);
}

} // namespace report
