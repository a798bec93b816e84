#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace smsbot {

// The boxes of the gateway account, as both the gateway dialog and the main window show them.
class gateway_form : public QGroupBox {
    Q_OBJECT

public:
    explicit gateway_form(QWidget* parent = nullptr);

    QComboBox* const ddlb_supplier;
    QLineEdit* const sle_addr;
    QLineEdit* const sle_33e9id;
    QLineEdit* const sle_user;
    QLineEdit* const sle_pass;
    QLineEdit* const sle_mess_name;
    // Under the signature box, saying how the signature is used.
    QLabel* signature_note = nullptr;

    // Of the column of captions, for whoever lines up with it.
    int caption_width() const;

    // The first box of the account that no request can do without and that is blank; null when none is.
    QLineEdit* missing_box() const;

    void load();
    // Answers the names of the boxes whose values could not be stored.
    // Inside the caller's write_scope: the name of the box whose value the database did not take, after
    // which nothing more is written; empty when all were.
    [[nodiscard]] QString store() const;

    // Puts the supplier's standard address into the address box, and shows the boxes that it needs. A
    // supplier whose host is not set leaves the box as it is; a name outside the list empties it.
    void apply_supplier(const QString& name);

signals:
    // By the operator, or by load() before the stored address replaces the standard one.
    void supplier_chosen(const QString& name);

private:
    struct stored_box {
        const char* parameter;
        QLineEdit* box;
    };

    std::vector<stored_box> stored_boxes() const;
    QLayout* account_row();

    QLabel* st_33e9id_ = nullptr;
    QLabel* st_33e9user_ = nullptr;
};

} // namespace smsbot
