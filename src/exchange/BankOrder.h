#pragma once
// One rule from an order of the list to the order a bank file carries, for every format:
// Latin letters, accounts as 18 digits, the payee's lines split into name, address and
// place. What a format cannot carry is refused by order, column and reason, never repaired;
// only a place too long for its field is cut, as the banks' own files do.

#include "orders/StoredOrder.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace exchange {

struct Party {
    QString account; // 18 digits
    QString name;
    QString address;
    QString place;
};

struct BankOrder {
    std::int64_t id = 0;
    Party payer;
    Party payee;
    QString debitModel;
    QString debitReference;
    QString creditModel;
    QString creditReference;
    QString purpose;         // one line
    QString code;            // three digits
    std::int64_t amount = 0; // paras, above zero
    db::Date valueDate{};
};

// Why an order cannot go into the file.
struct Refusal {
    std::int64_t id = 0;
    QString column; // the VIRMAN column the value comes from
    QString reason; // Serbian
    // "nalog 12, PR_OPIS: …"
    QString text() const;
};

// The fields of one format, in characters.
struct FieldLimits {
    int name = 35;
    int address = 35;
    int place = 10;
    int purpose = 36;
    int reference = 22;
    int amountDigits = 13; // before the two decimals
    // The format has no address field: the payee's address follows the name after ", ",
    // and the two together must fit `name`.
    bool addressInName = false;
    // What the file's code page can write; control characters never pass.
    bool (*writable)(char32_t) = nullptr;
    // A further rule on the characters of a reference, when the format has one.
    bool (*referenceCharacter)(char32_t) = nullptr;
    QString referenceCharacters; // how that rule reads in a refusal
};

inline constexpr int kModelLength = 2;

// The bank order for `row` under `limits`, or nullopt with every reason appended to
// `refusals`. MESTODAT gives the payer's place (before its first comma), DATUM the value
// date.
std::optional<BankOrder> bankOrder(const orders::StoredOrder& row, const FieldLimits& limits,
                                   std::vector<Refusal>& refusals);

// "BBB-NNNNNNNNNNNNN-KK" from 18 digits.
QString dashedAccount(const QString& digits);

// An amount in paras as the XML files write it: "1234.50".
QString dottedAmount(std::int64_t paras);

// The 18 digits of an account that passes the account rules, or nullopt.
std::optional<QString> validAccount(const QString& written);

} // namespace exchange
