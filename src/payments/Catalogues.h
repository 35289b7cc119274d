#pragma once
// The payment codes and the banks as data: shipped with the program (data/), and
// overridable by a file of the same name in the working folder, so that a new NBS code or
// a bank merger needs no new release.

#include "payments/DataFile.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace payments {

inline constexpr char kPaymentCodesFile[] = "sifre-placanja.csv";
inline constexpr char kBanksFile[] = "banke.csv";

// A basis of payment: the last two digits of a payment code.
struct PaymentBasis {
    int number = 0;
    QChar group; // R, D, T or F
    QDate since; // invalid: older than the act of 2015
    QString latin;
    QString cyrillic;
};

class PaymentCodes {
public:
    // Throws DataFileError for a bad row (a basis outside 00–99 or twice, a group other
    // than R, D, T, F, a bad date, an empty name).
    static PaymentCodes fromFile(const DataFile& file);
    const PaymentBasis* basis(int number) const;
    const std::vector<PaymentBasis>& all() const { return m_bases; }
    QDate date() const { return m_date; }

private:
    std::vector<PaymentBasis> m_bases; // by number
    QDate m_date;
};

struct Bank {
    QString code; // three digits
    QString name;
};

class Banks {
public:
    // Throws DataFileError for a bad row (a code other than three digits or twice, an
    // empty name).
    static Banks fromFile(const DataFile& file);
    const Bank* find(const QString& code) const;
    const std::vector<Bank>& all() const { return m_banks; }
    QDate date() const { return m_date; }

private:
    std::vector<Bank> m_banks; // by code
    QDate m_date;
};

// The catalogues in use. Before loadCatalogues they are the shipped ones.
const PaymentCodes& paymentCodes();
const Banks& banks();

// Reads the shipped files and, where `workingFolder` holds a file of the same name, that
// one instead unless it is bad or older than the shipped one. Returns a Serbian warning
// for every file that was passed over, and why.
QStringList loadCatalogues(const QString& workingFolder);

} // namespace payments
