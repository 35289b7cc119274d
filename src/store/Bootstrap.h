#pragma once
// Creates the orders table, its generator and its trigger where the database lacks them.

#include <functional>
#include <string>
#include <string_view>

namespace db {
class Connection;
}

namespace store {

// The name as an SQL string literal: single quotes around it, inner quotes doubled.
std::string sqlLiteral(std::string_view name);

// One existence check: the fixed beginning, the quoted name, then " ;".
std::string existenceCheck(std::string_view fixedBeginning, std::string_view name);

inline constexpr std::string_view kTableCheck =
    "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ";
inline constexpr std::string_view kGeneratorCheck =
    "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME=";
inline constexpr std::string_view kTriggerCheck =
    "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME=";

inline constexpr std::string_view kTableCreatedMessage =
    "KREIRANA JE TABELA VIRMAN - MORATE PONOVO DA POKRENETE PROGRAM DA BI SE TABELA POSTALA "
    "DOSTUPNA.";
inline constexpr std::string_view kGeneratorCreatedMessage =
    "GENERISANJE VIRMAN GENERATORA - KRAJ !!!";
inline constexpr std::string_view kTriggerCreatedMessage = "GENERISANJE VIRMAN TRIGERA - KRAJ !!!";

struct BootstrapActions {
    std::function<void(std::string_view)> showMessage; // a modal message with OK
    std::function<void()> requestTermination;          // takes effect after the click
};

// Checks for each object on the attached connection and creates the missing ones, in the
// order table, generator, trigger, announcing each. Errors stop it where they happen;
// what was created before stays (each statement is committed at once).
void bootstrapSchema(db::Connection& connection, const BootstrapActions& actions);

} // namespace store
