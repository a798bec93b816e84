#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace smsbot {

// The widths of the text columns, as the database's catalogue gives them, and the values that a statement
// writes into them, cut to fit. A value too wide for its column would make the statement fail, and a history
// row that cannot be written after its message went out has the message sent again.
class column_widths {
public:
    struct width {
        qsizetype count = 0;
        // VARCHAR and CHAR count bytes of their code page; the others count UTF-16 units.
        bool in_bytes = false;
    };

    // data_type as the catalogue names it, such as "nvarchar"; a width below 1 (MAX) is no limit.
    void learn(const QString& table, const QString& column, const QString& data_type, qsizetype count);

    // Nothing when the column is no text of a limited width, or is not known.
    std::optional<width> of(const QString& table, const QString& column) const;

    // The longest beginning of the text that fits. Never splits a character.
    static QString cut(const QString& text, const width& limit);

private:
    QHash<QString, width> widths_;
};

} // namespace smsbot
