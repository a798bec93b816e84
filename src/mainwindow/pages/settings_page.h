#pragma once

#include "jobs/kind_setting.h"
#include "jobs/number_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace smsbot {

// The controls that show one "/"-joined setting.
struct setting_controls {
    QString key;
    QCheckBox* enabled = nullptr;
    // Fields 2 and on.
    QList<QLineEdit*> fields;

    // A control whose field is not stored keeps what it shows.
    void show(const kind_setting& setting) const;
    QString to_value() const;
};

// A box of a setting that holds a number.
struct number_field {
    QLineEdit* box;
    number_form form;
};

// Why a save stops, and the box that the operator is led to.
struct save_refusal {
    QString reason;
    QLineEdit* box;
};

// A page of settings. It scrolls when the screen is too small for it.
class settings_page : public QScrollArea {
    Q_OBJECT

public:
    // Each "/"-joined setting of the page, as it is stored.
    void show_settings() const;
    // Answers the captions of the settings that could not be stored.
    // Inside the caller's write_scope: the caption of the setting that the database did not take, after which
    // nothing more is written; empty when all were.
    [[nodiscard]] QString store_settings() const;

    // A "/" typed into a box would shift the fields at the next load.
    std::optional<save_refusal> refuse_separator() const;
    // A job reads a text that is no number as 0, and a threshold of 0 points is reached by every member. A
    // box that the operator cannot change here is saved back as it was loaded.
    std::optional<save_refusal> refuse_number() const;
    void lead_to(QWidget* box);

    QSize sizeHint() const override;

protected:
    explicit settings_page(QWidget* parent);

    QVBoxLayout* column() const { return column_; }
    void add_setting(setting_controls controls) { settings_.push_back(std::move(controls)); }
    // A number box that the save checks against its form. It keeps whatever is typed: one that dropped the
    // keystrokes it refused would turn "1e3" into 13 and "1.5" days into 15. `purpose` names it in messages.
    QLineEdit* add_number(const QString& name, const QString& purpose, number_form form, QWidget* parent);

private:
    QVBoxLayout* column_;
    std::vector<setting_controls> settings_;
    std::vector<number_field> numbers_;
};

// What names the control in the list of the settings that could not be stored.
QString caption_of(const QWidget* control);

// A short box for a number. `purpose` names it in messages.
QLineEdit* number_box(const QString& name, const QString& purpose, QWidget* parent);

// Turns a typed "00" into "23", after a message.
void guard_hour(QLineEdit* box);

// Shows a text from its beginning, however long it is.
void show_text(QLineEdit* box, const QString& text);

} // namespace smsbot
