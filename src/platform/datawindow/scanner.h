#pragma once

#include <QString>

#include <optional>

namespace smsbot {

// Why a Modify text or an expression was refused. It never leaves the layer: Modify answers the text.
struct dw_refusal {
    QString text;
};

// The text in quotes, as a Modify text or an expression takes it, whatever characters it holds.
QString dw_quoted(QStringView text);

// Reads the words, symbols and strings of Modify texts and expressions. White space between them is skipped.
class scanner {
public:
    struct string {
        QString text;
        // Where the first TAB that is not escaped stands in the text, or -1.
        qsizetype tab = -1;
    };

    explicit scanner(QStringView text) : text_(text) {}

    bool at_end();
    bool take(QStringView symbol);
    void expect(QStringView symbol);
    bool take_keyword(QStringView keyword);
    // A name, a dotted path or a number.
    QString word();
    // In single or double quotes. A "~" makes the next character an ordinary one.
    std::optional<string> take_string();

    [[noreturn]] void refuse(const QString& reason) const;

private:
    QStringView rest();
    QStringView next_word();

    QStringView text_;
    qsizetype position_ = 0;
};

} // namespace smsbot
