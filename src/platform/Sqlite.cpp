/*
 * Runs SQL statements and turns their columns into text, stepping a statement to its end whether
 * or not the rows are wanted.
 */
#include "platform/Sqlite.h"

namespace platform::sqlite {

std::string_view columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    if (!text) return {};
    // The byte count is asked for after the text, as SQLite needs, and keeps text with zero bytes
    // inside whole.
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))};
}

int collect(sqlite3* db, const char* sql, Rows* rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // Finalizes on every way out.
    const Stmt stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (!rows) continue;
        auto& row = rows->emplace_back();
        for (int col = 0; col < sqlite3_column_count(raw); ++col) {
            row.emplace_back(columnText(raw, col));
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string firstCell(const Rows& rows) {
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

}  // namespace platform::sqlite
