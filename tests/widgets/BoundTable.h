#pragma once
// A small generic table in a real embedded database, a query over it and a data source.

#include "TempDatabase.h"
#include "db/Query.h"
#include "text/Formats.h"
#include "widgets/DataSource.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace widgetstest {

class BoundTable : public ::testing::Test {
protected:
    // Rows: id 1..rows, name "Name <id>", amount id * 1000.5, due 2020-01-<id % 28 + 1>,
    // note with a CR LF line break.
    void createTable(int rows) {
        m_folder = std::make_unique<testsupport::TempWorkingFolder>(testsupport::Schema::None);
        m_folder->execute("create table items (id integer not null primary key, "
                          "name varchar(40) default '' not null, amount numeric(18,2), "
                          "due date, note varchar(200))");
        m_folder->execute(
            "execute block as declare i integer = 1; begin while (i <= " + std::to_string(rows) +
            ") do begin insert into items values (:i, 'Name ' || :i, :i * 1000.5, "
            "dateadd(mod(:i, 28) day to date '2020-01-01'), 'line one' || ascii_char(13) || "
            "ascii_char(10) || 'line two'); i = i + 1; end end");
        m_connection = m_folder->connect();
        m_query = std::make_unique<db::Query>(*m_connection);
        m_query->setSql("select * from items order by id");
        m_source = std::make_unique<widgets::DataSource>(m_query.get());
        m_source->setErrorHandler(
            [this](const std::exception& e) { errors.emplace_back(e.what()); });
    }

    void SetUp() override { text::useProgramFormats(); }

    void TearDown() override {
        // Controls go before the data source, the data source before the query.
        m_source.reset();
        m_query.reset();
        m_connection.reset();
    }

    std::string stored(const std::string& column, int id) const {
        return m_folder->scalar("select " + column +
                                " from items where id = " + std::to_string(id));
    }

    db::Query& query() { return *m_query; }
    widgets::DataSource& source() { return *m_source; }

    std::vector<std::string> errors;

private:
    std::unique_ptr<testsupport::TempWorkingFolder> m_folder;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<widgets::DataSource> m_source;
};

} // namespace widgetstest
