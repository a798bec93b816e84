#pragma once

// The ODBC API. On Windows its headers take their basic types from the system's own, which must come first.
#include <QtGlobal>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
