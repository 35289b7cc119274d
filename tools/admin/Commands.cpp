#include "Commands.h"

#include <array>

namespace admin {

std::span<const Command> commands() {
    // A new command: its own file with a run function declared in Commands.h, one row here.
    static constexpr std::array table{
        Command{"init", "[FOLDER] | --host HOST[/PORT] --database PUTANJA",
                "priprema radni folder: talupex.fdb sa šemom, klijentska biblioteka, šabloni; "
                "sa --host pravi bazu sa šemom na serveru",
                runInit},
        Command{"upgrade", "",
                "dodaje bazi radnog foldera ono što su starije verzije programa izostavljale "
                "(indeks za redosled liste)",
                runUpgrade},
        Command{"demo", "N", "dodaje N primera naloga u bazu radnog foldera", runDemo},
        Command{"print-file",
                "[--payer TEKST] [--purpose TEKST] [--payee TEKST] [--from OD] [--to DO]",
                "upisuje virman.txt za listu naloga (po želji filtriranu)", runPrintFile},
        Command{"report",
                "ŠABLON IZLAZ.pdf [--payer TEKST] [--purpose TEKST] [--payee TEKST] [--from OD] "
                "[--to DO]",
                "štampa listu naloga (po želji filtriranu) kroz šablon u PDF", runReport},
        Command{"check", "[--payer TEKST] [--purpose TEKST] [--payee TEKST] [--from OD] [--to DO]",
                "navodi naloge koji bi se odštampali pogrešno ili bez NBS IPS QR koda, i zašto",
                runCheck},
    };
    return table;
}

} // namespace admin
