// Proves a Firebird for Windows folder works embedded: loads its fbclient.dll by full path
// (as the program does), creates a database, stores Serbian Latin and Cyrillic text in a
// UTF8 column (ICU) and Latin in a WIN1250 one (intl/fbintl.dll), and reads both back with
// UPPER. Built and run under Wine by scripts/windows-toolchain.sh.
//   embedded-check.exe FBCLIENT_DLL DATABASE
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace Firebird;

// Đorđe Čolić Šabac Уплате, and in capitals.
const std::string kText = "\xC4\x90or\xC4\x91"
                          "e \xC4\x8Col"
                          "i\xC4\x87 \xC5\xA0"
                          "abac \xD0\xA3\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82\xD0\xB5";
// The literal is split because a hex escape swallows every hex digit after it: "\x90" followed
// directly by "E" would be read as the single escape \x90E.
const std::string kUpper = "\xC4\x90OR\xC4\x90"
                           "E \xC4\x8COL"
                           "I\xC4\x86 \xC5\xA0"
                           "ABAC \xD0\xA3\xD0\x9F\xD0\x9B\xD0\x90\xD0\xA2\xD0\x95";
// The Latin words alone: Windows-1250 has no Cyrillic.
const std::string kLatinUpper = kUpper.substr(0, kUpper.find(" \xD0"));

// Asks for the size first, then converts. The length -1 makes both calls include the closing zero,
// so "ab" gives a string of size 3 whose last element is that zero; the caller passes c_str(),
// which ends there anyway.
std::wstring wide(const char* text) {
    std::wstring out(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), static_cast<int>(out.size()));
    return out;
}

// Reads the VARCHAR columns of the statement's one row.
std::vector<std::string> row(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra,
                             const std::string& sql) {
    // Length 0 means the SQL text is zero-terminated, and 3 is the SQL dialect. Without output
    // metadata the engine chooses the row layout, which is why the offsets are read from the
    // cursor below.
    IResultSet* rs =
        att->openCursor(&st, tra, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr, 0);
    IMessageMetadata* meta = rs->getMetadata(&st);
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    std::vector<std::string> values;
    // A single fetch: with no row the vector stays empty, and the caller counts each missing value
    // as a difference.
    if (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
        for (unsigned i = 0; i < meta->getCount(&st); ++i) {
            // A VARCHAR lies in the row buffer as a two-byte length followed by its bytes,
            // unterminated. The length is copied out with memcpy, so the field's alignment does
            // not matter.
            const unsigned char* field = buffer.data() + meta->getOffset(&st, i);
            unsigned short length = 0;
            std::memcpy(&length, field, sizeof length);
            values.emplace_back(reinterpret_cast<const char*>(field) + 2, length);
        }
    }
    meta->release();
    rs->close(&st);
    return values;
}

} // namespace

// Exit status 2 means wrong arguments, 1 a library that did not load, a database error or a
// differing text, and 0 that all three texts matched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: embedded-check FBCLIENT_DLL DATABASE\n");
        return 2;
    }
    // Only the library's own folder and the system: the folder holds everything it needs.
    HMODULE lib = LoadLibraryExW(wide(argv[1]).c_str(), nullptr,
                                 LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (lib == nullptr) {
        std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    using GetMaster = IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(
        reinterpret_cast<void*>(GetProcAddress(lib, "fb_get_master_interface")));
    if (getMaster == nullptr) {
        std::fprintf(stderr, "fbclient.dll exports no fb_get_master_interface\n");
        return 1;
    }
    IMaster* master = getMaster();
    // This wrapper turns an error from any call it is passed to into an FbException, so the steps
    // below need no checks of their own.
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;
    int failures = 0;
    try {
        IXpbBuilder* dpb =
            master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        // Leaves the embedded engine as the only provider, so a Firebird server running on the
        // machine cannot answer in its place.
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        att = master->getDispatcher()->createDatabase(&st, argv[2], dpb->getBufferLength(&st),
                                                      dpb->getBuffer(&st));
        // The parameter buffer belongs to the builder, so it is disposed of only after
        // createDatabase has read it.
        dpb->dispose();
        tra = att->startTransaction(&st, 0, nullptr);
        att->execute(&st, tra, 0,
                     "create table t (s varchar(100) character set utf8,"
                     " w varchar(100) character set win1250)",
                     3, nullptr, nullptr, nullptr, nullptr);
        // The new table can be used only once its creation is committed; the retaining form keeps
        // the same transaction open for the insert and the select.
        tra->commitRetaining(&st);
        // Cuts before the first space followed by 0xD0, the lead byte of the first Cyrillic
        // letter, leaving the three Latin words. Cyrillic could not be converted to the WIN1250
        // column.
        const std::string latin = kText.substr(0, kText.find(" \xD0"));
        att->execute(&st, tra, 0,
                     ("insert into t values ('" + kText + "', '" + latin + "')").c_str(), 3,
                     nullptr, nullptr, nullptr, nullptr);
        const std::vector<std::string> got =
            row(st, att, tra, "select s, upper(s), upper(w) from t");
        // The WIN1250 result is also compared as UTF-8, because the connection's character set is
        // UTF8 and the engine converts what it sends.
        const std::vector<std::string> want = {kText, kUpper, kLatinUpper};
        const char* names[] = {"utf8", "upper(utf8)", "upper(win1250)"};
        for (std::size_t i = 0; i < want.size(); ++i) {
            const bool same = i < got.size() && got[i] == want[i];
            std::printf("%-15s %s\n", names[i], same ? "same" : "DIFFERENT");
            failures += same ? 0 : 1;
        }
        tra->commit(&st);
        tra = nullptr;
        // Removes the database file, so a completed check can be repeated with the same path.
        att->dropDatabase(&st);
        att = nullptr;
    } catch (const FbException& e) {
        char text[1024];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "Firebird: %s\n", text);
        failures += 1;
    }
    if (failures == 0) {
        std::printf("embedded Firebird: UTF8 and WIN1250 upper-cased right\n");
    }
    return failures == 0 ? 0 : 1;
}
