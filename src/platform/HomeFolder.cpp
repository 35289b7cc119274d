#include "platform/HomeFolder.h"

#include "platform/Errors.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string shown(const fs::path& p) {
    const std::u8string text = p.u8string();
    return pathForMessage(std::string(text.begin(), text.end()));
}

} // namespace

void enterHomeWorkingFolder() {
    const fs::path home = detail::homeFolder();
    if (home.empty())
        throw IoError("Nije poznat kućni folder, pa se ne zna gde je radni folder TALUPEX.");
    const fs::path folder = home / "TALUPEX";
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(folder, ec);
    if (fs::is_symlink(link) && !fs::exists(fs::status(folder, ec)))
        throw IoError("Radni folder " + shown(folder) +
                      " je veza koja ne vodi ni do čega. Uklonite je ili je usmerite na folder.");
    if (fs::exists(link) && !fs::is_directory(fs::status(folder, ec)))
        throw IoError("Na mestu radnog foldera " + shown(folder) +
                      " stoji datoteka. Premestite je pa pokrenite program ponovo.");
    fs::create_directories(folder, ec);
    if (ec)
        throw IoError("Radni folder " + shown(folder) +
                      " ne može da se napravi: " + errorCodeText(ec));
    fs::current_path(folder, ec);
    if (ec)
        throw IoError("U radni folder " + shown(folder) +
                      " ne može da se uđe: " + errorCodeText(ec));
}

} // namespace platform
