#include "mainwindow/pages/settings_page.h"

#include "app/services/globals.h"
#include "platform/ui/controls.h"

#include <QRegularExpressionValidator>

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

QSize settings_page::sizeHint() const
{
    return widget()->sizeHint();
}

QLineEdit* settings_page::add_number(const QString& name, const QString& purpose, number_form form,
                                     QWidget* parent)
{
    QLineEdit* box = number_box(name, purpose, parent);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(number_pattern(form)), box));
    if (form == number_form::hour)
        guard_hour(box);
    numbers_.push_back({box, form});
    return box;
}

QLineEdit* number_box(const QString& name, const QString& purpose, QWidget* parent)
{
    auto* box = make_control<QLineEdit>(name, parent);
    box->setAccessibleName(purpose);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance("00000000"));
    return box;
}

void mask_to_digits(QLineEdit* box)
{
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(number_pattern(number_form::whole)), box));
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
