#pragma once

#include "controls/buttons/n_cst_buttonsrv_newstyle.h"
#include "controls/buttons/xp_frame.h"

namespace smsbot {

// The XP look: a gradient face, coloured edge bands and a rounded dark-blue border.
class n_cst_buttonsrv_newstyle_xp : public n_cst_buttonsrv_newstyle {
public:
    QSize size_hint() const override;

protected:
    void of_draw(QPainter& target) const override;
    QRegion shape() const override;

private:
    xp_look look() const;
    void of_drawcontent(QPainter& painter) const;
    void draw_picture(QPainter& painter, QPoint shift) const;
    void draw_caption(QPainter& painter, QPoint shift) const;
    // What the picture takes from the left of the caption's area.
    int picture_strip() const;
};

} // namespace smsbot
