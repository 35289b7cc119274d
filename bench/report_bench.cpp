// Prepares 10,000 one-page order forms, paints the first page and writes the PDF,
// printing how long each step takes. Usage: report_bench [orders] [pdf path]
//
//   report_bench --admin PROGRAM TEMPLATE   in a working folder: the whole order list through
//                                           `PROGRAM report TEMPLATE`, timed, with the peak
//                                           memory of that process (one RESULT line)
#include "report/MemoryDataSet.h"
#include "report/Paint.h"
#include "report/Pdf.h"
#include "report/Preparer.h"
#include "report/TemplateReader.h"
#include "text/Formats.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>

namespace {

// Times the stages a report goes through, either in this process or by running another program. In
// process, an XML template and generated rows are turned into prepared pages, and those same pages
// then feed both the painter and the PDF writer, so preparation has to come first. The template is
// assembled here as text: one master band, a caption and a framed value for each column, then a
// line and a footer memo. Its data set and column names must match the ones main gives its rows.
QByteArray formTemplate() {
    QString objects;
    int n = 0;
    // Numbers the objects from 1 and counts them in the same step, so the tags and the ObjectCount
    // written at the end agree: here 1 band, 24 field memos, 1 line and 1 footer, 27 in all. Add
    // objects only through this. The inner text is substituted last, so a percent sign in it would
    // not be taken for a placeholder.
    auto add = [&](const QString& inner) {
        ++n;
        objects += QStringLiteral("<Object%1>%2</Object%1>").arg(n).arg(inner);
    };
    add(QStringLiteral(
        "<Name Value=\"Form\"/><Typ Value=\"gtBand\"/><BandType Value=\"btMasterData\"/>"
        "<DatasetStr Value=\"frDBDataSet1\"/><Flags Value=\"2\"/>"
        "<Size><Top Value=\"0\"/><Width Value=\"752\"/><Height Value=\"1000\"/></Size>"));
    const char* fields[] = {"UPLATILAC", "SVRHA",   "PRIMALAC", "SIFRA",   "VALUTA",  "IZNOS",
                            "RACUN_P",   "MODEL_P", "POZIV_P",  "RACUN_Z", "MODEL_Z", "POZIV_Z"};
    int y = 10;
    for (const char* f : fields) {
        add(QStringLiteral(
                "<Typ Value=\"gtMemo\"/><Flags Value=\"2\"/><FillColor Value=\"clNone\"/>"
                "<Size><Left Value=\"20\"/><Top Value=\"%1\"/><Width Value=\"150\"/><Height "
                "Value=\"18\"/></Size>"
                "<Data><Memo Value=\"%2\"/></Data>")
                .arg(y)
                .arg(QLatin1String(f)));
        // The brackets make this memo an expression looked up in the data, while the caption
        // beside it is the plain column name. The box is 36 high and rows are 45 apart, which
        // leaves a gap of 9.
        add(QStringLiteral(
                "<Typ Value=\"gtMemo\"/><Flags Value=\"2\"/><FillColor Value=\"clNone\"/>"
                "<Frames><FrameBorders Value=\"frbLeft,frbTop,frbRight,frbBottom\"/></Frames>"
                "<Size><Left Value=\"180\"/><Top Value=\"%1\"/><Width Value=\"400\"/><Height "
                "Value=\"36\"/></Size>"
                "<Data><Memo Value=\"[%2]\"/><Format Value=\"16974382\"/></Data>")
                .arg(y)
                .arg(QLatin1String(f)));
        y += 45;
    }
    // After twelve rows y is 10 + 12 * 45 = 550, so the line and the footer at 560 still fit in
    // the band's height of 1000.
    add(QStringLiteral("<Typ Value=\"gtLine\"/><Size><Left Value=\"20\"/><Top Value=\"%1\"/><Width "
                       "Value=\"700\"/>"
                       "<Height Value=\"1\"/></Size>")
            .arg(y));
    add(QStringLiteral("<Typ Value=\"gtMemo\"/><FillColor Value=\"clNone\"/><Size><Left "
                       "Value=\"20\"/><Top Value=\"%1\"/>"
                       "<Width Value=\"300\"/><Height Value=\"18\"/></Size><Data><Memo "
                       "Value=\"Strana [PAGE#], [DATE]\"/></Data>")
            .arg(y + 10));
    return QStringLiteral(
               "<?xml version=\"1.0\"?><CONFIG><LazReport><Version Value=\"31\"/><Pages>"
               "<PageCount Value=\"1\"/><Page1><PgSize Value=\"9\"/><ObjectCount Value=\"%1\"/>%2"
               "</Page1></Pages></LazReport></CONFIG>")
        .arg(n)
        .arg(objects)
        .toUtf8();
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The admin tool's report command over the folder's whole list: wall time, and the peak
// resident memory of the tool (the only child this process waits for).
int adminReport(const std::string& admin, const std::string& templateName) {
    const std::string pdf = "report-bench.pdf";
    // Standard error joins the pipe, so a failure can be printed below with the tool's own words.
    const std::string command = "'" + admin + "' report '" + templateName + "' " + pdf + " 2>&1";
    const auto start = std::chrono::steady_clock::now();
    FILE* out = ::popen(command.c_str(), "r");
    if (!out)
        return 1;
    std::string text;
    char buffer[4096];
    // Reads to the end of the output before pclose; a child with much to say would otherwise block
    // on a full pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    // Waiting for the child is also what makes its memory show up under RUSAGE_CHILDREN below.
    const int status = ::pclose(out);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::string said = "upisano strana: ";
    const std::size_t at = text.find(said);
    // Success takes both a zero status and the page count line, since the count is needed for the
    // time per page.
    if (status != 0 || at == std::string::npos) {
        std::fprintf(stderr, "%s failed: %s\n", command.c_str(), text.c_str());
        return 1;
    }
    // stol stops at the first character after the digits, so "upisano strana: 250" followed by a
    // newline gives 250.
    const long pages = std::stol(text.substr(at + said.size()));
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    // After the name come milliseconds, peak memory as getrusage reports it, and the pages: 5000
    // ms for 250 pages prints ms-per-page=20.000.
    std::printf("RESULT report:%s %.2f %ld pages=%ld,ms-per-page=%.3f\n", templateName.c_str(), ms,
                usage.ru_maxrss, pages, ms / static_cast<double>(pages));
    std::remove(pdf.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--admin")
        return adminReport(argv[2], argv[3]);
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int orders = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("report_bench.pdf"));
    text::useProgramFormats();

    QStringList columns{
        QStringLiteral("UPLATILAC"), QStringLiteral("SVRHA"),   QStringLiteral("PRIMALAC"),
        QStringLiteral("SIFRA"),     QStringLiteral("VALUTA"),  QStringLiteral("IZNOS"),
        QStringLiteral("RACUN_P"),   QStringLiteral("MODEL_P"), QStringLiteral("POZIV_P"),
        QStringLiteral("RACUN_Z"),   QStringLiteral("MODEL_Z"), QStringLiteral("POZIV_Z")};
    report::MemoryDataSet data({QStringLiteral("frDBDataSet1")}, columns);
    // Each order gets its own texts, such as "SVRHA 3 Beograd, Knez Mihailova", and its own
    // amount: order 3 has 3702 with two decimals, 37.02. The LL suffix keeps the product in 64
    // bits; int would overflow past about 1.74 million orders.
    for (int i = 0; i < orders; ++i) {
        report::MemoryDataSet::Row row;
        for (const auto& c : columns)
            row.push_back(
                c == QLatin1String("IZNOS")
                    ? report::Value(text::Decimal{i * 1234LL, 2})
                    : report::Value(QStringLiteral("%1 %2 Beograd, Knez Mihailova").arg(c).arg(i)));
        data.addRow(std::move(row));
    }

    QElapsedTimer t;
    t.start();
    // The load time includes building the template text as well as reading it.
    const report::Template tpl = report::readTemplate(formTemplate(), QStringLiteral("bench.lrf"));
    const double load = ms(t);
    t.restart();
    const report::PreparedReport prepared = report::prepare(tpl, &data);
    const double prepare = ms(t);
    // Taken before painting and PDF writing, so the peak covers only the work up to here, the
    // generated rows included.
    rusage prepared_usage{};
    ::getrusage(RUSAGE_SELF, &prepared_usage);
    t.restart();
    QImage first(prepared.pages[0].sizeUnits, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the page needs a background first.
    first.fill(Qt::white);
    {
        // The inner scope ends the painter before the clock is read and before the image goes
        // away.
        QPainter p(&first);
        report::paintPage(prepared, 0, p, QRectF(QPointF(0, 0), QSizeF(first.size())));
    }
    const double firstPage = ms(t);
    t.restart();
    report::writePdf(prepared, pdf);
    const double pdfMs = ms(t);
    std::printf("orders              %d\n", orders);
    std::printf("pages               %lld\n", static_cast<long long>(prepared.pages.size()));
    std::printf("load template       %8.1f ms\n", load);
    std::printf("prepare             %8.1f ms\n", prepare);
    // The max with 1 keeps the average from dividing by zero when there are no pages.
    std::printf("kept pages          %8.1f KB  (%.0f bytes a page%s), peak %ld MB\n",
                static_cast<double>(prepared.pages.encodedBytes()) / 1024,
                static_cast<double>(prepared.pages.encodedBytes()) /
                    static_cast<double>(std::max<qsizetype>(1, prepared.pages.size())),
                prepared.pages.spilled() ? ", in a temporary file" : "",
                prepared_usage.ru_maxrss / 1024);
    std::printf("paint first page    %8.1f ms\n", firstPage);
    std::printf("write PDF           %8.1f ms  (%lld bytes, %s)\n", pdfMs,
                static_cast<long long>(QFileInfo(pdf).size()), qPrintable(pdf));
    return 0;
}
