#include "platform/datawindow/view/form_view.h"

#include "platform/datawindow/view/appearance.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace smsbot {

form_view::form_view(datastore& store, QWidget* parent)
    : QWidget(parent), store_(store), form_(new QFormLayout(this))
{
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form_->setLabelAlignment(Qt::AlignRight);
    for (const dw_object& object : store_.Object()->objects()) {
        if (!object.is_field())
            continue;
        const line added{new QLabel(this), cell_editor::create(store_, object, this),
                         object.column_index() + 1};
        added.title->setObjectName(object.name() + "_t");
        added.title->setTextFormat(Qt::PlainText);
        added.editor->widget().installEventFilter(this);
        form_->addRow(added.title, &added.editor->widget());
        lines_.push_back(added);
    }
}

void form_view::show_objects()
{
    const std::vector<int> editable = store_.editable_columns();
    for (const line& shown : lines_) {
        const dw_object* field = store_.Object()->find(shown.editor->field_name());
        form_->setRowVisible(shown.title, field && field->number("visible") != 0);
        show_title(shown);
        // The text of the other fields can still be selected and copied.
        const bool tab_stop = std::ranges::count(editable, shown.position) > 0;
        shown.editor->widget().setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    show_current_cell();
}

void form_view::show_title(const line& shown)
{
    const dw_object* title = store_.Object()->find(shown.title->objectName());
    shown.title->setText(title && title->number("visible") != 0 ? store_.shown_text(*title, 0) : QString());
    if (!title)
        return;
    const appearance look(store_, *title);
    QPalette colors = shown.title->palette();
    colors.setColor(QPalette::WindowText, look.color("color"));
    shown.title->setPalette(colors);
    shown.title->setFont(look.font());
}

void form_view::show_items()
{
    for (const line& shown : lines_)
        shown.editor->refresh();
    update();
}

void form_view::show_current_cell()
{
    show_items();
    QWidget* editor = current_editor();
    if (editor && isAncestorOf(window()->focusWidget()))
        editor->setFocus();
}

QWidget* form_view::current_editor() const
{
    const auto found = std::ranges::find(lines_, store_.GetColumn(), &line::position);
    return store_.GetColumn() == 0 || found == lines_.end() ? nullptr : &found->editor->widget();
}

bool form_view::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn &&
        static_cast<QWidget*>(watched)->focusPolicy() == Qt::StrongFocus &&
        !store_.SetColumn(watched->objectName())) {
        // Later: Qt is still in the middle of moving the focus.
        QMetaObject::invokeMethod(this, &form_view::show_current_cell, Qt::QueuedConnection);
    }
    return false;
}

// Not a focus proxy: Qt would count the whole form as one stop of the Tab key.
void form_view::focusInEvent(QFocusEvent*)
{
    if (QWidget* editor = current_editor())
        editor->setFocus();
}

void form_view::paintEvent(QPaintEvent*)
{
    const appearance whole(store_, store_.Object()->whole(), store_.GetRow());
    QPainter painter(this);
    painter.fillRect(rect(), whole.color("color"));
    painter.fillRect(rect(), whole.color("detail.color"));
}

} // namespace smsbot
