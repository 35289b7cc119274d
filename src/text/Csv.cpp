/*
 * Splits CSV text into records, picks the separator of a text and quotes single fields for
 * writing. One cursor moves through the text once: a record is read field by field, its line end
 * is consumed, and it goes to the handler before the next one is read, so records ahead of an
 * error have already been delivered. The line and row counters move with the cursor and give
 * records and errors their place.
 */
#include "text/Csv.h"

namespace text {
namespace {

class CsvReader {
public:
    CsvReader(std::string_view text, const CsvLimits& limits) : m_text(text), m_limits(limits) {}

    void read(const CsvRecordHandler& take) {
        std::vector<std::string> fields;
        // A line end after the last record leaves the cursor at the end of the text, so no empty
        // record follows it.
        while (m_i < m_text.size()) {
            const CsvPlace place{m_line, m_row};
            fields.clear();
            for (;;) {
                fields.push_back(field());
                if (fields.size() > m_limits.maxColumns)
                    throw CsvError(place.line, place.row,
                                   "red ima više od " + std::to_string(m_limits.maxColumns) +
                                       " polja");
                if (at(m_limits.separator))
                    ++m_i;
                else
                    break;
            }
            endRecord();
            ++m_row;
            // A blank line reads as one empty field, and so does a line with just a pair of
            // quotes. The row is already counted, so later records keep their spreadsheet rows.
            if (!(fields.size() == 1 && fields[0].empty()))
                take(fields, place);
        }
    }

private:
    bool at(char c) const { return m_i < m_text.size() && m_text[m_i] == c; }
    // A CR ends a record only before an LF; alone it belongs to the field.
    bool atRecordEnd() const {
        return m_i >= m_text.size() || at('\n') ||
               (at('\r') && m_i + 1 < m_text.size() && m_text[m_i + 1] == '\n');
    }
    void endRecord() {
        if (at('\r'))
            ++m_i;
        if (at('\n')) {
            ++m_i;
            ++m_line;
        }
    }
    // Counts the characters of a field as its bytes go by: every byte but a UTF-8
    // continuation byte starts one.
    void count(char c, std::size_t& chars, std::int64_t line) const {
        if ((static_cast<unsigned char>(c) & 0xC0U) == 0x80U)
            return;
        if (++chars > m_limits.maxFieldChars)
            throw CsvError(line, m_row,
                           "polje je duže od " + std::to_string(m_limits.maxFieldChars) +
                               " znakova");
    }

    // A quote opens a quoted field only as its first character; in ab"c it is plain text. The
    // cursor stops on the separator or line end, which read() consumes.
    std::string field() {
        std::size_t chars = 0;
        if (!at('"')) {
            const std::size_t from = m_i;
            while (!atRecordEnd() && !at(m_limits.separator))
                count(m_text[m_i++], chars, m_line);
            return std::string(m_text.substr(from, m_i - from));
        }
        // Errors about length or a missing closing quote name this line, not the one the scan has
        // reached by then.
        const std::int64_t opened = m_line;
        std::string out;
        ++m_i;
        for (;;) {
            if (m_i >= m_text.size())
                throw CsvError(opened, m_row, "navodnik nije zatvoren");
            const char c = m_text[m_i++];
            if (c == '"') {
                if (!at('"'))
                    break;
                ++m_i; // a doubled quote stands for one
            } else if (c == '\n') {
                ++m_line;
            }
            count(c, chars, opened);
            out.push_back(c);
        }
        if (!at(m_limits.separator) && !atRecordEnd())
            throw CsvError(m_line, m_row,
                           m_limits.separator == ';'
                               ? "posle zatvorenog navodnika očekuje se tačka-zarez"
                               : "posle zatvorenog navodnika očekuje se zarez");
        return out;
    }

    std::string_view m_text;
    const CsvLimits& m_limits;
    std::size_t m_i = 0;
    std::int64_t m_line = 1;
    std::int64_t m_row = 1;
};

} // namespace

void readCsvRecords(std::string_view text, const CsvLimits& limits, const CsvRecordHandler& take) {
    CsvReader(text, limits).read(take);
}

char csvSeparatorOf(std::string_view text) {
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    bool quoted = false;
    // A doubled quote flips the state twice and so changes nothing. A header like "a;b",c counts
    // one comma and no semicolon.
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

std::string csvField(std::string_view text, char separator) {
    if (text.find_first_of("\"\r\n") == std::string_view::npos &&
        text.find(separator) == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace text
