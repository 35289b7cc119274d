/*
 * Checks that a file is read whole when its size equals the limit, and that anything else is
 * refused with an exact message. Each test works in its own scratch folder, which goes away at the
 * end. Refusals pass through one helper that turns the thrown error into its text, so they are
 * compared as plain strings.
 */
#include "platform/InputFile.h"

#include "ScratchFolder.h"
#include "platform/Errors.h"
#include "platform/InputFileDevice.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using testsupport::ScratchFolder;

namespace {

// Binary mode keeps "\r\n" and the zero byte as given; the temporary stream closes at the end of
// the statement, so the bytes are written before anyone reads.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(testsupport::utf8Path(path), std::ios::binary) << bytes;
}

// The message of the IoError that `read` throws, or a failure when it throws none.
template <class Read> std::string refusal(Read read) {
    try {
        read();
    } catch (const platform::IoError& e) {
        return e.what();
    }
    // This does not stop the test: the empty string returned next fails the caller's comparison
    // too.
    ADD_FAILURE() << "nothing was refused";
    return {};
}

} // namespace

// The three ways in (text, Qt's bytes, Qt's device) give the same bytes, up to the limit
// and not one byte past it.
TEST(InputFile, ReadsARegularFileWholeUpToItsLimit) {
    ScratchFolder folder;
    const std::string path = folder.file("Računi.csv");
    // The limit counts bytes: 9 for the first line (Š takes two), 3145728 for the x's, 1 for the
    // zero and 4 for "kraj", 3145742 in all.
    const std::string bytes =
        "Šabac;\r\n" + std::string(3 << 20, 'x') + std::string(1, '\0') + "kraj";
    writeFile(path, bytes);
    const QString qPath = QString::fromStdString(path);

    EXPECT_EQ(platform::readInputFile(path, bytes.size(), "velika"), bytes);
    EXPECT_EQ(
        platform::readInputFile(qPath, static_cast<qint64>(bytes.size()), QStringLiteral("velika")),
        QByteArray::fromStdString(bytes));
    platform::InputFileDevice device(qPath);
    EXPECT_EQ(device.readAll(), QByteArray::fromStdString(bytes));

    EXPECT_EQ(refusal([&] { platform::readInputFile(path, bytes.size() - 1, "velika je"); }),
              "velika je");
    EXPECT_EQ(refusal([&] {
                  platform::readInputFile(qPath, static_cast<qint64>(bytes.size() - 1),
                                          QStringLiteral("velika je"));
              }),
              "velika je");
}

TEST(InputFile, RefusesWhatIsNoRegularFileNamingIt) {
    ScratchFolder folder;
    const std::string missing = folder.file("nema.csv");
    const std::string inner = folder.file("folder.csv");
    // The folder exists and is named like a file, so only its kind can get it refused.
    std::filesystem::create_directory(testsupport::utf8Path(inner));
    EXPECT_EQ(refusal([&] { platform::InputFile file(missing); }),
              missing + " se ne može otvoriti: ne postoji");
    EXPECT_EQ(refusal([&] { platform::InputFile file(inner); }), inner + " nije obična datoteka");
    EXPECT_EQ(refusal([&] { platform::InputFileDevice file(QString::fromStdString(inner)); }),
              inner + " nije obična datoteka");
}
