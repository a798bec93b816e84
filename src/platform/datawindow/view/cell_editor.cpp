#include "platform/datawindow/view/cell_editor.h"

#include "platform/datawindow/view/appearance.h"
#include "platform/ui/units.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

namespace smsbot {
namespace {

// A stored text that is longer than the limit is shown whole; it just cannot grow.
int length_allowed(int limit, const QString& text)
{
    return limit > 0 ? std::max(limit, static_cast<int>(text.size())) : std::numeric_limits<int>::max();
}

class line_editor : public QLineEdit, public cell_editor {
public:
    explicit line_editor(QWidget* parent) : QLineEdit(parent)
    {
        connect(this, &QLineEdit::textChanged, this, [this](const QString& typed) { type(typed); });
    }

    QWidget& widget() override { return *this; }

private:
    void display(const content& wanted) override
    {
        setReadOnly(!wanted.editable);
        setAlignment(wanted.alignment | Qt::AlignVCenter);
        // Setting either of these again would move the caret and forget the undo steps.
        if (const int allowed = length_allowed(wanted.limit, wanted.readable); allowed != maxLength())
            setMaxLength(allowed);
        if (text() != wanted.readable) {
            setText(wanted.readable);
            if (!wanted.editable)
                home(false);
        }
    }
};

class multi_line_editor : public QPlainTextEdit, public cell_editor {
public:
    explicit multi_line_editor(QWidget* parent) : QPlainTextEdit(parent)
    {
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { take_text(); });
    }

    QWidget& widget() override { return *this; }

private:
    void display(const content& wanted) override
    {
        if (isReadOnly() == wanted.editable)
            setReadOnly(!wanted.editable);
        allowed_ = length_allowed(wanted.limit, wanted.readable);
        if (toPlainText() != wanted.readable)
            setPlainText(wanted.readable);
        known_ = toPlainText();
    }

    void take_text()
    {
        // The excess is the end of what has just been typed or pasted, which is where the caret stands.
        if (const auto excess = static_cast<int>(toPlainText().size()) - allowed_; excess > 0) {
            QTextCursor cursor = textCursor();
            const int end = cursor.position() >= excess ? cursor.position() : allowed_ + excess;
            const bool splits_a_pair = toPlainText().at(end - excess).isLowSurrogate();
            cursor.setPosition(end);
            cursor.setPosition(end - excess - (splits_a_pair ? 1 : 0), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else if (toPlainText() != known_) {
            known_ = toPlainText();
            type(known_);
        }
    }

    int allowed_ = std::numeric_limits<int>::max();
    // textChanged also comes when nothing has been typed, for a new font or an input method's preview.
    QString known_;
};

class check_editor : public QCheckBox, public cell_editor {
public:
    explicit check_editor(QWidget* parent) : QCheckBox(parent)
    {
        connect(this, &QCheckBox::clicked, this, [this](bool ticked) { choose(ticked ? "1" : "0"); });
    }

    QWidget& widget() override { return *this; }

private:
    void display(const content& wanted) override
    {
        setEnabled(wanted.editable);
        setChecked(wanted.text == u"1");
    }
};

class list_editor : public QComboBox, public cell_editor {
public:
    explicit list_editor(QWidget* parent) : QComboBox(parent)
    {
        connect(this, &QComboBox::currentIndexChanged, this, [this] { choose(currentData().toString()); });
    }

    QWidget& widget() override { return *this; }

private:
    void display(const content& wanted) override
    {
        setEnabled(wanted.editable);
        if (wanted.codes != codes_) {
            codes_ = wanted.codes;
            clear();
            for (const dw_code& code : codes_)
                addItem(code.shown, code.value);
        }
        // A stored value that the list does not have is still shown.
        setPlaceholderText(wanted.text);
        setCurrentIndex(findData(wanted.text));
        if (wanted.child)
            style_list(appearance(*wanted.child, wanted.child->Object()->whole()));
    }

    void style_list(const appearance& child)
    {
        for (int i = 0; i < count(); ++i) {
            setItemData(i, child.color("color"), Qt::BackgroundRole);
            setItemData(i, QSize(0, units::y_to_pixels(child.number("detail.height"))), Qt::SizeHintRole);
        }
    }

    std::vector<dw_code> codes_;
};

cell_editor* editor_for(dw_edit style, QWidget* parent)
{
    switch (style) {
    case dw_edit::multi_line:
        return new multi_line_editor(parent);
    case dw_edit::check_box:
        return new check_editor(parent);
    case dw_edit::list:
    case dw_edit::child_list:
        return new list_editor(parent);
    default:
        return new line_editor(parent);
    }
}

} // namespace

cell_editor* cell_editor::create(datastore& store, const dw_object& field, QWidget* parent)
{
    const int index = field.column_index();
    cell_editor* editor =
        editor_for(index < 0 ? dw_edit::line : store.definition().columns[index].edit, parent);
    editor->store_ = &store;
    editor->name_ = field.name();
    editor->widget().setObjectName(field.name());
    editor->refresh();
    return editor;
}

void cell_editor::refresh()
{
    const dw_object* field = store_->Object()->find(name_);
    if (!field)
        return;
    const int row = store_->GetRow();
    const appearance look(*store_, *field, row);

    content wanted{.readable = store_->shown_text(*field, row), .alignment = look.alignment()};
    if (const int index = field->column_index(); index >= 0) {
        wanted.text = store_->edit_text(index);
        wanted.editable = row != 0 && std::ranges::count(store_->editable_columns(), index + 1) > 0;
        wanted.limit = field->number("edit.limit");
        wanted.codes = store_->codes_of(index);
        wanted.child = store_->GetChild(index + 1);
        if (wanted.editable)
            wanted.readable = wanted.text;
    }

    QPalette colors = widget().palette();
    colors.setColor(QPalette::Text, look.color("color"));
    colors.setColor(QPalette::Base, look.background().alpha() > 0 ? look.background() : Qt::white);

    const QScopedValueRollback guard(refreshing_, true);
    widget().setPalette(colors);
    widget().setFont(look.font());
    display(wanted);
}

// The text is a copy, because changing the column refreshes the editor that it comes from.
bool cell_editor::type(QString text) // NOLINT(performance-unnecessary-value-param)
{
    if (refreshing_)
        return false;
    if (!store_->SetColumn(name_)) {
        refresh();
        return false;
    }
    store_->SetText(text);
    return true;
}

void cell_editor::choose(const QString& value)
{
    if (type(value))
        store_->AcceptText();
}

} // namespace smsbot
