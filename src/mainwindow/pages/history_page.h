#pragma once

#include "jobs/job_context.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace smsbot {

class write_scope;

class uo_comctl_datetime;
class uo_dw;

// tabpage_4: what has been sent and what is waiting, and sending by hand.
class history_page : public QWidget {
    Q_OBJECT

public:
    // `context` gives the signature when a message is sent.
    explicit history_page(std::function<job_context()> context, QWidget* parent = nullptr);

    // True while chosen rows are being sent, also while a box shown meanwhile waits.
    bool is_sending() const { return sending_; }

signals:
    // The chosen rows have gone out, or the sending stopped.
    void sending_ended();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* filter_frame();
    QLayout* action_row();

    struct chosen_row {
        qint64 flow_id;
        bool in_doubt;
    };

    bool is_unsent(int row) const;
    bool is_in_doubt(int row) const;
    // Oldest first. Tells the operator when there are none.
    std::vector<chosen_row> chosen_unsent() const;

    void query();
    void choose_unsent(bool chosen);
    void send_chosen();
    void delete_chosen();
    void clear_all();
    void finish_deleting(write_scope& deleting, bool deleted);

    std::function<job_context()> context_;
    uo_comctl_datetime* first_day_ = nullptr;
    uo_comctl_datetime* last_day_ = nullptr;
    QComboBox* state_ = nullptr;
    QLineEdit* mobile_ = nullptr;
    uo_dw* records_ = nullptr;
    QProgressBar* progress_ = nullptr;
    bool queried_ = false;
    bool sending_ = false;
};

} // namespace smsbot
