/*
 * Builds the order's code text, giving an empty string when building fails.
 */
#include "print/SlipCode.h"

#include "payments/IpsQr.h"

namespace print {

QString ipsQrText(const payments::Order& order) {
    const payments::IpsResult r = payments::buildIpsQr(order);
    return r.ok() ? r.text : QString();
}

} // namespace print
