#pragma once
// QR codes for tests, made as a biller's software makes them: qrencode (Debian qrencode) in
// byte mode at level M, so every byte of the text is in the symbol as it is.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// Writes a PNG of `text` with `modulePixels` pixels a module and the standard quiet zone;
// false when qrencode is missing or refuses.
inline bool writeQrPng(const QByteArray& text, const QString& path, int modulePixels = 4) {
    QProcess qrencode;
    qrencode.start(QStringLiteral("qrencode"),
                   {QStringLiteral("-8"), QStringLiteral("-l"), QStringLiteral("M"),
                    QStringLiteral("-s"), QString::number(modulePixels), QStringLiteral("-o"),
                    path});
    if (!qrencode.waitForStarted())
        return false;
    // From standard input: the text may hold line breaks, and no newline is added.
    qrencode.write(text);
    qrencode.closeWriteChannel();
    return qrencode.waitForFinished() && qrencode.exitStatus() == QProcess::NormalExit &&
           qrencode.exitCode() == 0;
}

// The NBS's sample codes.
inline const QByteArray kNbsSampleF1 =
    QByteArrayLiteral("K:PR|V:01|C:1|R:845000000040484987|N:JP EPS BEOGRAD|I:RSD3702,65|SF:289|"
                      "S:UPLATA PO RAČUNU ZA EL. ENERGIJU|RO:97163220000111111111000");
inline const QByteArray kNbsSampleF2 = QByteArrayLiteral(
    "K:PR|V:01|C:1|R:845000000040484987|N:JP EPS BEOGRAD\r\nBALKANSKA 13|I:RSD3596,13|"
    "P:MRĐO MAČKATOVIĆ\r\nŽUPSKA 13\r\nBEOGRAD 6|SF:189|S:UPLATA PO RAČUNU ZA EL. ENERGIJU|"
    "RO:97163220000111111111000");
inline const QByteArray kInfostanSample =
    QByteArrayLiteral("K:PR|V:01|C:1|R:200220618010100048|N:JKP INFOSTAN TEHNOLOGIJE BEOGRAD|"
                      "I:RSD1287,60|SF:122|S:OBJEDINJENA NAPLATA|RO:11804071936013-26093-1");

} // namespace testsupport
