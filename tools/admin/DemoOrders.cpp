/*
 * Builds the text of one EXECUTE BLOCK statement that makes the server generate and insert the
 * sample orders in a loop. The C++ side never handles a single order: it turns the word lists into
 * SQL choices and joins fragments into the loop body. Each value is computed from the loop counter
 * i, with different multipliers so that the columns do not change in step. The fragments share the
 * block's variables bank, middle and body as scratch space, and the date d must be set before the
 * texts that use it.
 */
#include "DemoOrders.h"

#include <string_view>
#include <vector>

namespace admin {

namespace {

using List = std::vector<std::string_view>;

// The position in a list decides which orders get an entry, and the list's size is the divisor in
// pick. Adding, removing or reordering entries therefore changes the orders generated for the same
// numbers.
const List kFirstNames = {"Đorđe",    "Milica", "Nikola",  "Jelena", "Stevan", "Ana",   "Dušan",
                          "Ljiljana", "Željko", "Snežana", "Miloš",  "Tijana", "Goran", "Vesna",
                          "Bojan",    "Ivana",  "Čedomir", "Danica", "Zoran",  "Jovana"};
const List kSurnames = {
    "Petrović", "Jovanović", "Nikolić",   "Đorđević",   "Marković", "Stojanović", "Ilić",
    "Pavlović", "Živković",  "Kovačević", "Šarić",      "Popović",  "Lukić",      "Radovanović",
    "Tošić",    "Čolić",     "Vučković",  "Mihajlović", "Savić",    "Božić",      "Kostić"};
const List kFirms = {"Žitopromet d.o.o.",     "Elektrodistribucija Srbije",
                     "JKP Čistoća",           "Mlekara Šabac a.d.",
                     "Građevinar Niš d.o.o.", "JKP Vodovod i kanalizacija",
                     "Knjižara Đaković",      "Pekara Šumadija",
                     "Auto-servis Čačak",     "Štamparija Ćirić",
                     "Telekom Srbija a.d.",   "Apoteka Zdravlje",
                     "Poreska uprava",        "Računovodstvo Žarković",
                     "Kafana Dva jelena",     "Drvo-promet Užice"};
const List kStreets = {
    "Bulevar oslobođenja 12", "Kneza Miloša 7",      "Čika Ljubina 3", "Đure Đakovića 45",
    "Njegoševa 21",           "Šumadijska 8",        "Žička 14",       "Cara Dušana 101",
    "Vojvode Stepe 250",      "Ćirila i Metodija 2", "Karađorđeva 66"};
const List kTowns = {"Beograd",  "Novi Sad",  "Niš",       "Kragujevac", "Čačak",
                     "Šabac",    "Užice",     "Zrenjanin", "Požarevac",  "Subotica",
                     "Kruševac", "Smederevo", "Valjevo",   "Leskovac",   "Vršac"};
const List kPurposes = {"Račun za električnu energiju",
                        "Komunalne usluge",
                        "Porez na imovinu",
                        "Zakup poslovnog prostora",
                        "Otplata kredita",
                        "Članarina",
                        "Roba po fakturi",
                        "Pretplata na časopis",
                        "Školarina",
                        "Doprinos za zdravstvo",
                        "Usluge održavanja",
                        "Isplata zarade",
                        "Gorivo i mazivo",
                        "Taksa za tehnički pregled"};
const List kMonths = {"januar", "februar", "mart",      "april",   "maj",      "jun",
                      "jul",    "avgust",  "septembar", "oktobar", "novembar", "decembar"};
const List kPaymentCodes = {"221", "289", "253", "240", "222", "189", "121", "254", "290"};
// These pass through the bigint variable bank on the server, so a code here must have three digits
// and no leading zero, which would be lost.
const List kBanks = {"105", "115", "145", "155", "160", "165", "170", "190", "200", "205",
                     "220", "250", "265", "295", "325", "330", "340", "370", "375", "840"};

// Makes an SQL string literal. An apostrophe inside is doubled, so that a'b becomes 'a''b' and
// does not end the literal early.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

// One entry of `list`, chosen by `expr` (an integer expression of the loop counter).
std::string pick(const List& list, std::string_view expr) {
    // For the payment codes this gives decode(mod(:i * 19, 9), 0, '221', 1, '289', ...). The mod
    // keeps the index within the list, so one entry matches as long as the expression is not
    // negative. The list must not be empty, as that would divide by zero on the server.
    std::string out = "decode(mod(" + std::string(expr) + ", " + std::to_string(list.size()) + ")";
    for (std::size_t k = 0; k < list.size(); ++k)
        out += ", " + std::to_string(k) + ", " + quoted(list[k]);
    return out + ")";
}

// Statements that set `var` to an account "BBB-NNNNNNNNNNNNN-KK" whose control number
// follows ISO 7064 MOD 97-10 (the 18-digit number mod 97 is 1).
std::string accountInto(std::string_view var, std::string_view bankExpr,
                        std::string_view middleExpr) {
    // With bank 115 and middle 1234567 the number times 100 leaves 81 modulo 97, and 98 - 81 = 17,
    // giving 115-0000001234567-17. The result lies between 2 and 98, so lpad makes it two digits.
    // Middle must stay below 14 digits; the product then fits a bigint.
    return "bank = " + pick(kBanks, bankExpr) + "; middle = " + std::string(middleExpr) + "; " +
           std::string(var) +
           " = bank || '-' || lpad(middle, 13, '0') || '-' || "
           "lpad(98 - mod((bank * 10000000000000 + middle) * 100, 97), 2, '0');\n";
}

// Statements that set `var` to a model-97 reference: control number, then the body.
std::string referenceInto(std::string_view var, std::string_view bodyExpr) {
    // The body is not padded: 1000 * 100 leaves 90 modulo 97, so the control number is 08 and the
    // reference 081000.
    return "body = " + std::string(bodyExpr) + "; " + std::string(var) +
           " = lpad(98 - mod(body * 100, 97), 2, '0') || body;\n";
}

// An SQL expression that the server evaluates, not the characters themselves, so it is joined in
// with || and must not go through quoted().
const std::string kLineBreak = "ascii_char(13) || ascii_char(10)";

} // namespace

// The loop runs while i < n, with n = first + count, so the end is excluded: first 250 and count
// 250 give the orders 250 to 499.
std::string demoOrdersStatement(std::int64_t first, std::int64_t count) {
    std::string s =
        "execute block as\n"
        "declare i bigint = " +
        std::to_string(first) +
        ";\n"
        "declare n bigint = " +
        std::to_string(first + count) +
        ";\n"
        "declare bank bigint; declare middle bigint; declare body bigint; declare d date;\n"
        "declare payer varchar(50); declare payee varchar(50); declare purpose varchar(50);\n"
        "declare payerAccount varchar(25); declare payeeAccount varchar(25);\n"
        "declare payerModel varchar(3); declare payerRef varchar(25);\n"
        "declare payeeModel varchar(3); declare payeeRef varchar(25);\n"
        "declare place varchar(30); declare units bigint;\n"
        "begin\n"
        "while (i < n) do begin\n";
    // People and firms, every fourth with an address on a second line.
    s += "payer = left(iif(mod(i, 3) = 0, " + pick(kFirms, "i * 7") + ", " +
         pick(kFirstNames, "i") + " || ' ' || " + pick(kSurnames, "i * 3") +
         ") || iif(mod(i, 4) = 1, " + kLineBreak + " || " + pick(kStreets, "i * 5") +
         ", ''), 50);\n";
    // Order 2 gets firm 27 mod 16 = 11 and, as 2 mod 5 is 2, town 26 mod 15 = 11 on a second line:
    // "Apoteka Zdravlje", then "Smederevo". The left() keeps the text within varchar(50); a longer
    // one would make the statement fail.
    s += "payee = left(" + pick(kFirms, "i * 11 + 5") + " || iif(mod(i, 5) = 2, " + kLineBreak +
         " || " + pick(kTowns, "i * 13") + ", ''), 50);\n";
    // 1096 is the number of days in 2015, 2016 and 2017 together, so the dates stay within those
    // years. Order 1 falls 37 days after the start, on 2015-02-07.
    s += "d = dateadd(mod(i * 37, 1096) day to date '2015-01-01');\n";
    s += "purpose = left(" + pick(kPurposes, "i * 17") + " || iif(mod(i, 3) = 2, " + kLineBreak +
         " || 'za ' || " + pick(kMonths, "i") + " || ' ' || extract(year from d), ''), 50);\n";
    s += accountInto("payerAccount", "i * 3 + 1", "mod(i * 7919 + 1234567, 10000000000)");
    // Overwrites bank and middle from the payer's account, which is finished by then.
    s += accountInto("payeeAccount", "i * 7 + 4", "mod(i * 104729 + 7654321, 1000000000000)");
    // The variables keep their values from one pass to the next. Without this reset, an order with
    // no reference would carry over the one before it.
    s += "payerModel = ' '; payerRef = ' '; payeeModel = ' '; payeeRef = ' ';\n";
    // The begin and end are needed because referenceInto returns two statements; a bare if would
    // guard only the first.
    s += "if (mod(i, 7) = 0) then begin payerModel = '97'; " +
         referenceInto("payerRef", "mod(i * 48271 + 1000, 1000000000000)") + "end\n";
    s += "if (mod(i, 3) = 0) then begin payeeModel = '97'; " +
         referenceInto("payeeRef", "mod(i * 69621 + 31, 100000000000000)") + "end\n";
    // This else belongs to the if just above, so nothing may come between them. Order 1 gets
    // "1001/2015"; orders with i mod 3 = 2 keep the blank reference.
    s += "else if (mod(i, 3) = 1) then payeeRef = (1000 + mod(i, 9000)) || '/' || extract(year "
         "from d);\n";
    // Amounts of every size, whole hundredths, up to twenty million.
    s += "units = decode(mod(i, 5), 0, 100 + mod(i * 7919, 500000), 1, mod(i * 104729, 10000000), "
         "2, 5000 + mod(i * 1299709, 100000000), 3, mod(i * 15485863, 2000000000), "
         "(1 + mod(i, 50)) * 100000);\n";
    // Uses the same town expression as the payee's second line, so the two agree wherever that
    // line is present.
    s += "place = " + pick(kTowns, "i * 13") +
         " || ', ' || lpad(extract(day from d), 2, '0') || '.' || lpad(extract(month from d), 2, "
         "'0') || '.' || extract(year from d);\n";
    // Inside the insert the block's variables need a colon, hence ":i * 19" for pick here and
    // plain "i" above. The integer division puts 250 orders under each rbr: order 499 gets rbr 2
    // and sifkom 250, order 500 gets rbr 3 and sifkom 1. Units are hundredths, so 104729 becomes
    // 1047.29.
    s += "insert into virman (rbr, sifkom, pl_opis, pl_tr, pl_pnb11, pl_pnb12, sifpl, valuta, "
         "iznos, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sv_opis, mestodat, datum) values ("
         "1 + :i / 250, 1 + mod(:i, 250), :payer, :payerAccount, :payerModel, :payerRef, " +
         pick(kPaymentCodes, ":i * 19") +
         ", 'RSD', :units * 0.01, :payee, :payeeAccount, :payeeModel, :payeeRef, :purpose, "
         ":place, :d);\n";
    // The counter has to advance or the loop would not end. The first end closes the loop, the
    // second the block.
    s += "i = i + 1;\nend\nend";
    return s;
}

} // namespace admin
