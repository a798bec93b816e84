#include "platform/datawindow/view/datawindow_control.h"

#include "platform/datawindow/view/appearance.h"
#include "platform/datawindow/view/form_view.h"
#include "platform/datawindow/view/grid_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace smsbot {
namespace {

// The foreground band, in front of the header and the rows alike.
class foreground_layer : public QWidget {
public:
    foreground_layer(const datastore& store, QWidget* parent) : QWidget(parent), store_(store)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!store_.Object())
            return;
        QPainter painter(this);
        for (const dw_object& object : store_.Object()->objects()) {
            if (object.is_in(u"foreground"))
                appearance(store_, object).paint(painter);
        }
    }

private:
    const datastore& store_;
};

} // namespace

datawindow_control::datawindow_control(const QString& data_object_name, QWidget* parent)
    : QFrame(parent), foreground_(new foreground_layer(*this, this))
{
    setFrameStyle(StyledPanel | Sunken);
    (new QVBoxLayout(this))->setContentsMargins({});
    SetDataObject(data_object_name);
}

// The view looks at the datastore, which ends before a widget's children do.
datawindow_control::~datawindow_control()
{
    delete std::exchange(view_, nullptr);
}

bool datawindow_control::ScrollToRow(int row)
{
    if (!SetRow(row))
        return false;
    view_->show_current_cell();
    return true;
}

void datawindow_control::create_view()
{
    setFocusProxy(nullptr);
    delete std::exchange(view_, nullptr);
    if (!Object())
        return;

    if (definition().style == dw_style::grid) {
        auto* grid = new grid_view(*this, this);
        connect(grid, &grid_view::object_clicked, this, &datawindow_control::clicked);
        connect(grid, &grid_view::object_double_clicked, this, &datawindow_control::doubleclicked);
        view_ = grid;
    } else {
        view_ = new form_view(*this, this);
    }
    layout()->addWidget(&view_->widget());
    view_->widget().show();
    foreground_->raise();
    view_->show_objects();
    take_into_tab_order(view_->widget());
}

// A view that is made later than the rest of the window would come last.
void datawindow_control::take_into_tab_order(QWidget& view)
{
    // Qt orders only widgets that take the focus themselves.
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    for (QWidget* part : QWidgetList{&view} + view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part->focusPolicy() != Qt::NoFocus && !part->focusProxy())
            setTabOrder(std::exchange(previous, part), part);
    }
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(&view);
}

void datawindow_control::changed(change what)
{
    switch (view_ ? what : change::data_object) {
    case change::data_object:
        create_view();
        break;
    case change::objects:
        view_->show_objects();
        foreground_->update();
        break;
    case change::rows:
        view_->show_rows();
        break;
    case change::item:
        view_->show_items();
        break;
    case change::current_row:
    case change::current_column:
        view_->show_current_cell();
        break;
    }
    if (what == change::current_row)
        emit rowfocuschanged(GetRow());
}

void datawindow_control::key_down(int, Qt::KeyboardModifiers) {}

void datawindow_control::keyPressEvent(QKeyEvent* event)
{
    key_down(event->key(), event->modifiers());
    if (event->key() == Qt::Key_Escape)
        discard_text();
    event->ignore();
}

void datawindow_control::resizeEvent(QResizeEvent*)
{
    foreground_->setGeometry(contentsRect());
}

} // namespace smsbot
