#pragma once

#include "app/w_response.h"

class QComboBox;
class QLineEdit;

namespace smsbot {

class uo_dw;

// The library of common phrases. Answers the chosen phrase's title, "/" and its content, or an empty text.
class w_ms_comm_used : public w_response {
    Q_OBJECT

public:
    explicit w_ms_comm_used(QWidget* parent = nullptr);

private:
    QLayout* filter_row();
    // Empty for all types.
    QString chosen_type() const;
    // Tells the operator when there is none.
    bool has_current_phrase() const;

    void retrieve();
    void add_phrase();
    void edit_phrase();
    void delete_phrase();
    void choose_phrase();

    QComboBox* type_ = nullptr;
    QLineEdit* search_ = nullptr;
    uo_dw* list_ = nullptr;
};

} // namespace smsbot
