#pragma once

#include "controls/buttons/nvo_tooltips.h"
#include "controls/buttons/u_newstyle_button.h"

#include <QImage>
#include <QPointer>
#include <QSet>

namespace smsbot {

enum class picture_kind { bitmap, icon };

// Serves one button: keeps its state, its pictures and its tooltip. A descendant supplies the look.
class n_cst_buttonsrv_newstyle {
public:
    n_cst_buttonsrv_newstyle() = default;
    virtual ~n_cst_buttonsrv_newstyle();
    Q_DISABLE_COPY_MOVE(n_cst_buttonsrv_newstyle)

    // False without a button. The handlers below need a registered one.
    bool of_register(u_newstyle_button* button);

    // Each answers true when the standard button must not see the event.
    bool of_getfocus();
    bool of_losefocus();
    bool of_enable();
    bool of_keydown(int key);
    bool of_keyup(int key);
    bool of_lbuttondblclk();
    bool of_lbuttondown();
    bool of_lbuttonup();
    bool of_mousemove(QPoint position);
    bool of_paint();
    bool of_size();

    virtual QSize size_hint() const { return iuo_button->QPushButton::sizeHint(); }

    // A null image when the name gives no picture. Size 0 keeps a file's own size; stock pictures always do.
    static QImage of_loadimage(const QString& name, int size);
    // The colour that counts as transparent in a bitmap file.
    static QColor of_getmaskcolor(const QImage& bitmap);
    // Identifiers of stock pictures: 0 for an unknown name, and from of_getresourceid -1 for an empty one.
    static int of_getresourceid(const QString& name, picture_kind& kind);
    static int of_getbitmapid(const QString& name);
    static int of_geticonid(const QString& name);

    static QWidget* of_getparentwindow(const QWidget& control);
    static constexpr quint32 of_bitor(quint32 a, quint32 b) { return a | b; }

protected:
    virtual void of_draw(QPainter&) const {}
    // The outline of the button. An empty region leaves it a rectangle.
    virtual QRegion shape() const { return {}; }

    void of_drawfocus(QPainter& painter) const;
    int image_size() const;

    QPointer<u_newstyle_button> iuo_button;
    bool ib_focusrect = false;
    tooltip_style ii_tooltipstyle = tooltip_style::none;
    QString is_image;
    QString is_hotimage;
    quint16 iui_imagesize = 0;
    image_position ii_imageposition = image_position::left;
    bool ib_hot = false;
    bool ib_pressed = false;
    QRect istr_client;
    // As they were at registration; a resize changes only istr_client.
    QRect istr_textrect;
    QRect istr_imagerect;
    QImage iul_icon;
    QImage iul_hoticon;

private:
    void of_setownerdraw(bool owner_drawn);
    void of_getproperties();
    void of_settooltip();
    void of_loadimages();
    void of_destroyimages();
    void of_layout();
    void end_press();

    nvo_tooltips inv_tooltips;
    int tool_id_ = nvo_tooltips::no_tool;
    // Which of the keys that press a button are down.
    QSet<int> held_keys_;
};

} // namespace smsbot
