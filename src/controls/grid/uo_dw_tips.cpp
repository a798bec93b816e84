#include "controls/grid/uo_dw.h"

#include "platform/datawindow/view/appearance.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QHelpEvent>
#include <QToolTip>

namespace smsbot {

void uo_dw::watch_for_cut_texts()
{
    if (auto* view = findChild<QAbstractItemView*>(QString(), Qt::FindDirectChildrenOnly))
        view->viewport()->installEventFilter(this);
}

// The grid makes a new view for each data object, and a view is polished before it first shows. The view of
// the first data object may have been polished before this object was complete.
bool uo_dw::event(QEvent* event)
{
    if (event->type() == QEvent::ChildPolished) {
        if (auto* view = qobject_cast<QAbstractItemView*>(static_cast<QChildEvent*>(event)->child()))
            view->viewport()->installEventFilter(this);
    }
    return datawindow_control::event(event);
}

// A text that its column cuts short is shown whole while the mouse rests on it.
bool uo_dw::eventFilter(QObject* watched, QEvent* event)
{
    auto* viewport = event->type() == QEvent::ToolTip ? qobject_cast<QWidget*>(watched) : nullptr;
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (!view)
        return datawindow_control::eventFilter(watched, event);

    const auto& help = static_cast<const QHelpEvent&>(*event);
    const QModelIndex cell = view->indexAt(help.pos());
    const QRect area = view->visualRect(cell);
    QStyleOptionViewItem option;
    option.rect = area;
    // The size that the cell asks for is its text's width with the padding on both sides.
    const bool is_cut =
        cell.isValid() &&
        view->itemDelegateForIndex(cell)->sizeHint(option, cell).width() - 2 * cell_padding > area.width();
    // As rich text the tip wraps, and so stays on the screen however long the text is.
    if (is_cut)
        QToolTip::showText(help.globalPos(),
                           "<p style='white-space:pre-wrap'>" + cell.data().toString().toHtmlEscaped() +
                               "</p>",
                           viewport, area);
    else
        QToolTip::hideText();
    return true;
}

} // namespace smsbot
