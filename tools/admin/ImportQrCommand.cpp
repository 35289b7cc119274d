// import-qr FILE...: a new order from every valid NBS IPS QR code (K:PR) in bills' images and
// PDFs, as "Dodaj" makes one. Each new order is listed on standard output and each refused
// code or unreadable file on standard error; the valid codes are stored all the same, and
// the exit status is 1 when anything was refused. An error while storing ends the command
// with that error, after the orders stored before it are listed.
#include "Commands.h"
#include "Interruption.h"
#include "ListOptions.h"
#include "exchange/QrImport.h"

#include <QStringList>
#include <exception>
#include <iostream>
#include <stdexcept>

namespace admin {

int runImportQr(Args args) {
    if (args.empty())
        throw UsageError{"navedite bar jednu sliku (PNG, JPEG) ili PDF"};
    QStringList paths;
    for (const std::string& arg : args) {
        if (arg.starts_with("--"))
            throw UsageError{"nepoznata opcija " + arg};
        paths << QString::fromStdString(arg);
    }
    if (!exchange::qrReadingAvailable())
        throw std::runtime_error(exchange::qrUnavailableText().toStdString());

    WorkingList working(std::nullopt);
    const exchange::QrImport result =
        exchange::importQrFiles(working.orderList(), paths, throwIfInterrupted);
    for (const auto& stored : result.stored)
        std::cout << exchange::describe(stored.source).toStdString() << ": novi nalog " << stored.id
                  << '\n';
    for (const auto& refused : result.refused)
        std::cerr << refused.message.toStdString() << '\n';
    std::cout << "Novih naloga: " << result.stored.size();
    if (!result.refused.empty())
        std::cout << ", odbijeno: " << result.refused.size();
    std::cout << ".\n";
    if (result.failure) {
        std::cerr << "Upis je prekinut greškom; nije upisano kodova: " << result.unstored << ".\n";
        std::rethrow_exception(result.failure);
    }
    return result.refused.empty() ? 0 : 1;
}

} // namespace admin
