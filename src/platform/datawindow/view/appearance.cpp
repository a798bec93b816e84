#include "platform/datawindow/view/appearance.h"

#include "platform/ui/units.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace smsbot {
namespace {

constexpr int opaque_mode = 0;
constexpr int hollow_hatch = 7;
constexpr int max_font_pixels = 200;
// How far the middle of a Chinese character lies above the baseline, in em.
constexpr double middle_above_baseline = 0.37;

QCursor arrow_pointer(int degrees_from_down)
{
    constexpr int size = 32;
    constexpr QPoint tip(size / 2, size / 2);
    constexpr QPoint outline[] = {{0, 0}, {-6, -6}, {-2, -6}, {-2, -14}, {2, -14}, {2, -6}, {6, -6}};

    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.translate(tip);
    painter.rotate(degrees_from_down);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    painter.drawPolygon(outline, std::size(outline));
    painter.end();
    return QCursor(picture, tip.x(), tip.y());
}

} // namespace

QCursor pointer_named(const QString& file)
{
    if (file == uR"(resource\down.cur)")
        return arrow_pointer(0);
    if (file == uR"(resource\3dgarrol.cur)")
        return arrow_pointer(-90);
    return Qt::ArrowCursor;
}

appearance::appearance(const datastore& store, const dw_object& object, int row)
    : store_(store), object_(object), row_(row)
{
}

// An expression can give any number, so it is held to the range that Modify allows.
int appearance::number(const QString& attribute) const
{
    constexpr qint64 limit = std::numeric_limits<short>::max();
    const qint64 value = to_whole_number(to_text(object_.value_in_row(attribute, store_, row_)));
    return static_cast<int>(std::clamp(value, -limit, limit));
}

QColor appearance::color(const QString& attribute) const
{
    const int value = to_text(object_.value_in_row(attribute, store_, row_)).toInt();
    if (value == dw_color::tool_tip)
        return QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase);
    if (value >> 24 != 0)
        return Qt::transparent;
    return {value & 0xFF, value >> 8 & 0xFF, value >> 16};
}

QColor appearance::background() const
{
    return number("background.mode") == opaque_mode ? color("background.color") : Qt::transparent;
}

QFont appearance::font() const
{
    QFont result = QApplication::font();
    // A face that is not installed gives way to the program's own.
    result.setFamilies(QStringList(object_.text("font.face")) + result.families());
    // In pixels, like the bands that the text must fit: a negative height is points at 96 to the inch.
    const int height = number("font.height");
    const int pixels = height < 0 ? qRound(-height * 96 / 72.0) : units::y_to_pixels(height);
    result.setPixelSize(std::clamp(pixels, 1, max_font_pixels));
    result.setBold(number("font.weight") >= QFont::DemiBold);
    return result;
}

Qt::Alignment appearance::alignment() const
{
    switch (static_cast<dw_align>(number("alignment"))) {
    case dw_align::right:
        return Qt::AlignRight;
    case dw_align::centre:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

QRect appearance::rect() const
{
    return {units::x_to_pixels(number("x")), units::y_to_pixels(number("y")),
            units::x_to_pixels(number("width")), units::y_to_pixels(number("height"))};
}

void appearance::paint_in_cell(QPainter& painter, const QRect& cell) const
{
    if (!is_visible())
        return;
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    if (const QColor fill = background(); fill.alpha() > 0)
        painter.fillRect(cell.left(), cell.top() + rect().top(), cell.width(), rect().height(), fill);
    if (object_.text("edit.style") == u"checkbox")
        paint_check_box(painter, cell);
    else
        paint_text(painter, cell);
    painter.restore();
}

void appearance::paint(QPainter& painter) const
{
    if (!is_visible())
        return;
    painter.save();
    if (object_.kind() == dw_kind::roundrectangle) {
        paint_round_rectangle(painter);
    } else {
        painter.fillRect(rect(), background());
        paint_text(painter, rect());
    }
    painter.restore();
}

// Placed by the size of the characters rather than by the font's line height, which for Chinese fonts is
// taller than a header band and differs from face to face.
void appearance::paint_text(QPainter& painter, const QRect& area) const
{
    painter.setFont(font());
    painter.setPen(color("color"));
    const QFontMetrics metrics = painter.fontMetrics();

    // No character is narrower than a pixel, so a long text need not be measured to its end.
    QString text = store_.shown_text(object_, row_).left(area.width());
    std::ranges::replace_if(
        text, [](QChar c) { return c < u' '; }, u' ');
    // The padding gives way before the text does.
    if (metrics.horizontalAdvance(text) > area.width())
        text = metrics.elidedText(text, Qt::ElideRight, area.width() - 2 * cell_padding);
    const int spare = area.width() - metrics.horizontalAdvance(text);
    const int padding = std::min(cell_padding, spare / 2);

    const Qt::Alignment side = alignment();
    const int indent = side == Qt::AlignLeft ? padding : side == Qt::AlignRight ? spare - padding : spare / 2;
    const int baseline = qRound(area.height() / 2.0 + painter.font().pixelSize() * middle_above_baseline);
    painter.drawText(area.topLeft() + QPoint(indent, baseline), text);
}

void appearance::paint_check_box(QPainter& painter, const QRect& cell) const
{
    const QStyle& style = *QApplication::style();
    const QSize size(style.pixelMetric(QStyle::PM_IndicatorWidth),
                     style.pixelMetric(QStyle::PM_IndicatorHeight));
    const bool ticked = to_text(store_.column_value(row_, object_.column_index())) == u"1";

    QStyleOptionButton option;
    option.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, cell);
    option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
}

void appearance::paint_round_rectangle(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color("pen.color"), std::max(1, units::x_to_pixels(number("pen.width")))));
    painter.setBrush(number("brush.hatch") == hollow_hatch ? background() : color("brush.color"));
    // Through the middle of the pixels, which keeps the straight sides sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                            units::x_to_pixels(number("ellipsewidth")) / 2.0,
                            units::y_to_pixels(number("ellipseheight")) / 2.0);
}

} // namespace smsbot
