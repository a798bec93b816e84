#pragma once

#include "app/w_response.h"
#include "dialogs/phrase_library.h"

namespace smsbot {

// The editor of one phrase. Answers "2" after an addition, "1" after a change, and otherwise nothing.
class w_ms_comm_used_edit : public w_response {
    Q_OBJECT

public:
    explicit w_ms_comm_used_edit(ss_object_parm parameters, QWidget* parent = nullptr);

private:
    bool is_new() const { return parameters_.mode == "new"; }
    // Tells the operator what is wrong with the column.
    bool is_acceptable(const QString& column);
    void save();
    void write_into_list() const;

    const ss_object_parm parameters_;
    uo_dw* form_;
};

} // namespace smsbot
