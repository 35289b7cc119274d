#include "Commands.h"

#include <array>

namespace admin {

namespace {

// The arrays take their length from their entries, so adding an Option needs no count. They must
// stay constexpr at namespace scope: the table's rows keep only a span to them. FOLDER and the
// --host form are alternatives, as the usage line of init shows with its bar.
constexpr std::array kInitOptions{
    Option{"FOLDER", "folder koji se priprema (podrazumevano tekući); pravi se ako ne postoji, "
                     "a ne sme već imati talupex.fdb"},
    Option{"--host HOST[/PORT]", "Firebird server na kome se pravi baza (port podrazumevano "
                                 "3050); korisnik i lozinka iz connection.ini u tekućem folderu, "
                                 "inače se pitaju na standardnom ulazu (lozinka bez prikaza)"},
    Option{"--database PUTANJA", "putanja baze na serveru ili njen alias iz databases.conf"},
};

// The upper limit is written out here as text and enforced by parseCount through kMaxOrders in
// DemoCommand.cpp; the two have to change together.
constexpr std::array kDemoOptions{
    Option{"N", "koliko naloga se dodaje, od 1 do 100000000"},
};

// print-file and report select the orders as the window's filter edits do.
constexpr std::array kFilterOptions{
    Option{"--payer TEKST", "samo nalozi čiji nalogodavac sadrži TEKST, kao u polju filtera "
                            "u prozoru; * znači svi, kao i bez opcije"},
    Option{"--purpose TEKST", "samo nalozi čija svrha plaćanja sadrži TEKST"},
    Option{"--payee TEKST", "samo nalozi čiji primalac sadrži TEKST"},
    Option{"--from OD", "šifra komitenta od (podrazumevano 0)"},
    Option{"--to DO", "šifra komitenta do (podrazumevano 999)"},
};

// The last entry sums up the five filter options and points to print-file instead of repeating
// them, so their full description lives only in kFilterOptions. The same shortcut is used for
// export. A new filter option therefore has to be added to both summary entries and to the usage
// strings, which spell each one out.
constexpr std::array kReportOptions{
    Option{"ŠABLON", "šablon .lrf, npr. vir03.lrf iz tekućeg foldera"},
    Option{"IZLAZ.pdf", "PDF koji se upisuje; postojeći ostaje ceo ako upis ne uspe"},
    Option{"--payer, --purpose, --payee, --from, --to", "kao kod print-file"},
};

// There are no filter options here, since render works without a database. The order of the --data
// options carries meaning: the first one given is the report's main data set.
constexpr std::array kRenderOptions{
    Option{"ŠABLON", "bilo koji šablon .lrf"},
    Option{"IZLAZ.pdf", "PDF koji se upisuje; postojeći ostaje ceo ako upis ne uspe"},
    Option{"--data NAZIV=DATOTEKA.csv",
           "skup podataka NAZIV iz CSV datoteke (UTF-8, prvi red su nazivi kolona); prvi "
           "--data je glavni skup izveštaja"},
    Option{"--var NAZIV=VREDNOST", "vrednost promenljive NAZIV"},
};

constexpr std::array kExportOptions{
    Option{"FORMAT", "halcom (Multi E-bank, Windows-1250), asseco (pmtorderrq XML), rol "
                     "(Raiffeisen XML, UTF-16) ili csv (sve kolone tabele VIRMAN)"},
    Option{"IZLAZ", "datoteka koja se upisuje; ako je i jedan nalog odbijen, ne upisuje se "
                    "ništa, a postojeća ostaje cela"},
    Option{"--payer-account RAČUN", "samo nalozi sa tog računa platioca; bez opcije svi "
                                    "nalozi liste moraju biti sa istog računa"},
    Option{"--encoding utf-8|utf-16le", "samo asseco: UTF-8 sa XML deklaracijom "
                                        "(podrazumevano) ili UTF-16 LE bez nje, za banke "
                                        "čije su datoteke takve"},
    Option{"--currency-label DIN|RSD", "samo asseco: oznaka valute (podrazumevano DIN)"},
    Option{"--za-tabelu", "samo csv: za tabelu podešenu za Srbiju (UTF-8 sa oznakom BOM, "
                          "tačka-zarez između polja, decimalni zarez, datumi dd.mm.gggg); "
                          "bez opcije zapis koji import vraća tačno"},
    Option{"--payer, --purpose, --payee, --from, --to", "kao kod print-file"},
};

constexpr std::array kImportOptions{
    Option{"DATOTEKA.csv", "CSV koji piše export csv, ili bilo koji CSV čiji prvi red imenuje "
                           "neke kolone tabele VIRMAN (ostale dobijaju podrazumevane "
                           "vrednosti, ID je uvek nov); polja razdvaja zarez ili tačka-zarez "
                           "(kako ih razdvaja prvi red), iznos može imati decimalni zarez "
                           "(4.512,37)"},
    Option{"--encoding utf-8|windows-1250",
           "kodni raspored datoteke; bez opcije UTF-8 ako datoteka to jeste (ili počinje "
           "oznakom BOM), inače Windows-1250"},
};

// One entry covers an argument that may be repeated; the dots mark that. The size and page limits
// are plain words here, so they have to follow the code that applies them.
constexpr std::array kImportQrOptions{
    Option{"DATOTEKA...", "slika (PNG, JPEG) ili PDF računa, najviše 64 MB; čitaju se svi QR "
                          "kodovi sa svih strana (PDF najviše 100 strana)"},
};

} // namespace

std::span<const Command> commands() {
    // A new command: its own file with a run function declared in Commands.h, one row here.
    static constexpr std::array table{
        Command{"init", "[FOLDER] | --host HOST[/PORT] --database PUTANJA",
                "priprema radni folder: talupex.fdb sa šemom, klijentska biblioteka, šabloni; "
                "sa --host pravi bazu sa šemom na serveru",
                runInit, kInitOptions},
        Command{"upgrade", "",
                "dodaje bazi radnog foldera ono što su starije verzije programa izostavljale "
                "(indeks za redosled liste); ponovljen ne menja ništa",
                runUpgrade},
        Command{"demo", "N", "dodaje N primera naloga u bazu radnog foldera", runDemo,
                kDemoOptions},
        Command{"print-file",
                "[--payer TEKST] [--purpose TEKST] [--payee TEKST] [--from OD] [--to DO]",
                "upisuje virman.txt za listu naloga (po želji filtriranu)", runPrintFile,
                kFilterOptions},
        Command{"report",
                "ŠABLON IZLAZ.pdf [--payer TEKST] [--purpose TEKST] [--payee TEKST] [--from OD] "
                "[--to DO]",
                "štampa listu naloga (po želji filtriranu) kroz šablon u PDF", runReport,
                kReportOptions},
        Command{"render",
                "ŠABLON IZLAZ.pdf [--data NAZIV=DATOTEKA.csv]... [--var NAZIV=VREDNOST]...",
                "štampa bilo koji šablon u PDF bez baze: podaci iz CSV datoteka (prva je "
                "glavna), promenljive zadate ovde; navodi sve što se ne štampa",
                runRender, kRenderOptions},
        Command{"check", "[--payer TEKST] [--purpose TEKST] [--payee TEKST] [--from OD] [--to DO]",
                "navodi naloge koji bi se odštampali pogrešno, koje bi banka odbila ili koji "
                "ne bi imali NBS IPS QR kod, i zašto",
                runCheck, kFilterOptions},
        Command{"codes", "",
                "navodi osnove šifara plaćanja (grupa, naziv, od kada važe); šifra je oblik "
                "plaćanja (1 gotovinski, 2 bezgotovinski, 3 obračunski) i osnov",
                runCodes},
        Command{"export",
                "FORMAT IZLAZ [--payer-account RAČUN] [--encoding utf-8|utf-16le] "
                "[--currency-label DIN|RSD] [--za-tabelu] [--payer TEKST] [--purpose TEKST] "
                "[--payee TEKST] "
                "[--from OD] [--to DO]",
                "izvozi listu naloga (po želji filtriranu) u datoteku za e-bankarstvo ili u "
                "CSV; odbijene naloge navodi po ID-u, koloni i razlogu",
                runExport, kExportOptions},
        Command{"import", "DATOTEKA.csv [--encoding utf-8|windows-1250]",
                "uvozi naloge iz CSV datoteke, sve ili nijedan; loše redove navodi po broju "
                "reda, koloni i razlogu",
                runImport, kImportOptions},
        Command{"import-qr", "DATOTEKA...",
                "pravi nov nalog iz svakog NBS IPS QR koda za uplatu (K:PR) sa slika i PDF-ova "
                "računa; navodi odbijene kodove i zašto (izlazni kod 1), a ispravne ipak upisuje",
                runImportQr, kImportQrOptions},
    };
    return table;
}

} // namespace admin
