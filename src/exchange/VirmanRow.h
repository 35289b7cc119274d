#pragma once
// An order of the list as the exchange formats read it: the columns of VIRMAN that a bank
// file needs, typed.

#include "platform/Formats.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace db {
class Query;
}

namespace exchange {

struct VirmanRow {
    std::int64_t id = 0;
    QString payer;              // PL_OPIS
    QString payerAccount;       // PL_TR
    QString payerModel;         // PL_PNB11
    QString payerReference;     // PL_PNB12
    QString paymentCode;        // SIFPL
    QString currency;           // VALUTA
    std::int64_t amount = 0;    // IZNOS, in paras
    QString payee;              // PR_OPIS
    QString payeeAccount;       // PR_TR
    QString payeeModel;         // PR_PNB21
    QString payeeReference;     // PR_PNB22
    QString purpose;            // SV_OPIS
    QString placeAndDate;       // MESTODAT
    platform::Date valueDate{}; // DATUM
};

// Every order of an open list, from its first row to its last, read where the list keeps
// them: the list's current row does not move, so the grid and the bound fields stay put.
std::vector<VirmanRow> virmanRows(db::Query& list);

} // namespace exchange
