#include "mainwindow/pages/notifications_page.h"

#include "app/services/globals.h"
#include "controls/buttons/u_newstyle_button_xp.h"
#include "dialogs/w_ms_comm_used.h"
#include "mainwindow/pages/notification_kinds.h"
#include "platform/text/n_cst_string.h"
#include "platform/ui/controls.h"

#include <QGroupBox>
#include <QLabel>

namespace smsbot {
namespace {

enum grid_column { switch_column, condition_column, template_column, picker_column };

constexpr int min_template_width = 240;
constexpr int gap_after_column = 8;

constexpr const char* set_at_head_office[]{"cbx_consumer_auto", "sle_consumer_auto", "sle_consumer_auto_c",
                                           "cb_consumer_auto",  "cbx_savecard_pay",  "sle_savecard_pay",
                                           "cb_savecard_pay"};
constexpr const char* points_as_cash_controls[]{"st_6", "cbx_vip_givf", "sle_vip_givf"};
constexpr const char* booking_controls[]{"gb_8",  "st_28", "st_29", "cbx_1", "cbx_2",
                                         "sle_1", "sle_2", "cb_6",  "cb_7"};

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
    if (!kind_setting::read("recommend").enabled())
        return;
    const bool has_own_text = on_edition(edition::hotel) && !kind.hotel_default_text.isEmpty();
    show_text(box, has_own_text ? kind.hotel_default_text : kind.default_text);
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
        for (int row = 0; const notification_kind& kind : group.kinds)
            add_row(grid, row++, kind);
    }
    column()->addStretch();
    align_column(grids, switch_column);
    align_column(grids, condition_column);

    for (const char* name : set_at_head_office)
        control(name)->setEnabled(false);
}

void notifications_page::add_row(QGridLayout* grid, int row, const notification_kind& kind)
{
    QWidget* frame = grid->parentWidget();
    auto* enabled = make_control<QCheckBox>(kind.check_box, kind.caption, frame);
    QMap<int, QLineEdit*> fields;

    auto* condition = new QHBoxLayout;
    condition->setSpacing(4);
    for (const condition_part& part : kind.condition) {
        if (part.field == 0) {
            condition->addWidget(make_control<QLabel>(part.name, part.text, frame));
            continue;
        }
        QLineEdit* box = fields[part.field] =
            add_number(part.name, kind.caption + "的" + part.text, part.form, frame);
        box->setText(part.initial);
        condition->addWidget(box);
    }
    condition->addStretch();

    QLineEdit* text = fields[kind.template_field] = make_control<QLineEdit>(kind.template_box, frame);
    text->setAccessibleName(kind.caption + "的短信模板");
    text->setPlaceholderText("短信模板");
    text->setMinimumWidth(min_template_width);
    auto* picker = make_control<u_newstyle_button_xp>(kind.picker, "常用短语", frame);

    grid->addWidget(enabled, row, switch_column);
    grid->addLayout(condition, row, condition_column);
    grid->addWidget(text, row, template_column);
    grid->addWidget(picker, row, picker_column);

    connect(enabled, &QCheckBox::clicked, this, [&kind, text](bool ticked) {
        if (ticked)
            fill_default_template(kind, text);
    });
    connect(picker, &QPushButton::clicked, this, [this, text] { pick_template(text); });
    add_setting({kind.key, enabled, fields.values()});
}

void notifications_page::pick_template(QLineEdit* box)
{
    const QStringList title_and_content = n_cst_string::of_parse_to_array(w_ms_comm_used(this).Open(), "/");
    if (title_and_content.size() >= 2)
        show_text(box, title_and_content[1]);
}

void notifications_page::adjust_to_edition()
{
    if (on_restaurant_database()) {
        for (const char* name : points_as_cash_controls)
            control(name)->hide();
        // The row's picker stays, and would stand there unexplained.
        auto* grid = static_cast<QGridLayout*>(control("gb_3")->layout());
        auto* note =
            make_control<QLabel>("st_vip_givf", "本版本不设置积分当现金付款的短信", grid->parentWidget());
        note->setEnabled(false);
        grid->addWidget(note, grid->rowCount() - 1, switch_column, 1, picker_column);
    }

    if (on_edition(edition::head_office)) {
        for (const char* name : set_at_head_office)
            control(name)->setEnabled(true);
        for (const char* name : booking_controls)
            control(name)->hide();
    } else {
        // A store has them set by its head office; no other edition sends them.
        auto* cards = findChild<QGroupBox*>("gb_2");
        cards->setTitle(cards->title() + (on_edition(edition::store)
                                              ? "（消费通知和刷卡付款只能在总部设置）"
                                              : "（本版本不发送消费通知和刷卡付款短信）"));
    }
}

void notifications_page::load()
{
    for (const setting_controls& controls : settings())
        controls.show(kind_setting::read(controls.key));

    // The point-of-sale system has a switch of its own for both booking confirmations.
    const auto booking_switch = SQLCA.select_one(
        "booking_switch", {}, [](const sql_row& row) { return row.text_or_empty("parm_value"); });
    if (booking_switch == "1") {
        findChild<QCheckBox*>("cbx_1")->setChecked(true);
        findChild<QCheckBox*>("cbx_2")->setChecked(true);
    }
}

booking_switches notifications_page::bookings() const
{
    return {.tables = findChild<QCheckBox*>("cbx_1")->isChecked(),
            .banquets = findChild<QCheckBox*>("cbx_2")->isChecked()};
}

} // namespace smsbot
