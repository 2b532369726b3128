#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The few pieces of SQLite the file store holds: a connection and statements that close
// themselves, a cached statement borrowed for one call, and setup statements run for their rows.
namespace platform::sqlite {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// Borrows a cached statement and hands it back clean, whichever way the call leaves.
class Use {
public:
    explicit Use(const Stmt& stmt) : stmt_(stmt.get()) {}
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // An empty view may carry no pointer, and a null pointer would bind NULL instead of "".
    int text(int slot, std::string_view value) const {
        return sqlite3_bind_text64(stmt_, slot, value.data() ? value.data() : "", value.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    }

private:
    sqlite3_stmt* stmt_;
};

// The column's text as SQLite holds it; empty for NULL.
std::string_view columnText(sqlite3_stmt* stmt, int col);

using Rows = std::vector<std::vector<std::string>>;

// Runs one setup statement, gathering its rows as text when `rows` is given. Returns an SQLite
// result code.
int collect(sqlite3* db, const char* sql, Rows* rows);

std::string firstCell(const Rows& rows);

}  // namespace platform::sqlite
