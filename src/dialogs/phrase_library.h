#pragma once

// What the phrase chooser and the phrase editor share.

#include "controls/grid/uo_dw.h"

namespace smsbot {

inline const QStringList phrase_types{"营销类", "祝福类", "客服类", "其他"};

// What the chooser hands to the editor.
struct ss_object_parm {
    // "new" or "modify".
    QString mode;
    // The chooser's list, into which the editor writes what it has saved.
    uo_dw* list = nullptr;
    // The type that a new phrase starts with.
    QString type;
    // The phrase to modify.
    qint64 id = 0;
};

// Writes the grid's changes and commits, or rolls back. The operator has been told when it answers false.
bool save_and_commit(uo_dw& grid);

} // namespace smsbot
