/*
 * Keeps the payment codes and the banks in one shared instance that is filled on first use from
 * the shipped files and replaced whole by loadCatalogues. For each catalogue, choose reads the
 * shipped file and the working folder's, turns failures into warnings and returns one winner.
 * fromFile checks the rows and keeps them sorted by key as it inserts, which the binary searches
 * in basis and find depend on. Nothing here locks, so a reload must not run while another thread
 * reads.
 */
#include "payments/Catalogues.h"

#include "platform/Installation.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace payments {
namespace {

constexpr char kPaymentCodesHeader[] = "osnov;grupa;od;naziv;назив";
constexpr char kBanksHeader[] = "sifra;naziv";

bool digitsOnly(const QString& text, qsizetype count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct Loaded {
    PaymentCodes codes;
    Banks banks;
};

// The catalogue of `fileName`: the working folder's if it is good and not older than the
// shipped one, else the shipped one (empty when that too is missing or bad).
template <class Catalogue>
Catalogue choose(const char* fileName, const char* header, const QString& workingFolder,
                 QStringList& warnings) {
    // A bad file costs a warning and yields nullopt; that warning is then the last in the list,
    // which the code below that extends warnings.last() relies on.
    const auto read = [&](const QString& path) -> std::optional<Catalogue> {
        try {
            return Catalogue::fromFile(readDataFile(path, QString::fromUtf8(header)));
        } catch (const DataFileError& e) {
            warnings << QString::fromStdString(e.what());
            return std::nullopt;
        }
    };
    const QString name = QString::fromUtf8(fileName);
    std::optional<Catalogue> shipped;
    const QString data = QString::fromStdString(platform::shippedFolder("data"));
    if (data.isEmpty())
        warnings << QStringLiteral("Isporučena datoteka „%1” nije nađena.").arg(name);
    else
        shipped = read(QDir(data).filePath(name));
    if (!workingFolder.isEmpty()) {
        const QString local = QDir(workingFolder).filePath(name);
        if (QFileInfo::exists(local)) {
            std::optional<Catalogue> own = read(local);
            // The local file loses only when both dates are valid and its own is strictly earlier:
            // 2020-01-01 against 2020-02-01 gives the shipped one, while equal dates or a missing
            // date on either side leave the local one in use.
            if (own && shipped && own->date().isValid() && shipped->date().isValid() &&
                own->date() < shipped->date()) {
                warnings << QStringLiteral("Datoteka „%1” je starija (stanje %2) od isporučene "
                                           "(stanje %3); koristi se isporučena.")
                                .arg(local, own->date().toString(Qt::ISODate),
                                     shipped->date().toString(Qt::ISODate));
            } else if (own) {
                return std::move(*own);
            } else {
                warnings.last() += QStringLiteral(" Koristi se isporučena datoteka.");
            }
        }
    }
    return shipped ? std::move(*shipped) : Catalogue();
}

Loaded load(const QString& workingFolder, QStringList& warnings) {
    Loaded l;
    l.codes = choose<PaymentCodes>(kPaymentCodesFile, kPaymentCodesHeader, workingFolder, warnings);
    l.banks = choose<Banks>(kBanksFile, kBanksHeader, workingFolder, warnings);
    return l;
}

// Until the program loads them with its working folder, the shipped catalogues.
Loaded& loaded() {
    // Built once, on the first call; there is nobody to hand the warnings to here, so they are
    // dropped.
    static Loaded instance = [] {
        QStringList ignored;
        return load(QString(), ignored);
    }();
    return instance;
}

} // namespace

// Expects rows from readDataFile, which has checked each against the five header columns, so f[0]
// to f[4] exist.
PaymentCodes PaymentCodes::fromFile(const DataFile& file) {
    PaymentCodes codes;
    codes.m_date = file.date;
    for (const DataFile::Row& row : file.rows) {
        const QStringList& f = row.fields;
        PaymentBasis b;
        if (!digitsOnly(f[0], 2))
            throw badRow(file, row, QStringLiteral("osnov mora imati dve cifre"));
        b.number = f[0].toInt();
        if (f[1].size() != 1 || !QStringLiteral("RDTF").contains(f[1][0]))
            throw badRow(file, row, QStringLiteral("grupa mora biti R, D, T ili F"));
        b.group = f[1][0];
        // An empty date is allowed and leaves `since` invalid; only text that does not parse is
        // refused.
        if (!f[2].isEmpty()) {
            b.since = QDate::fromString(f[2], Qt::ISODate);
            if (!b.since.isValid())
                throw badRow(file, row, QStringLiteral("datum mora biti u obliku GGGG-MM-DD"));
        }
        if (f[3].isEmpty() || f[4].isEmpty())
            throw badRow(file, row, QStringLiteral("naziv ne sme biti prazan"));
        b.latin = f[3];
        b.cyrillic = f[4];
        // This search runs on the rows inserted so far, so `m_bases` must be in order after each
        // one: with 20 and 53 kept, 40 goes in before 53.
        if (codes.basis(b.number))
            throw badRow(file, row, QStringLiteral("osnov %1 se ponavlja").arg(f[0]));
        const auto at = std::lower_bound(codes.m_bases.begin(), codes.m_bases.end(), b.number,
                                         [](const PaymentBasis& x, int n) { return x.number < n; });
        codes.m_bases.insert(at, std::move(b));
    }
    return codes;
}

// lower_bound stops at the first number not below the one sought, so the equality test tells a hit
// from the next larger entry. The pointer leads into the vector.
const PaymentBasis* PaymentCodes::basis(int number) const {
    const auto at = std::lower_bound(m_bases.begin(), m_bases.end(), number,
                                     [](const PaymentBasis& x, int n) { return x.number < n; });
    return at != m_bases.end() && at->number == number ? &*at : nullptr;
}

Banks Banks::fromFile(const DataFile& file) {
    Banks banks;
    banks.m_date = file.date;
    for (const DataFile::Row& row : file.rows) {
        const QStringList& f = row.fields;
        if (!digitsOnly(f[0], 3))
            throw badRow(file, row, QStringLiteral("šifra banke mora imati tri cifre"));
        if (f[1].isEmpty())
            throw badRow(file, row, QStringLiteral("naziv ne sme biti prazan"));
        if (banks.find(f[0]))
            throw badRow(file, row, QStringLiteral("šifra %1 se ponavlja").arg(f[0]));
        // All codes have three digits, so text order is also numeric order.
        const auto at =
            std::lower_bound(banks.m_banks.begin(), banks.m_banks.end(), f[0],
                             [](const Bank& x, const QString& code) { return x.code < code; });
        banks.m_banks.insert(at, Bank{f[0], f[1]});
    }
    return banks;
}

const Bank* Banks::find(const QString& code) const {
    const auto at = std::lower_bound(m_banks.begin(), m_banks.end(), code,
                                     [](const Bank& x, const QString& c) { return x.code < c; });
    return at != m_banks.end() && at->code == code ? &*at : nullptr;
}

const PaymentCodes& paymentCodes() {
    return loaded().codes;
}

const Banks& banks() {
    return loaded().banks;
}

// Both catalogues are read before the shared instance is replaced. The assignment then changes it
// in place: references from paymentCodes() and banks() show the new data, but pointers taken
// earlier from basis() or find() must not be used again.
QStringList loadCatalogues(const QString& workingFolder) {
    QStringList warnings;
    Loaded fresh = load(workingFolder, warnings);
    loaded() = std::move(fresh);
    return warnings;
}

} // namespace payments
