#pragma once

#include <QDateTime>
#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QDateTimeEdit;

namespace smsbot {

// With optional_date the operator can untick the date. Otherwise the tick box appears only once the program
// has cleared the date.
enum class picker_style { plain, optional_date };

enum class calendar_colour {
    background,
    text,
    title_background,
    title_text,
    month_background,
    trailing_text
};

// A date-time editor with a drop-down calendar that can also hold no date. It starts at the current time.
// Throughout, a null QDateTime means no date or no limit, and a setter that answers false has changed
// nothing.
class date_time_picker : public QWidget {
    Q_OBJECT

public:
    explicit date_time_picker(picker_style style, QWidget* parent = nullptr);

    QDateTime value() const;
    // Refuses a value outside the range.
    bool set_value(const QDateTime& value);

    QDateTime lower_limit() const { return lower_; }
    QDateTime upper_limit() const { return upper_; }
    // Moves the value into the range. Refuses limits in the wrong order.
    bool set_range(const QDateTime& lower, const QDateTime& upper);

    // As for QDateTime::toString; an empty one brings back "yyyy-MM-dd". Refuses a format without a field.
    bool set_format(const QString& format);

    // An invalid colour for an unknown part.
    QColor colour(calendar_colour part) const;
    bool set_colour(calendar_colour part, QColor colour);

private:
    void show_in_editor(const QDateTime& value);

    QCheckBox* has_date_;
    QDateTimeEdit* editor_;
    QCalendarWidget* calendar_;
    QDateTime lower_;
    QDateTime upper_;
};

} // namespace smsbot
