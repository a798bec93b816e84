#pragma once

#include "tds/column_type.h"

#include <vector>

namespace smsbot::tds {

// Every table's columns with the types that a SQL Server schema script declares.
class catalogue {
public:
    struct column {
        QString name;
        column_type type;
    };
    struct table {
        QString name;
        std::vector<column> columns;
    };

    // Reads the CREATE TABLE statements of a script; other statements are passed over.
    static catalogue from_script(const QString& script);

    std::optional<column_type> find(const QString& table, const QString& column) const;
    // Declares a column anew, as a site's own schema may have it.
    void set(const QString& table, const QString& column, const column_type& type);
    const std::vector<table>& tables() const { return tables_; }

private:
    std::vector<table> tables_;
};

} // namespace smsbot::tds
