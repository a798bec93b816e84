#include "controls/grid/date_time_picker.h"

#include "platform/os/clock.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCharFormat>

#include <algorithm>

namespace smsbot {
namespace {

const QString default_format = "yyyy-MM-dd";
// What stands in for a missing limit: the span that the editor can show.
constexpr int first_year = 100;
constexpr int last_year = 9999;

struct palette_entry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Where the calendar looks each colour up, in the order of calendar_colour.
constexpr palette_entry calendar_palette[]{
    {QPalette::Active, QPalette::AlternateBase}, {QPalette::Active, QPalette::Text},
    {QPalette::Active, QPalette::Highlight},     {QPalette::Active, QPalette::HighlightedText},
    {QPalette::Active, QPalette::Base},          {QPalette::Disabled, QPalette::Text},
};

const palette_entry* entry_of(calendar_colour part)
{
    const auto index = static_cast<std::size_t>(part);
    return index < std::size(calendar_palette) ? &calendar_palette[index] : nullptr;
}

QDateTime or_earliest(const QDateTime& limit)
{
    return limit.isValid() ? limit : QDate(first_year, 1, 1).startOfDay();
}

QDateTime or_latest(const QDateTime& limit)
{
    return limit.isValid() ? limit : QDate(last_year, 12, 31).endOfDay();
}

// Tab leaves the editor at once instead of walking through its year, month and day, so that the picker is one
// stop among the others. The arrow keys still move between the parts.
class one_stop_editor : public QDateTimeEdit {
public:
    using QDateTimeEdit::QDateTimeEdit;

    // The Windows styles leave the calendar button out when they reckon how wide the text is, and cut the
    // last digit. This is as wide as a combo box holding the widest text the editor can show.
    QSize sizeHint() const override { return QDateTimeEdit::sizeHint().expandedTo(popup_size()); }
    QSize minimumSizeHint() const override
    {
        return QDateTimeEdit::minimumSizeHint().expandedTo(popup_size());
    }

protected:
    bool focusNextPrevChild(bool next) override
    {
        return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
    }

private:
    QSize popup_size() const
    {
        if (!calendarPopup())
            return {};
        const QFontMetrics metrics = fontMetrics();
        int widest = 0;
        for (const QDateTime& shown : {minimumDateTime(), maximumDateTime(), dateTime()})
            widest = std::max(widest, metrics.horizontalAdvance(textFromDateTime(shown)));
        // Room for the text cursor.
        constexpr int cursor_room = 4;
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                         QSize(widest + cursor_room, metrics.height()), this);
    }
};

} // namespace

date_time_picker::date_time_picker(picker_style style, QWidget* parent)
    : QWidget(parent), has_date_(new QCheckBox(this)), editor_(new one_stop_editor(this))
{
    setLocale({QLocale::Chinese, QLocale::China});
    editor_->setDisplayFormat(default_format);
    editor_->setCalendarPopup(true);
    show_in_editor(current_time());

    calendar_ = editor_->calendarWidget();
    calendar_->setLocale(locale());
    calendar_->setFirstDayOfWeek(Qt::Monday);
    // Weekends would stay red whatever the text colour is.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        calendar_->setWeekdayTextFormat(day, {});

    has_date_->setChecked(true);
    has_date_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (style != picker_style::optional_date)
        has_date_->hide();
    connect(has_date_, &QCheckBox::toggled, this, [this](bool ticked) {
        has_date_->show();
        editor_->setEnabled(ticked);
        editor_->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setVisible(ticked);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(has_date_);
    row->addWidget(editor_);
    setFocusProxy(editor_);
}

QDateTime date_time_picker::value() const
{
    return has_date_->isChecked() ? editor_->dateTime() : QDateTime();
}

bool date_time_picker::set_value(const QDateTime& value)
{
    if (value.isValid()) {
        if (value < or_earliest(lower_) || value > or_latest(upper_))
            return false;
        show_in_editor(value);
    }
    has_date_->setChecked(value.isValid());
    return true;
}

bool date_time_picker::set_range(const QDateTime& lower, const QDateTime& upper)
{
    if (or_earliest(lower) > or_latest(upper))
        return false;
    lower_ = lower;
    upper_ = upper;
    show_in_editor(std::clamp(editor_->dateTime(), or_earliest(lower), or_latest(upper)));
    return true;
}

bool date_time_picker::set_format(const QString& format)
{
    const QString wanted = format.isEmpty() ? default_format : format;
    const QDateTime held = editor_->dateTime();
    editor_->setDisplayFormat(wanted);
    show_in_editor(held);
    return editor_->displayFormat() == wanted;
}

// The editor rewrites its range and its value to suit a format without a date or without a time, so both are
// always given anew.
void date_time_picker::show_in_editor(const QDateTime& value)
{
    editor_->setDateTimeRange(or_earliest(lower_), or_latest(upper_));
    editor_->setDateTime(value);
}

QColor date_time_picker::colour(calendar_colour part) const
{
    const palette_entry* entry = entry_of(part);
    return entry ? calendar_->palette().color(entry->group, entry->role) : QColor();
}

bool date_time_picker::set_colour(calendar_colour part, QColor colour)
{
    const palette_entry* entry = entry_of(part);
    if (!entry || !colour.isValid())
        return false;
    QPalette colours = calendar_->palette();
    colours.setColor(entry->group, entry->role, colour);
    if (entry->group == QPalette::Active)
        colours.setColor(QPalette::Inactive, entry->role, colour);
    calendar_->setPalette(colours);
    return true;
}

} // namespace smsbot
