#include "controls/buttons/tip_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace smsbot {
namespace {

constexpr QMargins box_padding(5, 3, 5, 3);
constexpr QMargins balloon_padding(12, 8, 12, 8);
constexpr int icon_size = 16;
constexpr int content_gap = 4;
constexpr int corner_radius = 7;
// The stem is as wide as it is high, and normally this far from the balloon's left edge.
constexpr int stem_size = 16;
// A tip that has to go above its anchor leaves this much room for the mouse pointer.
constexpr int pointer_room = 24;
constexpr int text_flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QIcon standard_icon(tip_icon icon, const QStyle& style)
{
    switch (icon) {
    case tip_icon::information:
        return style.standardIcon(QStyle::SP_MessageBoxInformation);
    case tip_icon::warning:
        return style.standardIcon(QStyle::SP_MessageBoxWarning);
    case tip_icon::error:
        return style.standardIcon(QStyle::SP_MessageBoxCritical);
    case tip_icon::none:
        break;
    }
    return {};
}

QRect screen_around(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    return (screen ? screen : QGuiApplication::primaryScreen())->geometry();
}

QPolygon balloon_outline(const QRect& body, QPoint stem_tip)
{
    const int base_left = qBound(corner_radius, stem_tip.x(), body.right() - corner_radius - stem_size);
    const int base_y = stem_tip.y() < body.top() ? body.top() + 1 : body.bottom() - 1;
    QPainterPath rounded, stem;
    rounded.addRoundedRect(QRectF(body.topLeft(), body.bottomRight()), corner_radius, corner_radius);
    stem.addPolygon(QPolygon{stem_tip, {base_left + stem_size, base_y}, {base_left, base_y}, stem_tip});
    return rounded.united(stem).toFillPolygon().toPolygon();
}

} // namespace

tip_window::tip_window(bool balloon)
    : QWidget(nullptr, Qt::ToolTip | Qt::WindowTransparentForInput), balloon_(balloon)
{
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
}

void tip_window::set_title(tip_icon icon, const QString& title)
{
    title_ = title;
    icon_ = title.isEmpty() ? QIcon() : standard_icon(icon, *style());
    arrange();
}

void tip_window::set_max_text_width(int pixels)
{
    max_text_width_ = pixels;
    arrange();
}

void tip_window::set_background(QColor colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::ToolTipBase, colour);
    setPalette(colours);
}

void tip_window::show_text(const QString& text, QPoint anchor)
{
    text_ = text;
    anchor_ = anchor;
    arrange();
    setVisible(!text.isEmpty());
}

void tip_window::arrange()
{
    const QMargins padding = balloon_ ? balloon_padding : box_padding;
    const int stem = balloon_ ? stem_size : 0;
    const QSize body_size = arrange_content().grownBy(padding).expandedTo({3 * stem, 0});
    const int total_height = body_size.height() + stem;

    const QRect screen = screen_around(anchor_);
    const bool below = anchor_.y() + total_height <= screen.bottom();
    const int left = qMax(screen.left(), qMin(anchor_.x() - stem, screen.right() + 1 - body_size.width()));
    const int top = below ? anchor_.y() : anchor_.y() - pointer_room - total_height;
    setGeometry(left, top, body_size.width(), total_height);

    const QRect body({0, below ? stem : 0}, body_size);
    content_origin_ = body.marginsRemoved(padding).topLeft();
    if (balloon_) {
        outline_ = balloon_outline(body, {anchor_.x() - left, below ? 0 : total_height - 1});
        // A polygon's region stops short of the line along its right and bottom sides.
        const QRegion inside(outline_);
        setMask(inside + inside.translated(1, 0) + inside.translated(0, 1) + inside.translated(1, 1));
    } else {
        outline_ = {body.topLeft(), body.topRight(), body.bottomRight(), body.bottomLeft()};
    }
    update();
}

QSize tip_window::arrange_content()
{
    icon_rect_ = title_rect_ = {};
    int text_top = 0;
    if (!title_.isEmpty()) {
        const QSize size =
            QFontMetrics(title_font()).size(Qt::TextSingleLine, title_).expandedTo({0, icon_size});
        icon_rect_ = {0, (size.height() - icon_size) / 2, icon_size, icon_size};
        title_rect_ = {QPoint(icon_.isNull() ? 0 : icon_size + content_gap, 0), size};
        text_top = size.height() + content_gap;
    }
    const int room = max_text_width_ > 0 ? max_text_width_ : QWIDGETSIZE_MAX;
    text_rect_ = fontMetrics().boundingRect(QRect(0, text_top, room, QWIDGETSIZE_MAX), text_flags, text_);
    return text_rect_.united(title_rect_).size();
}

QFont tip_window::title_font() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

void tip_window::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().toolTipBase());
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawPolygon(outline_);

    painter.translate(content_origin_);
    painter.drawText(text_rect_, text_flags, text_);
    icon_.paint(&painter, icon_rect_);
    painter.setFont(title_font());
    painter.drawText(title_rect_, Qt::AlignVCenter | Qt::TextSingleLine, title_);
}

void tip_window::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        arrange();
    QWidget::changeEvent(event);
}

} // namespace smsbot
