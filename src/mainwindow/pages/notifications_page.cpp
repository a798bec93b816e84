#include "mainwindow/pages/notifications_page.h"

#include "app/operator_action.h"
#include "app/services/edition.h"
#include "app/services/plain_settings.h"
#include "app/services/sqlca.h"
#include "controls/buttons/u_newstyle_button_xp.h"
#include "dialogs/w_ms_comm_used.h"
#include "mainwindow/pages/notification_rows.h"
#include "platform/database/sql_row.h"
#include "platform/text/decimal.h"
#include "platform/text/n_cst_string.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

#include <QGroupBox>
#include <QLabel>

#include <ranges>

namespace smsbot {
namespace {

enum grid_column { switch_column, condition_column, template_column, picker_column };

constexpr int min_template_width = 240;
constexpr int gap_after_column = 8;

// Each group has a grid of its own; this lines their columns up.
void align_column(const QList<QGridLayout*>& grids, int column)
{
    int width = 0;
    for (const QGridLayout* grid : grids) {
        for (int row = 0; row < grid->rowCount(); ++row)
            width = std::max(width, grid->itemAtPosition(row, column)->sizeHint().width());
    }
    for (QGridLayout* grid : grids)
        grid->setColumnMinimumWidth(column, width + gap_after_column);
}

void fill_default_template(const notification_kind& kind, QLineEdit* box)
{
    if (!recommended_templates_setting.read())
        return;
    show_text(box, kind.default_text_here());
}

bool has_offered_row(const notification_group& group)
{
    return std::ranges::any_of(group.rows,
                               [](const notification_row& row) { return row.kind.is_offered_here(); });
}

// Said after the caption of a group that holds kinds set at head office.
QString head_office_note(const notification_group& group)
{
    QStringList set_there;
    for (const notification_row& row : group.rows) {
        if (row.kind.set == set_on::head_office)
            set_there << row.kind.caption;
    }
    if (set_there.isEmpty())
        return {};
    const QString kinds = set_there.join("和");
    return on_edition(edition::store) ? "（" + kinds + "只能在总部设置）"
                                      : "（本版本不发送" + kinds + "短信）";
}

} // namespace

notifications_page::notifications_page(QWidget* parent) : settings_page(parent)
{
    QList<QGridLayout*> grids;
    for (const notification_group& group : notification_groups()) {
        auto* frame = make_control<QGroupBox>(group.name, group.caption, widget());
        column()->addWidget(frame);
        auto* grid = grids.emplace_back(new QGridLayout(frame));
        grid->setContentsMargins(9, 5, 9, 5);
        grid->setVerticalSpacing(4);
        grid->setColumnStretch(template_column, 1);
        groups_.push_back({&group, frame});
        for (int row = 0; const notification_row& controls : group.rows)
            add_row(grid, row++, controls);
    }
    column()->addStretch();
    align_column(grids, switch_column);
    align_column(grids, condition_column);

    for (const kind_row& row : rows_) {
        if (row.kind->set == set_on::head_office)
            enable_inputs(row, false);
    }
}

void notifications_page::add_row(QGridLayout* grid, int row, const notification_row& controls)
{
    const notification_kind& kind = controls.kind;
    QWidget* frame = grid->parentWidget();
    kind_row added{.kind = &kind, .grid = grid, .row = row};
    added.enabled = make_control<QCheckBox>(controls.check_box, kind.caption, frame);

    auto* condition = new QHBoxLayout;
    condition->setSpacing(4);
    for (const condition_part& part : controls.condition) {
        if (part.field == 0) {
            condition->addWidget(
                added.labels.emplace_back(make_control<QLabel>(part.name, part.text, frame)));
            continue;
        }
        const kind_field& field = kind.field(part.field);
        QLineEdit* box = added.fields[part.field] =
            add_number(part.name, kind.caption + "的" + field.label, *field.form, frame);
        box->setText(field.initial);
        condition->addWidget(added.boxes.emplace_back(box));
    }
    condition->addStretch();

    QLineEdit* text = added.fields[kind.template_field] =
        make_control<QLineEdit>(controls.template_box, frame);
    text->setAccessibleName(kind.caption + "的短信模板");
    text->setPlaceholderText("短信模板");
    text->setMinimumWidth(min_template_width);
    added.boxes.push_back(text);
    added.picker = make_control<u_newstyle_button_xp>(controls.picker, "常用短语", frame);

    grid->addWidget(added.enabled, row, switch_column);
    grid->addLayout(condition, row, condition_column);
    grid->addWidget(text, row, template_column);
    grid->addWidget(added.picker, row, picker_column);

    connect(added.enabled, &QCheckBox::clicked, this, [this, &kind, text, box = added.enabled](bool ticked) {
        if (!ticked)
            return;
        once_nothing_waits(this, [&kind, text, box] {
            if (box->isChecked())
                fill_default_template(kind, text);
        });
    });
    // The phrase library reads and writes its phrases.
    connect(added.picker, &QPushButton::clicked, this,
            refused_while_waiting([this, text] { pick_template(text); }));
    add_setting({kind.key, added.enabled, added.fields.values()});
    if (controls.on_screen)
        booking_boxes_.emplace_back(controls.on_screen, added.enabled);
    rows_.push_back(std::move(added));
}

void notifications_page::pick_template(QLineEdit* box)
{
    const QStringList title_and_content = n_cst_string::of_parse_to_array(w_ms_comm_used(this).Open(), "/");
    if (title_and_content.size() >= 2)
        show_text(box, title_and_content[1]);
}

void notifications_page::adjust_to_edition()
{
    for (const kind_row& row : rows_) {
        if (row.kind->set == set_on::head_office && on_edition(edition::head_office))
            enable_inputs(row, true);
        if (row.kind->is_offered_here())
            continue;
        if (row.kind->absence_note.isEmpty())
            hide_row(row);
        else
            show_absence(row);
    }
    for (const auto& [group, frame] : groups_) {
        if (!has_offered_row(*group))
            frame->hide();
        if (!on_edition(edition::head_office))
            frame->setTitle(frame->title() + head_office_note(*group));
    }
}

void notifications_page::enable_inputs(const kind_row& row, bool enabled)
{
    row.enabled->setEnabled(enabled);
    for (QLineEdit* box : row.boxes)
        box->setEnabled(enabled);
    row.picker->setEnabled(enabled);
}

void notifications_page::hide_row(const kind_row& row)
{
    hide_all_but_picker(row);
    row.picker->hide();
}

void notifications_page::hide_all_but_picker(const kind_row& row)
{
    row.enabled->hide();
    for (QLabel* label : row.labels)
        label->hide();
    for (QLineEdit* box : row.boxes)
        box->hide();
}

// The row's picker stays, and would stand there unexplained.
void notifications_page::show_absence(const kind_row& row)
{
    hide_all_but_picker(row);
    auto* note =
        make_control<QLabel>("st_" + row.kind->key, row.kind->absence_note, row.grid->parentWidget());
    note->setEnabled(false);
    row.grid->addWidget(note, row.row, switch_column, 1, picker_column);
}

void notifications_page::load()
{
    show_settings();

    // The point-of-sale system has a switch of its own for both booking confirmations.
    const auto booking_switch = SQLCA.select_one(
        "booking_switch", {}, [](const sql_row& row) { return row.text_or_empty("parm_value"); });
    if (booking_switch == "1") {
        for (QCheckBox* box : booking_boxes_ | std::views::values)
            box->setChecked(true);
    }
}

std::optional<save_refusal> notifications_page::refuse_blank_template() const
{
    for (const kind_row& row : rows_) {
        QLineEdit* text = row.boxes.back();
        if (!row.kind->has_built_in_text && row.enabled->isChecked() && is_blank(text->text()))
            return save_refusal{text->accessibleName() + "不能为空！", text};
    }
    return std::nullopt;
}

std::vector<old_events> notifications_page::old_events_before(const QDateTime& before,
                                                              const recent_hours& window, bool widened) const
{
    std::vector<old_events> found;
    for (const kind_row& row : rows_) {
        const notification_kind& kind = *row.kind;
        if (!kind.old_events || !kind.is_sent_here() || !row.enabled->isChecked() ||
            (!widened && kind_setting::read(kind).enabled()))
            continue;
        const int minimum_field = kind.old_events->minimum_field;
        sql_arguments arguments = window.arguments();
        arguments.push_back({"before", before});
        arguments.push_back({"kind", kind.event_code});
        arguments.push_back({"minimum", minimum_field ? to_decimal(row.fields[minimum_field]->text()) : 0});
        const auto events =
            SQLCA.select_one(kind.old_events->statement, arguments, [&](const sql_row& result) {
                return old_events{kind.caption, result.number_or_zero("events").to_whole(),
                                  result.date_time("since")};
            });
        if (events && events->count > 0)
            found.push_back(*events);
    }
    return found;
}

booking_switches notifications_page::bookings() const
{
    booking_switches ticked;
    for (const auto& [on_screen, box] : booking_boxes_)
        ticked.*on_screen = box->isChecked();
    return ticked;
}

} // namespace smsbot
