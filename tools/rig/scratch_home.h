#pragma once

#include "rig/scratch_registry.h"

#include <QTemporaryDir>

namespace smsbot::rig {

// A temporary folder that is this process's SMSBOT_HOME and configuration folder, and so its children's too,
// with a registry of its own. The real user's settings, registry values and autostart entries are out of
// reach while it exists.
class scratch_home {
public:
    scratch_home();

    QString path(const QString& name = ".") const { return QDir::cleanPath(folder_.filePath(name)); }
    QString database_path() const { return path("shop.db"); }

    void write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;

    // Writes the registry values that point the given edition at database_path().
    void install(const QString& edition) const;

    static constexpr auto connection_key = R"(HKEY_LOCAL_MACHINE\Software\torv\torveat6\sqlca)";

private:
    QTemporaryDir folder_;
    scratch_registry registry_;
};

} // namespace smsbot::rig
