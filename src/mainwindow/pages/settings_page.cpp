#include "mainwindow/pages/settings_page.h"

#include "app/services/gnv_function.h"
#include "app/services/tell_operator.h"
#include "platform/ui/controls.h"

namespace smsbot {

void setting_controls::show(const kind_setting& setting) const
{
    if (setting.has_field(1))
        enabled->setChecked(setting.enabled());
    for (int number = 2; QLineEdit * box : fields) {
        if (setting.has_field(number))
            show_text(box, setting.field(number));
        ++number;
    }
}

QString setting_controls::to_value() const
{
    QStringList texts;
    for (const QLineEdit* box : fields)
        texts << box->text();
    return kind_setting::to_value(enabled->isChecked(), texts);
}

settings_page::settings_page(QWidget* parent) : QScrollArea(parent), column_(new QVBoxLayout)
{
    auto* body = new QWidget;
    body->setLayout(column_);
    setWidget(body);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The tab control's own background shows through.
    body->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void settings_page::show_settings() const
{
    for (const setting_controls& controls : settings_)
        controls.show(kind_setting::read(controls.key));
}

QString settings_page::store_settings() const
{
    for (const setting_controls& setting : settings_) {
        if (!gnv_function->of_store_mess_parm(setting.key, setting.to_value()))
            return caption_of(setting.enabled);
    }
    return {};
}

std::optional<save_refusal> settings_page::refuse_separator() const
{
    for (const setting_controls& setting : settings_) {
        for (QLineEdit* box : setting.fields) {
            if (box->text().contains(kind_setting::separator))
                return save_refusal{box->accessibleName() + "中不能包含“/”！", box};
        }
    }
    return std::nullopt;
}

std::optional<save_refusal> settings_page::refuse_number() const
{
    for (const auto& [box, form] : numbers_) {
        if (!box->isEnabled())
            continue;
        if (const auto reason = number_refusal(box->text(), form, box->accessibleName()))
            return save_refusal{*reason, box};
    }
    return std::nullopt;
}

void settings_page::lead_to(QWidget* box)
{
    ensureWidgetVisible(box);
    box->setFocus();
}

QSize settings_page::sizeHint() const
{
    return widget()->sizeHint();
}

QLineEdit* settings_page::add_number(const QString& name, const QString& purpose, number_form form,
                                     QWidget* parent)
{
    QLineEdit* box = number_box(name, purpose, parent);
    if (form == number_form::hour)
        guard_hour(box);
    numbers_.push_back({box, form});
    return box;
}

QString caption_of(const QWidget* control)
{
    const auto* check_box = qobject_cast<const QCheckBox*>(control);
    return check_box ? check_box->text() : control->accessibleName();
}

QLineEdit* number_box(const QString& name, const QString& purpose, QWidget* parent)
{
    auto* box = make_control<QLineEdit>(name, parent);
    box->setAccessibleName(purpose);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance("00000000"));
    return box;
}

void guard_hour(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        if (text == "00") {
            tell_operator("小时不能设置为0时！");
            box->setText("23");
        }
    });
}

void show_text(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace smsbot
