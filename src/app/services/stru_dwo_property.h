#pragma once

#include <QString>

namespace smsbot {

// What a DataWindow's object looks like. Places and sizes are in layout units.
struct stru_dwo_property {
    QString name;
    // "column", "compute", "text" or "bitmap".
    QString type;
    bool visible = false;
    int x = 0;
    int y = 0;
    // For the caller's own use; the capture leaves these four alone.
    int first_row = 0;
    int first_column = 0;
    int last_row = 0;
    int last_column = 0;
    int width = 0;
    int height = 0;
    // A text's text or a bitmap's file.
    QString text;
    QString font_face;
    int font_height = 0;
    bool font_bold = false;
    bool font_italic = false;
    bool font_underline = false;
    bool font_strikeout = false;
    // 0 left, 1 centre, 2 right, which is not how the DataWindow counts.
    int alignment = 0;
};

} // namespace smsbot
